// Texts beyond the BMP and NUL characters, pasted into the page's real
// widgets or chosen in Tk's real file dialog, reach SQLite and the file
// system as the UTF-8 they are, and come back the same; a text that UTF-8
// cannot hold is refused with the action's box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "pages/new_record_form.h"
#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"
#include "testing/paste_and_shell.h"
#include "tk/tk_dialogs.h"

namespace {

using namespace std::string_literals;
using testing_support::GuiTest;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string kPasted = "𠮷野家😀a\0b"s;
const std::string kPastedHex = "F0A0AEB7E9878EE5AEB6F09F9880610062";

// The recorded message boxes, with Tk's real file dialogs.
class RealFileDialogs : public testing_support::RecordingDialogs {
 public:
  tk::TkDialogs* real = nullptr;
  std::string open_file() override { return real->open_file(); }
  std::string save_file(const tk::SaveFileOptions& options) override {
    save_options.push_back(options);
    return real->save_file(options);
  }
};

class TextTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    real_ = std::make_unique<tk::TkDialogs>(*interp);
    file_dialogs_.real = real_.get();
    cwd_ = fs::current_path();
    fs::current_path(dir.path);
  }
  void TearDown() override {
    fs::current_path(cwd_);
    GuiTest::TearDown();
  }
  pages::StartPage& page() { return start_page(); }

  // Pastes `text` into `entry` from the clipboard, as Ctrl-V does.
  void paste(const tk::Widget& entry, const std::string& text) {
    testing_support::paste_into(*interp, entry, text);
    update();
  }
  // Answers the next file dialog, once it is up, by putting the path of
  // the one file of the test folder that matches the glob `pattern` into
  // its entry, as Tcl reads it from the file system (as the dialog's own
  // list does), and pressing its OK.
  void answer_file_dialog(const std::string& pattern) {
    const std::string body =
        "set w .__tk_filedialog\n"
        "if {![winfo exists $w.contents.f2.ok] || ![winfo ismapped $w]} {\n"
        "  after 50 [list ::answer_file_dialog $pattern]; return\n"
        "}\n"
        "$w.contents.f2.ent delete 0 end\n"
        "$w.contents.f2.ent insert 0 [glob -directory [pwd] $pattern]\n"
        "$w.contents.f2.ok invoke\n";
    interp->call({"proc", "::answer_file_dialog", "pattern", body});
    interp->call({"after", 50, std::vector<std::string>{"::answer_file_dialog", pattern}});
  }
  // Answers the next save dialog, once it is up, with `name` in the test
  // folder, typed into its entry.
  void answer_save_dialog(const std::string& name) {
    const std::string body =
        "set w .__tk_filedialog\n"
        "if {![winfo exists $w.contents.f2.ok] || ![winfo ismapped $w]} {\n"
        "  after 50 [list ::answer_save_dialog $path]; return\n"
        "}\n"
        "$w.contents.f2.ent delete 0 end\n"
        "$w.contents.f2.ent insert 0 $path\n"
        "$w.contents.f2.ok invoke\n";
    interp->call({"proc", "::answer_save_dialog", "path", body});
    interp->call({"after", 50, std::vector<std::string>{"::answer_save_dialog", dir.file(name)}});
  }
  // Builds the window again with the real file dialogs.
  void use_real_file_dialog() {
    window.reset();
    window = std::make_unique<app::Myadmin>(*interp, file_dialogs_, app::program_pages());
  }
  // What the sqlite3 shell prints for `sql` on the file at `path`.
  std::string shell_hex(const std::string& path, const std::string& sql) {
    return testing_support::sqlite3_shell(path, sql);
  }
  const pages::FormField& field(const std::string& column) { return *page().form->entries.find(column); }

  RealFileDialogs file_dialogs_;
  std::unique_ptr<tk::TkDialogs> real_;
  fs::path cwd_;
};

// A name with 𠮷 and an emoji, pasted into "新規db", names the new file;
// the real dialog connects and deletes files of such names.
TEST_F(TextTest, DatabaseFilesWithNamesBeyondTheBmp) {
  use_real_file_dialog();
  pages::StartPage& p = page();
  paste(p.ent4, "𠮷田😀");
  invoke(p.btn4);  // 作成実行
  EXPECT_EQ(file_dialogs_.shown.size(), 1u);
  EXPECT_TRUE(fs::exists(dir.file("𠮷田😀.db")));
  {
    db::Connection c(dir.file("𠮷田😀.db"));
    c.execute("CREATE TABLE 名簿(id INTEGER PRIMARY KEY, v TEXT)");
    c.commit();
  }
  answer_file_dialog("*.db");
  invoke(p.btn1);  // 接続
  EXPECT_EQ(window->pathfile, dir.file("𠮷田😀.db"));
  EXPECT_EQ(p.entry_text(p.ent1), "𠮷田😀.db");
  EXPECT_EQ(p.table_list(), Names{"名簿"});

  const std::string other = dir.file("削除𠮷😀.db");
  db::Connection(other).execute("CREATE TABLE x(id INTEGER PRIMARY KEY)");
  answer_file_dialog("削除*");
  p.btn_deldb_select();
  EXPECT_EQ(p.entry_text(p.ent10), other);
  p.btn_filedel();
  EXPECT_FALSE(fs::exists(other));
  // No file was made under the surrogate form of the names.
  Names files;
  for (const auto& e : fs::directory_iterator(dir.path)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, Names{"𠮷田😀.db"});
  EXPECT_EQ(failures, Names{});
}

