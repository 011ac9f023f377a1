/*
 * Tests of creating, selecting and deleting database files through the page's buttons. The working
 * directory is the test folder for the duration of each test, since createdb writes there.
 * connect_to sets the connected path as connecting would, boxes() records each box as
 * "title|message", and failures collects errors that escape a handler. The tests check the files
 * left in the folder, the text and state of ent4 and ent10, and that the connected path and the
 * selection stay as they were.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GuiTest;

// Makes a small SQLite file with one table at `path`.
void make_database(const std::string& path) {
  // The commit leaves one table with one row on disk, so the file is a real database for the
  // handlers to find or delete.
  db::Connection c(path);
  c.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
  c.execute("INSERT INTO t(v) VALUES ('x')");
  c.commit();
}

// Content is written as text, for files that only need to exist and keep known bytes.
void write_file(const std::string& path, const std::string& content) { std::ofstream(path) << content; }

class DbFilesTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // If the working directory's path does not fit in the buffer, getcwd returns null and the
    // assertion stops the test before chdir.
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_cwd_ = buf;
    // createdb writes into the working directory: make that the test's folder.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
  }
  // The old directory is restored before the base teardown, which may remove the folder the
  // process is standing in.
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
    GuiTest::TearDown();
  }

  pages::StartPage& page() { return start_page(); }

  // The button with `text` in the same row frame as `w`.
  tk::Widget button_beside(const tk::Widget& w, const std::string& text) {
    // The row frame is w's Tk parent; its children are searched for a Button whose -text matches,
    // and an empty widget is returned, with a failure recorded, when none does.
    tk::Widget row(interp.get(), interp->call_str({"winfo", "parent", w.path()}));
    for (const tk::Widget& child : row.children()) {
      if (interp->call_str({"winfo", "class", child.path()}) == "Button" && child.cget("-text") == text) return child;
    }
    ADD_FAILURE() << "no button " << text;
    return {};
  }

  // Pretends that `path` is the connected file, as connecting leaves it.
  void connect_to(const std::string& path) {
    // Both copies are set because btn_deldb_select and btn_filedel copy pathfile from the
    // controller, so setting the page's copy alone would be overwritten.
    window->pathfile = path;
    page().pathfile = path;
  }

  std::string ent10_state() { return page().ent10.cget("-state"); }

  std::string old_cwd_;
};

// The ".db" check is case sensitive, so "sales.DB" gets ".db" appended, while "sales.db" is kept
// as typed.
TEST_F(DbFilesTest, CreatedbChecksTheNameAndCreatesAnEmptyFile) {
  struct Case {
    std::string typed;
    std::string box;
    std::string created;  // file expected in the folder afterwards, "" for none
  } cases[] = {
      {"", "エラー|データベース名を入力して下さい", ""},
      {"sales", "成功|./sales.db が作成されました。\n今すぐ使用するには接続して下さい。", "sales.db"},
      {"sales.db", "成功|./sales.db が作成されました。\n今すぐ使用するには接続して下さい。", "sales.db"},
      {"sales.DB", "成功|./sales.DB.db が作成されました。\n今すぐ使用するには接続して下さい。", "sales.DB.db"},
  };
  pages::StartPage& p = page();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The folder is emptied before each case so that a file created by an earlier case cannot
    // trigger the "already exists" refusal.
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    dialogs.shown.clear();
    p.set_entry_text(p.ent4, c.typed);
    invoke(p.btn4);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, c.created.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.created});
    if (!c.created.empty()) {
      EXPECT_EQ(fs::file_size(dir.file(c.created)), 0u);
      // ent4 is cleared only after a file is created.
      EXPECT_EQ(p.entry_text(p.ent4), "");
    }
  }
  EXPECT_TRUE(failures.empty());
}

// Creating a file leaves the connected path, the table name, the table list and its selection as
// they were.
TEST_F(DbFilesTest, CreatedbLeavesTheSelectionAlone) {
  pages::StartPage& p = page();
  const std::string connected = dir.file("main.db");
  make_database(connected);
  connect_to(connected);
  window->tblname = p.tblname = "t";
  p.lstb.call({"insert", "end", "t"});
  p.lstb.call({"selection", "set", 0});
  p.set_entry_text(p.ent4, "fresh");
  invoke(p.btn4);
  EXPECT_EQ(boxes(), std::vector<std::string>{"成功|./fresh.db が作成されました。\n今すぐ使用するには接続して下さい。"});
  EXPECT_EQ(window->pathfile, connected);
  EXPECT_EQ(p.pathfile, connected);
  EXPECT_EQ(window->tblname, "t");
  EXPECT_EQ(p.table_list(), std::vector<std::string>{"t"});
  EXPECT_EQ(p.lstb.call_str({"curselection"}), "0");
  // The new file opens as a database without tables.
  db::Connection c(dir.file("fresh.db"));
  // An empty sqlite_master means the new file opens as a valid database with no tables.
  EXPECT_TRUE(c.execute("SELECT name FROM sqlite_master").fetchall().empty());
}

// path_exists refuses a directory as well as a file, and "old" is checked as "old.db".
TEST_F(DbFilesTest, CreatedbRefusesAnExistingNameAndWritesNothing) {
  pages::StartPage& p = page();
  write_file(dir.file("old.db"), "kept");
  fs::create_directory(dir.file("folder.db"));
  for (const std::string typed : {"old", "old.db", "folder.db"}) {
    SCOPED_TRACE(typed);
    dialogs.shown.clear();
    p.set_entry_text(p.ent4, typed);
    invoke(p.btn4);
    const std::string name = typed == "old" ? "old.db" : typed;
    EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|データベース '" + name + "' は既に存在します。"});
    // A refusal leaves ent4 holding exactly what was typed.
    EXPECT_EQ(p.entry_text(p.ent4), typed);
  }
  std::ifstream in(dir.file("old.db"));
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "kept");
  EXPECT_TRUE(fs::is_empty(dir.file("folder.db")));
}

// "nowhere/sales" becomes "./nowhere/sales.db", which does not exist, so opening fails with the
// library's error, and no folder is made.
TEST_F(DbFilesTest, CreatedbInAMissingFolderReportsTheDatabaseError) {
  pages::StartPage& p = page();
  p.set_entry_text(p.ent4, "nowhere/sales");
  invoke(p.btn4);
  EXPECT_EQ(boxes(), std::vector<std::string>{"データベースエラー|unable to open database file"});
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));
  EXPECT_EQ(p.entry_text(p.ent4), "nowhere/sales");
  EXPECT_TRUE(failures.empty());
}

// Each case begins with a stale page path to show the handler takes the controller's path. ent10
// keeps the choice even when it is refused; a refusal leaves ent10 disabled, while the connected
// file only raises a box and leaves it editable.
TEST_F(DbFilesTest, SelectingTheFileToDeleteSetsTheEntryState) {
  pages::StartPage& p = page();
  const std::string connected = dir.file("main.db");
  struct Case {
    std::string chosen;  // what the dialog returns; "" is a cancel
    std::string box;     // "" for none
    std::string state;
  } cases[] = {
      {"", "エラー|dbファイルを選んでください。", "disabled"},
      {dir.file("x.DB"), "エラー|dbファイルを選んでください。", "disabled"},
      {dir.file("db.sqlite3"), "エラー|dbファイルを選んでください。", "disabled"},
      {connected, "エラー|ファイルは使用中です。", "normal"},
      {dir.file("other.db"), "", "normal"},
  };
  window->pathfile = connected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    p.pathfile = "stale";
    dialogs.shown.clear();
    dialogs.paths = {c.chosen};
    invoke(button_beside(p.ent10, "選択"));
    EXPECT_EQ(boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_EQ(ent10_state(), c.state);
    EXPECT_EQ(p.entry_text(p.ent10), c.chosen);
    EXPECT_EQ(p.pathfile, connected);
  }
  EXPECT_TRUE(failures.empty());
}

// A refused choice shows its box once on selecting and again on deleting, and both files survive.
TEST_F(DbFilesTest, DeletingRefusesAnEmptyEntryARefusedPathAndTheFileInUse) {
  pages::StartPage& p = page();
  const std::string connected = dir.file("main.db");
  const std::string upper = dir.file("x.DB");
  make_database(connected);
  make_database(upper);
  connect_to(connected);
  tk::Widget select = button_beside(p.ent10, "選択");
  tk::Widget remove = button_beside(p.ent10, "削除実行");

  // ent10 starts empty and read-only; the refusal leaves that state as it was.
  invoke(remove);  // the entry is still empty and read-only
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|dbファイルを選んでください。"});
  EXPECT_EQ(ent10_state(), "readonly");

  // A refused choice and the file in use: "削除実行" refuses again and
  // leaves the entry as the choice left it.
  struct Case {
    std::string chosen, box, state;
  } cases[] = {
      {upper, "エラー|dbファイルを選んでください。", "disabled"},
      {connected, "エラー|ファイルは使用中です。", "normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    dialogs.shown.clear();
    dialogs.paths = {c.chosen};
    invoke(select);
    invoke(remove);
    EXPECT_EQ(boxes(), (std::vector<std::string>{c.box, c.box}));
    EXPECT_EQ(ent10_state(), c.state);
    EXPECT_EQ(p.entry_text(p.ent10), c.chosen);
    EXPECT_TRUE(fs::exists(c.chosen));
  }

  // The connected path written another way does not count as in use.
  dialogs.shown.clear();
  // The handler compares the text with ==, so the doubled slash does not match pathfile and the
  // connected file is deleted.
  p.set_entry_text(p.ent10, dir.path + "//main.db");
  invoke(remove);
  EXPECT_EQ(boxes(), std::vector<std::string>{"成功|" + dir.path + "//main.db は削除されました。"});
  EXPECT_TRUE(failures.empty());
}

// After a deletion, ent10 is emptied and disabled, and the connected path is unchanged.
TEST_F(DbFilesTest, DeletingAChosenFileRemovesItAndLocksTheEntry) {
  pages::StartPage& p = page();
  const std::string other = dir.file("other.db");
  make_database(other);
  connect_to(dir.file("main.db"));
  dialogs.paths = {other};
  invoke(button_beside(p.ent10, "選択"));
  invoke(button_beside(p.ent10, "削除実行"));
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(boxes(), std::vector<std::string>{"成功|" + other + " は削除されました。"});
  EXPECT_EQ(p.entry_text(p.ent10), "");
  EXPECT_EQ(ent10_state(), "disabled");
  EXPECT_EQ(window->pathfile, dir.file("main.db"));
  EXPECT_TRUE(failures.empty());
}

// gone.db was never created, so delete_file throws std::system_error; the handler catches nothing,
// so no box appears, the fixture records the failure, and ent10 keeps the path.
TEST_F(DbFilesTest, AFailedDeletionReachesTheBoundaryAndKeepsTheEntry) {
  pages::StartPage& p = page();
  const std::string missing = dir.file("gone.db");
  connect_to(dir.file("main.db"));
  dialogs.paths = {missing};
  invoke(button_beside(p.ent10, "選択"));
  invoke(button_beside(p.ent10, "削除実行"));
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("gone.db"), std::string::npos) << failures[0];
  EXPECT_EQ(p.entry_text(p.ent10), missing);
  EXPECT_EQ(ent10_state(), "normal");
  EXPECT_THROW(p.btn_filedel(), std::system_error);
}

// A NUL character ends a path for the operating system: the part after it
// would be checked (".db") but the part before it would be used.
TEST_F(DbFilesTest, APathHoldingANulCharacterTouchesNoOtherFile) {
  pages::StartPage& p = page();
  const std::string victim = dir.file("notes");
  write_file(victim, "kept");
  connect_to(dir.file("main.db"));
  p.ent10.configure({"-state", "normal"});
  // The text ends in ".db", but the system would see only the path before the NUL; the deletion
  // fails and is recorded, and the file survives.
  p.set_entry_text(p.ent10, victim + std::string("\0.db", 4));
  invoke(button_beside(p.ent10, "削除実行"));
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(failures.size(), 1u);

  dialogs.shown.clear();
  // The name becomes "fresh\0.db"; opening fails with a database error, no "fresh" file appears,
  // and ent4 keeps the typed bytes.
  p.set_entry_text(p.ent4, std::string("fresh\0", 6));
  invoke(p.btn4);
  EXPECT_EQ(boxes(), std::vector<std::string>{"データベースエラー|unable to open database file"});
  EXPECT_FALSE(fs::exists(dir.file("fresh")));
  EXPECT_EQ(p.entry_text(p.ent4), std::string("fresh\0", 6));
}

}  // namespace
