/*
 * Builds and saves the form for a new table row: one field per column, prefilled from the table's
 * newest row, inside a scrollable canvas, with save and cancel buttons. create_area must run
 * before fill, because fill places its labels, fields and buttons in the scroll frame made there.
 * filled_fields and save read back the entries that fill recorded. The Tcl commands of a build
 * live in build_commands_, which is cleared whenever the area or the field frame is rebuilt.
 */
#include "pages/new_record_form.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "db/cursor.h"
#include "db/error.h"
#include "db/quote.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "pages/common/field_text.h"
#include "text/ascii.h"
#include "text/unicode.h"
#include "text/value_forms.h"

namespace pages {

namespace {

bool is_date_column(const std::string& column) { return text::ascii_lower(column) == "date"; }

// The text a plain field starts with: the value form, NULL as nothing.
std::string field_default(const db::Value& v) { return db::is_null(v) ? std::string() : text::value_form(v); }

// A text date default: parsed as "%Y-%m-%d"; the database page also reads
// the placeholder "0000-00-00" as today.
DateDefault text_date_default(const std::string& s, FormHost host) {
  // An empty text gives neither a date nor an error.
  if (s.empty()) return {};
  if (host == FormHost::start_page && s == "0000-00-00") return {widgets::today(), ""};
  if (auto d = widgets::parse_ymd(s)) return {*d, ""};
  // Any other text that parse_ymd rejects gives no date and an error naming the text and the
  // expected pattern.
  return {std::nullopt, "'" + s + "' is not a %Y-%m-%d date"};
}

// A number or blob date default: no date at all.  The database page passes
// over a zero and an empty blob silently.
DateDefault other_date_default(const db::Value& v, FormHost host) {
  // True for a zero integer or real and for an empty blob; any other kind of value counts as not
  // empty.
  const bool empty = std::visit(
      [](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, db::Blob>)
          return x.bytes.empty();
        else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>)
          return x == 0;
        else
          return false;
      },
      v);
  // The record window reports even these, so only the database page stays silent.
  if (host == FormHost::start_page && empty) return {};
  const char* kind = std::holds_alternative<db::Blob>(v) ? "a blob" : "a number";
  return {std::nullopt, std::string(kind) + " is not a date: " + text::literal_form(v)};
}

}  // namespace

std::string FormField::text() const {
  std::string now = entry.call_str({"get"});
  // The whole text is returned only while the field still shows the shortened form make_field put
  // there; after any edit the field's own text is the value.
  if (whole && now == field_shown(*whole)) return *whole;
  return now;
}

void FormEntries::add(std::string column, FormField field) { items_.emplace_back(std::move(column), std::move(field)); }

const FormField* FormEntries::find(const std::string& column) const {
  for (const Item& item : items_)
    if (item.first == column) return &item.second;
  return nullptr;
}

std::vector<std::string> FormEntries::names() const {
  std::vector<std::string> out;
  for (const Item& item : items_) out.push_back(item.first);
  return out;
}

DateDefault date_default(const db::Value& stored, FormHost host) {
  if (db::is_null(stored)) return {};
  if (const auto* s = std::get_if<std::string>(&stored)) return text_date_default(*s, host);
  return other_date_default(stored, host);
}

std::string date_error_prefix(FormHost host) {
  return host == FormHost::start_page ? "日付設定エラー: " : "日付の設定に失敗: ";
}

bool is_form_table_name(const std::string& name) {
  std::string_view word(name);
  // One trailing newline is dropped before the check, so a name read together with its line end
  // still passes.
  if (!word.empty() && word.back() == '\n') word.remove_suffix(1);
  return text::is_word_name(word);
}

std::vector<std::string> field_columns(const std::vector<std::string>& names) {
  std::vector<std::string> out = names;
  // Removes only the first column named exactly "id", or, when there is none, the first named
  // "hisid"; the early return keeps both from going. Example: [id, hisid, a] gives [hisid, a].
  for (const char* key : {"id", "hisid"}) {
    for (auto it = out.begin(); it != out.end(); ++it) {
      if (*it == key) {
        out.erase(it);
        return out;
      }
    }
  }
  return out;
}

std::string insert_statement(const std::string& table, const std::vector<std::string>& columns) {
  std::string names, marks;
  for (const std::string& column : columns) {
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += db::quote_identifier(column);
    marks += "?";
  }
  // Example: table t with columns a and b gives INSERT INTO "t" ("a", "b") VALUES (?, ?).
  return "INSERT INTO " + db::quote_identifier(table) + " (" + names + ") VALUES (" + marks + ")";
}