// Pasted 𠮷, an emoji and NUL are stored as their UTF-8 bytes and shown
// back in the preview and the form exactly.
TEST_F(TextTest, PastedFormValueIsStoredAndShownByteForByte) {
  const std::string path = make_db("t.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"});
  dialogs.paths.push_back(path);
  invoke(page().btn1);
  field("v").entry.call({"delete", 0, "end"});
  paste(field("v").entry, kPasted);
  EXPECT_EQ(field("v").text(), kPasted);
  invoke(page().form->save_button);
  EXPECT_EQ(boxes(), Names{"成功|データが保存されました。"});
  EXPECT_EQ(shell_hex(path, "SELECT hex(v) FROM t"), kPastedHex + "\n");
  EXPECT_EQ(page().text_contents(page().text8), "(1, '𠮷野家😀a\\x00b')\n");
  EXPECT_EQ(field("v").text(), kPasted);
  EXPECT_EQ(failures, Names{});
}

// A NUL in the newest row reaches the form whole, and "保存" stores it back.
TEST_F(TextTest, StoredNulReachesTheFormAndIsSavedBack) {
  const std::string path = make_db("n.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)",
                                            "INSERT INTO t(v) VALUES ('a' || char(0) || 'b')"});
  dialogs.paths.push_back(path);
  invoke(page().btn1);
  EXPECT_EQ(field("v").text(), "a\0b"s);
  invoke(page().form->save_button);
  EXPECT_EQ(shell_hex(path, "SELECT hex(v) FROM t ORDER BY id"), "610062\n610062\n");
  EXPECT_EQ(failures, Names{});
}

// A lone surrogate half (which the clipboard can deliver) is refused with
// the action's box and reaches neither SQLite nor the file system.
TEST_F(TextTest, TextThatUtf8CannotHoldIsRefused) {
  const std::string path = make_db("s.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"});
  dialogs.paths.push_back(path);
  invoke(page().btn1);
  const tk::Obj lone = interp->call({"format", "x%cy", 0xD842});
  field("v").entry.call({"insert", 0, lone});
  invoke(page().form->save_button);
  EXPECT_EQ(boxes(), Names{"データベースエラー|SQLiteエラー: \nthe text holds a lone surrogate half, which UTF-8 "
                           "cannot encode"});
  EXPECT_EQ(shell_hex(path, "SELECT count(*) FROM t"), "0\n");

  dialogs.shown.clear();
  page().ent4.call({"insert", 0, lone});
  invoke(page().btn4);
  EXPECT_EQ(boxes(), Names{"データベースエラー|the text holds a lone surrogate half, which UTF-8 cannot encode"});
  Names files;
  for (const auto& e : fs::directory_iterator(dir.path)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, Names{"s.db"});
  EXPECT_EQ(failures, Names{});
}

// A CSV file whose name holds 𠮷 and an emoji, chosen in the real dialog,
// is added to the table with its 𠮷, emoji and NUL values as their UTF-8
// bytes, and exported through the real save dialog under such a name byte
// for byte.
TEST_F(TextTest, CsvImportAndExportKeepTheBytes) {
  use_real_file_dialog();
  const std::string path = make_db("c.db", {"CREATE TABLE t(v TEXT)", "INSERT INTO t VALUES ('x')"});
  const std::string rows = "𠮷野家😀\r\na\0b\r\n"s;
  const std::string csv = "v\r\n" + rows;
  {
    FILE* f = std::fopen(dir.file("入力𠮷😀.csv").c_str(), "wb");
    std::fwrite(csv.data(), 1, csv.size(), f);
    std::fclose(f);
  }
  pages::StartPage& p = page();
  answer_file_dialog("*.db");
  invoke(p.btn1);  // 接続
  ASSERT_EQ(window->pathfile, path);
  answer_file_dialog("入力*");
  p.btn_selectcsv();
  EXPECT_EQ(p.entry_text(p.ent12), dir.file("入力𠮷😀.csv"));
  p.btn_insertcsv();
  EXPECT_EQ(shell_hex(path, "SELECT hex(v) FROM t ORDER BY rowid"), "78\nF0A0AEB7E9878EE5AEB6F09F9880\n610062\n");

  answer_save_dialog("出力𠮷😀.csv");
  p.btn_expocsv();
  FILE* f = std::fopen(dir.file("出力𠮷😀.csv").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string out;
  char buf[256];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  EXPECT_EQ(out, "v\r\nx\r\n" + rows);
  EXPECT_EQ(boxes(), Names{});
  EXPECT_EQ(failures, Names{});
}

}  // namespace
