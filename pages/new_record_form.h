// The new-record form shared by the database page and the record browser:
// one labelled field per column of a table, pre-filled from the table's
// newest row, and the buttons that save the filled-in fields as one row or
// drop the form.  The host decides where the form lives and what follows a
// save; the few rules in which the two hosts differ are chosen by FormHost.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/value.h"
#include "tk/dialogs.h"
#include "tk/interp.h"
#include "tk/widget.h"
#include "widgets/date.h"
#include "widgets/date_entry.h"

namespace pages {

// Who shows the form.  The database page treats a zero or an empty value of
// a date column as "no date" and the text "0000-00-00" as today; the record
// browser's window applies every value but NULL and the empty text, and its
// save leaves out every field whose lower-cased column name is "id".
enum class FormHost { start_page, record_window };

// One field of the form: a plain entry or a date-entry field.
struct FormField {
  tk::Widget widget;                       // what sits in the form's grid
  tk::Widget entry;                        // the entry that holds the text
  std::optional<widgets::DateEntry> date;  // set for a date-entry field

  // A default too long to show: the whole text, while the entry shows its
  // start (field_shown).  An untouched field still stands for the whole text.
  std::optional<std::string> whole;

  // The field's text as it stands (a date field's raw text, not parsed);
  // the whole default while the entry still shows its start unchanged.
  std::string text() const;
};

// The fields of one build under their column names, in column order.
class FormEntries {
 public:
  using Item = std::pair<std::string, FormField>;

  void add(std::string column, FormField field);
  // The field of `column`, or null when the form has none for it.
  const FormField* find(const std::string& column) const;
  std::vector<std::string> names() const;
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::vector<Item>::const_iterator begin() const { return items_.begin(); }
  std::vector<Item>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<Item> items_;
};

// How a date column's stored value becomes the date a fresh date field
// shows: `date` when the value names one, `error` (a description) when it is
// refused; neither when the field keeps today's date silently.
struct DateDefault {
  std::optional<widgets::Date> date;
  std::string error;
};
DateDefault date_default(const db::Value& stored, FormHost host);

// The prefix of the standard-output line written for a refused date default.
std::string date_error_prefix(FormHost host);

// True when a table of that name may get a form: a non-empty run of letters
// and digits of any script and underscores (an end-of-text line feed after
// it is let through, as "$" does in "^\w+$").
bool is_form_table_name(const std::string& name);

// The result columns that get fields: all but the column named exactly "id",
// or, when there is none, the one named exactly "hisid".
std::vector<std::string> field_columns(const std::vector<std::string>& names);

// INSERT INTO "table" ("a", "b") VALUES (?, ?) for the given columns.
std::string insert_statement(const std::string& table, const std::vector<std::string>& columns);

class NewRecordForm {
 public:
  static constexpr int max_columns = 5;  // fields to a band

  // `save` becomes the command of every build's "保存"; `cancel` that of
  // "×・キャンセル", which destroys the build's field frame when empty.
  NewRecordForm(tk::Interp& interp, tk::Dialogs& dialogs, FormHost host, std::function<void()> save,
                std::function<void()> cancel = {});
  NewRecordForm(const NewRecordForm&) = delete;
  NewRecordForm& operator=(const NewRecordForm&) = delete;

  // True when `table` may get a form; otherwise shows the error box
  // "エラー" / "不正なテーブル名です: " + the name.
  static bool accepts_table_name(tk::Dialogs& dialogs, const std::string& table);

  // Destroys the latest build's field frame with its labels, fields and
  // buttons, when it still exists, and deletes the build's commands (safe
  // from inside one of them).
  void destroy_field_frame();

  // Replaces the previous build's canvas and scroll bars by new ones: the
  // canvas (bg cyan) and the vertical bar as children of canvas_parent, the
  // previous build's commands deleted with them (safe from inside one), the
  // horizontal bar as a child of hbar_parent, and a new empty field frame
  // (bg cyan) shown on the canvas at (0, 0), whose size changes keep the
  // scroll region covering it.  Places none of them: the host does.
  void create_area(const tk::Widget& canvas_parent, const tk::Widget& hbar_parent);

  // Reads the table's result columns and its newest row on `c`, then gives
  // `entries` a new set of fields in the field frame, five to a band, each
  // pre-filled from that row, followed by the two buttons.  A failing query
  // throws before anything of the field frame or `entries` has changed.
  void fill(db::Connection& c, const std::string& table);

  // The stripped, non-empty texts of the fields with their column names,
  // in column order (the record window leaves out "id" fields of any case).
  std::vector<std::pair<std::string, std::string>> filled_fields() const;

  enum class SaveResult { nothing_filled, saved, failed };
  // Inserts the filled fields into `table` of `dbfile` as one row, every
  // value bound as text, in one transaction, and shows the outcome: the
  // error box for a form with every field blank (nothing_filled: nothing
  // was tried), the success box, or the database error box (failed; also
  // for a field whose text UTF-8 cannot hold, which is never stored).
  // Failures other than database errors propagate.
  SaveResult save(const std::string& dbfile, const std::string& table);

  // The widgets of the latest build.
  tk::Widget canvas, vbar, hbar, scroll_frame;
  tk::Widget save_button, cancel_button;
  FormEntries entries;

 private:
  // Creates the field of `column` at grid cell (row, col) of the field frame.
  FormField make_field(const std::string& column, const db::Value& stored, int row, int col);
  void add_buttons(int row);
  // Widens column 0 of the field frame so that the buttons never overlap.
  void keep_buttons_apart();
  // The command of this build's "×・キャンセル".
  std::string cancel_command();

  tk::Interp& interp_;
  tk::Dialogs& dialogs_;
  FormHost host_;
  std::function<void()> save_;
  std::function<void()> cancel_;
  // The commands of the latest build (its buttons and its field frame's
  // <Configure>); a date field frees its own when it is destroyed.
  tk::Commands build_commands_;
};

}  // namespace pages
