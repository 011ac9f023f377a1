// The database page: connecting a file, the table list and preview, the
// new-record form, database files, table operations and CSV transfer.
// The constructor builds the whole layout once; each user action is one
// handler method, spread over the start_page_*.cpp files by topic.
#pragma once

#include <memory>
#include <string>

#include "pages/common/page.h"
#include "tk/widget.h"

namespace pages {

class NewRecordForm;

class StartPage : public Page {
 public:
  StartPage(const tk::Widget& parent, Controller& controller);
  ~StartPage() override;

  // --- connecting and choosing a table (start_page_connect.cpp) ---
  void btn_open_file();
  // event_text: the text form of the triggering event; "" for a call
  // without an event (written as None).
  void on_select_table(const std::string& event_text = "");
  void column_list() override;

  // --- the new-record form (start_page_form.cpp) ---
  void table_new_record();
  void btn_save();

  // --- database files (start_page_files.cpp) ---
  void createdb();
  void btn_deldb_select();
  void btn_filedel();

  // --- tables (start_page_tables.cpp) ---
  void btn_tbldel();
  void update_table_list();
  void btn_tbldtclear();
  void btn_createtbl();

  // --- CSV (start_page_csv.cpp) ---
  void btn_selectcsv();
  void btn_insertcsv();
  void btn_expocsv();

  // The page's copies of the selection and the names its handlers keep.
  std::string pathfile;
  std::string tblname;
  std::string dbfile;
  std::string dbname;
  std::string filecsv;

  // Widgets kept by the layout.
  tk::Widget left_frame, right_frame;
  tk::Widget lbl1, lbl2, lbl3, lbl4;
  tk::Widget ent1, ent3, ent4, ent7, ent10, ent12, ent13, ent14;
  tk::Widget btn1, btn3, btn4;
  tk::Widget lstb;
  tk::Widget text6, text8;
  tk::Widget createtbl;
  tk::Widget entryBox1;
  tk::Widget text9;
  // Name of the boolean Tcl variable behind the check box "挿入".
  std::string Val1;

  // The new-record form of the latest build; null before the first one.
  std::shared_ptr<NewRecordForm> form;

  // Helpers shared by the handlers.
  // Whole text of an entry, whatever its state.
  std::string entry_text(const tk::Widget& entry) const;
  // Replaces an entry's whole text (the entry must be editable).
  void set_entry_text(const tk::Widget& entry, const std::string& text) const;
  // Whole text of a text widget without Tk's final line feed.
  std::string text_contents(const tk::Widget& text) const;
  // The items of the table list, top first.
  std::vector<std::string> table_list() const;
  bool insert_ticked() const;
};

}  // namespace pages
