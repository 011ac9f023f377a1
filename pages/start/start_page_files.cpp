// Creating a new database file in the working directory and deleting a
// database file from disk.  Neither touches the connected file or the
// selection: a new file is used only once the user connects to it.
#include <string>
#include <string_view>

#include "db/connection.h"
#include "db/error.h"
#include "pages/start/start_page.h"
#include "platform/platform.h"
#include "text/ascii.h"
#include "tk/obj.h"

namespace pages {

namespace {

// True when `path` ends in ".db" exactly (letter case counts).
bool ends_in_db(std::string_view path) { return text::ends_with(path, ".db"); }

// The box for a path the delete row refuses.
const char* const kChooseDbFile = "dbファイルを選んでください。";
// The box for the connected file, which may not be deleted.
const char* const kFileInUse = "ファイルは使用中です。";

}  // namespace

// Creates an empty database file named by ent4 (".db" appended when missing)
// in the working directory; an existing name or a database error is
// reported and leaves ent4 as typed.
void StartPage::createdb() {
  std::string typed;
  try {
    typed = entry_text(ent4);
  } catch (const tk::TextError& e) {
    dialogs().error("データベースエラー", e.what());
    return;
  }
  if (typed.empty()) {
    dialogs().error("エラー", "データベース名を入力して下さい");
    return;
  }
  const std::string name = ends_in_db(typed) ? typed : typed + ".db";
  const std::string path = platform::join_path(".", name);
  if (platform::path_exists(path)) {
    dialogs().error("エラー", "データベース '" + name + "' は既に存在します。");
    return;
  }
  try {
    // Opening creates the file; the pragma only sets up this connection,
    // so the file stays empty until its first table.
    db::Connection c(path);
    c.execute("PRAGMA foreign_keys = 1");
  } catch (const db::DatabaseError& e) {
    dialogs().error("データベースエラー", e.what());
    return;
  }
  dialogs().info("成功", path + " が作成されました。\n今すぐ使用するには接続して下さい。");
  ent4.call({"delete", 0, "end"});
}

// Lets the user choose the file to delete and shows its path in ent10.  A
// cancelled or refused choice leaves ent10 disabled; a path that may be
// deleted, and the connected file, leave it editable.
void StartPage::btn_deldb_select() {
  pathfile = controller.pathfile;
  ent10.configure({"-state", "normal"});
  ent10.call({"delete", 0, "end"});
  std::string chosen;
  try {
    chosen = dialogs().open_file();
  } catch (const tk::TextError&) {
    // Refused like any other path that is not a database file's.
  }
  ent10.call({"insert", 0, chosen});
  if (!ends_in_db(chosen)) {
    dialogs().error("エラー", kChooseDbFile);
    ent10.configure({"-state", "disabled"});
    return;
  }
  if (chosen == pathfile) dialogs().error("エラー", kFileInUse);
}

// Deletes the file whose path ent10 holds, unless it does not end in ".db"
// or is the connected file.  A deletion that fails throws
// std::system_error and leaves ent10 as it was.
void StartPage::btn_filedel() {
  pathfile = controller.pathfile;
  std::string path;
  try {
    path = entry_text(ent10);
  } catch (const tk::TextError&) {
    path.clear();  // refused below, like any path that is not a database file's
  }
  if (!ends_in_db(path)) {
    dialogs().error("エラー", kChooseDbFile);
    return;
  }
  if (path == pathfile) {
    dialogs().error("エラー", kFileInUse);
    return;
  }
  platform::delete_file(path);
  dialogs().info("成功", path + " は削除されました。");
  ent10.configure({"-state", "normal"});
  ent10.call({"delete", 0, "end"});
  ent10.configure({"-state", "disabled"});
}

}  // namespace pages