NewRecordForm::NewRecordForm(tk::Interp& interp, tk::Dialogs& dialogs, FormHost host, std::function<void()> save,
                             std::function<void()> cancel)
    : interp_(interp),
      dialogs_(dialogs),
      host_(host),
      save_(std::move(save)),
      cancel_(std::move(cancel)),
      build_commands_(interp) {}

bool NewRecordForm::accepts_table_name(tk::Dialogs& dialogs, const std::string& table) {
  if (is_form_table_name(table)) return true;
  dialogs.error("エラー", "不正なテーブル名です: " + table);
  return false;
}

void NewRecordForm::destroy_field_frame() {
  // exists is checked as well, since the frame may already be gone, for instance after the default
  // cancel command.
  if (scroll_frame.valid() && scroll_frame.exists()) scroll_frame.destroy();
  build_commands_.clear();
}

void NewRecordForm::create_area(const tk::Widget& canvas_parent, const tk::Widget& hbar_parent) {
  // Widgets of an earlier area are destroyed first, so create_area can run again on the same form.
  for (const tk::Widget& old : {canvas, vbar, hbar})
    if (old.valid() && old.exists()) old.destroy();
  build_commands_.clear();

  canvas = tk::Widget::create(canvas_parent, "canvas", {"-bg", "cyan"});
  vbar = tk::Widget::create(canvas_parent, "scrollbar",
                            {"-orient", "vertical", "-command", std::vector<std::string>{canvas.path(), "yview"}});
  hbar = tk::Widget::create(hbar_parent, "scrollbar",
                            {"-orient", "horizontal", "-command", std::vector<std::string>{canvas.path(), "xview"}});

  scroll_frame = tk::Widget::create(canvas, "frame", {"-bg", "cyan"});
  const tk::Widget c = canvas;
  // On each resize of the inner frame the canvas scroll region is reset to the box around all its
  // items, so the scrollbars reach the whole form.
  scroll_frame.bind("<Configure>", build_commands_.add([c](const std::vector<tk::Obj>&) {
    c.configure({"-scrollregion", c.call({"bbox", "all"})});
  }));
  canvas.call({"create", "window", 0, 0, "-window", scroll_frame.path(), "-anchor", "nw"});
  canvas.configure({"-yscrollcommand", std::vector<std::string>{vbar.path(), "set"}, "-xscrollcommand",
                    std::vector<std::string>{hbar.path(), "set"}});
}

void NewRecordForm::fill(db::Connection& c, const std::string& table) {
  const std::vector<std::string> columns = field_columns(db::result_columns(c, table));
  // The newest row serves only to prefill; an empty table gives no row and every field starts
  // blank.
  db::Cursor newest = c.execute(db::newest_rows_sql(table, 1));
  const std::vector<std::string> names = newest.column_names();
  const std::optional<db::Row> row = newest.fetchone();

  entries = FormEntries();
  int grid_row = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A column absent from the newest row's result keeps an empty text, not NULL; with duplicate
    // names the last match wins.
    db::Value stored = std::string();
    for (std::size_t k = 0; row && k < names.size(); ++k)
      if (names[k] == columns[i]) stored = (*row)[k];
    entries.add(columns[i], make_field(columns[i], stored, grid_row, static_cast<int>(i % max_columns)));
    // Each field takes two grid rows, label above entry, hence the step of 2. Example with
    // max_columns 3: index 3 lands at grid row 2, column 0.
    if ((i + 1) % max_columns == 0) grid_row += 2;
  }
  add_buttons(grid_row);
}

FormField NewRecordForm::make_field(const std::string& column, const db::Value& stored, int row, int col) {
  tk::Widget::create(scroll_frame, "label", {"-text", column, "-borderwidth", 2, "-relief", "ridge"})
      .grid({"-row", row, "-column", col, "-padx", 5, "-pady", 5, "-sticky", "w"});
  FormField field;
  if (is_date_column(column)) {
    widgets::DateEntry date(scroll_frame, widgets::DateEntryOptions{});
    DateDefault d = date_default(stored, host_);
    if (d.date) {
      // A date that set_date rejects becomes the field's error instead of leaving fill.
      try {
        date.set_date(*d.date);
      } catch (const std::invalid_argument& e) {
        d.error = e.what();
      }
    }
    // The error goes only to standard output with the host's prefix; the field is still created,
    // without a default.
    if (!d.error.empty()) std::cout << date_error_prefix(host_) << d.error << std::endl;
    field.widget = date.widget();
    field.entry = date.entry();
    field.date = date;
  } else {
    field.widget = field.entry = tk::Widget::create(scroll_frame, "entry");
    std::string text = field_default(stored);
    field.entry.call({"insert", 0, field_shown(text)});
    // The whole text is kept only when field_shown shortened it, so FormField::text can hand it
    // back unchanged.
    if (text.size() > kFieldTextLimit) field.whole = std::move(text);
  }
  field.widget.grid({"-row", row + 1, "-column", col, "-padx", 5, "-pady", 5, "-sticky", "w"});
  return field;
}

