#include <exception>
#include <string>

#include "db/connection.h"
#include "db/error.h"
#include "pages/start/csv_transfer.h"
#include "pages/start/start_page.h"
#include "platform/platform.h"
#include "text/ascii.h"
#include "text/unicode.h"
#include "tk/dialogs.h"
#include "tk/obj.h"

namespace pages {

namespace {

const char* const kErrorTitle = "エラー";
const char* const kOpenDatabase = "データベースを開いてください。";
const char* const kSelectTable = "テーブルを選択してください。";
const char* const kChooseCsv = ".csvファイルを選んでください。";
const char* const kTransferFailed = "エクスポートエラー: ";
// The box for an export onto the connected database file, which would be lost.
const char* const kFileInUse = "ファイルは使用中です。";

// True when `path` ends in ".csv", letter case as it is.
bool is_csv_path(const std::string& path) { return text::ends_with(path, ".csv"); }

// The save dialog of the export: the table's name offered as the file name.
tk::SaveFileOptions export_dialog_options(const std::string& table) {
  return {table, ".csv", {{"CSV files", "*.csv"}, {"All files", "*.*"}}};
}

}  // namespace

// Lets the user choose the file to import and shows it in ent12; the choice
// is checked only after the dialog, against the connected file and table.
void StartPage::btn_selectcsv() {
  dbname = entry_text(ent1);
  const std::string table = entry_text(ent3);
  std::string path;
  try {
    path = dialogs().open_file();
  } catch (const tk::TextError&) {
    path.clear();  // a name UTF-8 cannot hold is no CSV file to read
  }
  const char* refusal = dbname.empty()      ? kOpenDatabase
                        : table.empty()     ? kSelectTable
                        : !is_csv_path(path) ? kChooseCsv
                                             : nullptr;
  set_entry_text(ent12, refusal == nullptr ? path : "");
  if (refusal != nullptr) dialogs().error(kErrorTitle, refusal);
}

// Loads the file named in ent12 into the table named in ent3: appended when
// "挿入" is ticked, else into the table created anew from the header.  The
// whole load is one transaction, so a failure changes nothing.
void StartPage::btn_insertcsv() {
  pathfile = controller.pathfile;
  dbname = entry_text(ent1);
  const std::string table = entry_text(ent3);
  std::string path;
  // A path UTF-8 cannot hold names no file that could be opened: it fails
  // where the file would be opened, after the checks below.
  std::string unusable_path;
  try {
    path = entry_text(ent12);
  } catch (const tk::TextError& e) {
    unusable_path = e.what();
  }
  const ImportMode mode = insert_ticked() ? ImportMode::append : ImportMode::recreate;
  if (dbname.empty()) {
    dialogs().error(kErrorTitle, kOpenDatabase);
    return;
  }
  if (table.empty() || table == kSelectTable) {
    set_entry_text(ent12, "");
    dialogs().error(kErrorTitle, kSelectTable);
    return;
  }
  if (!unusable_path.empty()) {
    dialogs().error(kErrorTitle, kTransferFailed + unusable_path);
    return;
  }
  if (path.empty()) {
    dialogs().error(kErrorTitle, kChooseCsv);
    return;
  }
  try {
    db::Connection conn(pathfile);
    import_csv(conn, table, path, mode);
  } catch (const std::exception& e) {
    dialogs().error(kErrorTitle, kTransferFailed + std::string(e.what()));
  }
}

// Writes the table named in ent14 to a file chosen in the save dialog; an
// existing file is replaced only once the new one is complete, and never
// when it is the connected database file (under any name).
void StartPage::btn_expocsv() {
  filecsv = entry_text(ent14);
  if (filecsv.empty()) {
    dialogs().error(kErrorTitle, "左でテーブルを選択して下さい");
    return;
  }
  std::string target;
  try {
    target = dialogs().save_file(export_dialog_options(filecsv));
  } catch (const tk::TextError& e) {
    dialogs().error(kErrorTitle, kTransferFailed + std::string(e.what()));
    return;
  }
  if (target.empty()) {
    dialogs().error(kErrorTitle, "保存先を選んで下さい。");
    return;
  }
  if (platform::same_file(target, pathfile)) {
    dialogs().error(kErrorTitle, kFileInUse);
    return;
  }
  try {
    db::Connection conn(pathfile);
    export_csv(conn, text::strip(filecsv), target);
  } catch (const db::DatabaseError&) {
    dialogs().error(kErrorTitle, "データベースエラーが発生しました。");
  } catch (const std::exception& e) {
    dialogs().error(kErrorTitle, kTransferFailed + std::string(e.what()));
  }
}

}  // namespace pages
