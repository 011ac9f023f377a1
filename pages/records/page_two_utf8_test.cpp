// The edit panel carries every text as real UTF-8: characters beyond the
// BMP and NUL reach its fields, come back from a paste and are stored as
// the same bytes, which the sqlite3 shell reads back from the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/records/records_fixture.h"
#include "testing/paste_and_shell.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;
using namespace std::string_literals;

class EditUtf8Test : public RecordsTest {
 protected:
  // Double-clicks shown row `index` (from 0) of the tree, as the user does.
  void double_click_row(std::size_t index) {
    update();  // geometry for bbox
    const tk::Widget& t = page().tree.widget();
    const std::vector<tk::Obj> box = interp->split(t.call({"bbox", page().tree.items().at(index)}));
    const int x = std::stoi(box.at(0).str()) + 5, y = std::stoi(box.at(1).str()) + 3;
    ::testing::internal::CaptureStdout();  // the handler's diagnostic line
    for (int i = 0; i < 2; ++i) {
      event_time += 40;
      interp->call({"event", "generate", t.path(), "<ButtonPress-1>", "-x", x, "-y", y, "-time", event_time});
      interp->call(
          {"event", "generate", t.path(), "<ButtonRelease-1>", "-x", x, "-y", y, "-time", event_time + 10});
    }
    event_time += 2000;  // the next click starts a new sequence
    ::testing::internal::GetCapturedStdout();
  }
  // The panel's field of column `name`.
  tk::Widget field(const std::string& name) const {
    for (const auto& [n, entry] : page().entry_widgets)
      if (n == name) return entry;
    ADD_FAILURE() << "no field " << name;
    return {};
  }
  tk::Widget panel_button(const std::string& text) const {
    for (const tk::Widget& w : page().newinst.children())
      if (interp->call_str({"winfo", "class", w.path()}) == "Button" && w.cget("-text") == text) return w;
    ADD_FAILURE() << "no button " << text;
    return {};
  }
  void paste(const tk::Widget& entry, const std::string& text) {
    testing_support::paste_into(*interp, entry, text);
    update();
  }
  std::string shell(const std::string& sql) const { return testing_support::sqlite3_shell(path, sql); }

  // Event times of the generated clicks: each double click is a sequence
  // of its own, far from the one before.
  long event_time = 100000;
};

// 𠮷 (F0 A0 AE B7), 😀 (F0 9F 98 80) and NUL, stored and shown.
const std::string kName = "𠮷田😀";
const std::string kMemo = "a\0b"s;
const std::string kPasted = "𠮷野家😀\0x"s;

TEST_F(EditUtf8Test, FieldsShowAndPasteStoresBeyondBmpAndNulExactly) {
  select("u.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, memo TEXT)",
                  "INSERT INTO t VALUES (1, '" + kName + "', 'a' || char(0) || 'b')"});
  navigate();
  EXPECT_EQ(shown(), Names{"1|" + kName + "|" + kMemo});
  double_click_row(0);
  ASSERT_TRUE(page().newinst.exists());
  EXPECT_EQ(field("id").call_str({"get"}), "1");
  EXPECT_EQ(field("name").call_str({"get"}), kName);
  EXPECT_EQ(field("memo").call_str({"get"}), kMemo);

  paste(field("name"), kPasted);
  EXPECT_EQ(field("name").call_str({"get"}), kPasted);
  invoke(panel_button("更新"));
  EXPECT_EQ(boxes(), Names{"更新完了|データを更新しました"});
  EXPECT_TRUE(failures.empty());
  // The pasted text and the untouched NUL text, as the file holds them.
  EXPECT_EQ(shell("SELECT hex(name), hex(memo), typeof(memo) FROM t"),
            "F0A0AEB7E9878EE5AEB6F09F98800078|610062|text\n");
  EXPECT_EQ(shown(), Names{"1|" + kPasted + "|" + kMemo});

  // Opened again, the panel shows the stored texts as they are.
  double_click_row(0);
  ASSERT_TRUE(page().newinst.exists());
  EXPECT_EQ(field("name").call_str({"get"}), kPasted);
  EXPECT_EQ(field("memo").call_str({"get"}), kMemo);
}

TEST_F(EditUtf8Test, PastedNulInAnEditedFieldIsStoredAsOneZeroByte) {
  select("n.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, memo TEXT)", "INSERT INTO t VALUES (7, 'x')"});
  navigate();
  double_click_row(0);
  paste(field("memo"), "\0"s);
  invoke(panel_button("更新"));
  EXPECT_EQ(shell("SELECT hex(memo), length(CAST(memo AS BLOB)) FROM t"), "00|1\n");
  EXPECT_EQ(shown(), Names{"7|\0"s});
}

}  // namespace