void NewRecordForm::add_buttons(int row) {
  save_button = tk::Widget::create(scroll_frame, "button", {"-text", "保存", "-bg", "gold", "-command",
                                                         build_commands_.add([save = save_](const std::vector<tk::Obj>&) {
                                                           save();
                                                         })});
  // The buttons span five columns from column 0 and from column 1, which is why keep_buttons_apart
  // widens column 0.
  save_button.grid({"-row", row + 2, "-column", 0, "-columnspan", 5, "-pady", 10});
  cancel_button = tk::Widget::create(
      scroll_frame, "button", {"-text", "×・キャンセル", "-bg", "red", "-fg", "white", "-command", cancel_command()});
  cancel_button.grid({"-row", row + 2, "-column", 1, "-columnspan", 5, "-pady", 10});
  keep_buttons_apart();
}

void NewRecordForm::keep_buttons_apart() {
  // The two buttons are centred over column spans that differ by column 0
  // alone, so their centres lie half that column's width apart: a column 0
  // narrower than both buttons together (a date field is) would let
  // "×・キャンセル" cover part of "保存".
  const auto width = [](const tk::Widget& w) {
    return std::stoi(w.interp().call_str({"winfo", "reqwidth", w.path()}));
  };
  const int gap = 10;
  // Example: buttons 60 and 90 pixels wide give column 0 a minimum of 160 pixels.
  interp_.call(
      {"grid", "columnconfigure", scroll_frame.path(), 0, "-minsize", width(save_button) + width(cancel_button) + gap});
}

std::string NewRecordForm::cancel_command() {
  // Without a cancel handler, cancelling destroys only the field frame and leaves the canvas and
  // scrollbars.
  if (cancel_) return build_commands_.add([cancel = cancel_](const std::vector<tk::Obj>&) { cancel(); });
  const tk::Widget frame = scroll_frame;
  return build_commands_.add([frame](const std::vector<tk::Obj>&) {
    if (frame.exists()) frame.destroy();
  });
}

std::vector<std::pair<std::string, std::string>> NewRecordForm::filled_fields() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [column, field] : entries) {
    // The record window never stores a column named id, in any letter case.
    if (host_ == FormHost::record_window && text::ascii_lower(column) == "id") continue;
    // Whitespace is stripped and blank fields are left out, so the insert names only filled
    // columns and the others take their defaults.
    std::string value = text::strip(field.text());
    if (!value.empty()) out.emplace_back(column, std::move(value));
  }
  return out;
}

NewRecordForm::SaveResult NewRecordForm::save(const std::string& dbfile, const std::string& table) {
  std::vector<std::pair<std::string, std::string>> filled;
  try {
    filled = filled_fields();
  } catch (const tk::TextError& e) {
    // Never stored: SQLite would keep text that no reader can decode.
    dialogs_.error("データベースエラー", std::string("SQLiteエラー: \n") + e.what());
    return SaveResult::failed;
  }
  if (filled.empty()) {
    dialogs_.error("エラー", "少なくとも1つのフィールドに入力してください。");
    return SaveResult::nothing_filled;
  }
  std::vector<std::string> columns;
  std::vector<db::Value> values;
  for (const auto& [column, value] : filled) {
    columns.push_back(column);
    // Every value is bound as text, whatever the column's declared type.
    values.emplace_back(value);
  }
  const std::string sql = insert_statement(table, columns);
  try {
    // Each save opens its own connection to dbfile; a failure at open, insert or commit lands in
    // the catch below and reports failed.
    db::Connection c(dbfile);
    db::CommitOrRollback tx(c);
    c.execute(sql, values);
    tx.commit();
    dialogs_.info("成功", "データが保存されました。");
  } catch (const db::DatabaseError& e) {
    dialogs_.error("データベースエラー", std::string("SQLiteエラー: \n") + e.what());
    return SaveResult::failed;
  }
  return SaveResult::saved;
}

}  // namespace pages
