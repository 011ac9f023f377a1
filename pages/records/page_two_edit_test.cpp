// The edit panel: it shows, updates and deletes exactly the row the user
// opened, found by its ROWID.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/records/records_fixture.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;

// Drives a records page through Tk calls and checks the database, the tree and the message boxes.
class EditTest : public RecordsTest {
 protected:
  // Selects shown row `index` (from 0) and opens the panel for it.
  void open_row(std::size_t index) {
    const std::string item = page().tree.items().at(index);
    page().tree.widget().call({"selection", "set", item});
    page().std_updateedit();
  }
  // The panel's fields as "name=text" with the readonly ones marked "(ro)".
  Names fields() {
    Names out;
    for (const auto& [name, entry] : page().entry_widgets)
      out.push_back(name + "=" + entry.call_str({"get"}) + (entry.cget("-state") == "readonly" ? "(ro)" : ""));
    return out;
  }
  // Replaces the text of every entry with that name; an unknown name changes nothing.
  void set_field(const std::string& name, const std::string& text) {
    for (const auto& [n, entry] : page().entry_widgets)
      if (n == name) widgets_replace(entry, text);
  }
  // Clears the whole entry and inserts the new text; on a readonly entry Tk makes both calls
  // no-ops.
  static void widgets_replace(const tk::Widget& entry, const std::string& text) {
    entry.call({"delete", 0, "end"});
    entry.call({"insert", 0, text});
  }
  // Finds a panel child of class Button by its label. If none matches, it records a non-fatal
  // failure and returns an empty widget.
  tk::Widget panel_button(const std::string& text) {
    for (const tk::Widget& w : page().newinst.children())
      if (w.interp().call_str({"winfo", "class", w.path()}) == "Button" && w.cget("-text") == text) return w;
    ADD_FAILURE() << "no button " << text;
    return {};
  }
  // Reads the -x and -y pairs from the placer's info list.
  std::string place_xy() {
    std::string x, y;
    const std::vector<tk::Obj> info = interp->split(interp->call({"place", "info", page().newinst.path()}));
    for (std::size_t i = 0; i + 1 < info.size(); i += 2) {
      if (info[i].str() == "-x") x = info[i + 1].str();
      if (info[i].str() == "-y") y = info[i + 1].str();
    }
    return x + "," + y;
  }
};

// The tree shows the newest rows first, so shown row 1 is id 1. The typed "3" reaches the REAL
// column as 3.0 through column affinity.
TEST_F(EditTest, KeyFirstUpdatesTheOtherColumnsOfThatRow) {
  select("k.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, price REAL)",
                  "INSERT INTO t VALUES (1, 'りんご', 2.5), (2, 'みかん', 1.0)"});
  navigate();
  open_row(1);  // id 1
  EXPECT_EQ(fields(), (Names{"id=1(ro)", "name=りんご", "price=2.5"}));
  EXPECT_EQ(page().primary_col, "id");
  EXPECT_EQ(page().entry_widgets[0].second.cget("-bg"), "lightgray");
  EXPECT_EQ(page().newinst.cget("-text"), "編集");
  EXPECT_EQ(place_xy(), "200,100");
  set_field("name", "林檎");
  set_field("price", "3");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows(), (Names{"(1, '林檎', 3.0)", "(2, 'みかん', 1.0)"}));
  EXPECT_EQ(boxes(), (Names{"更新完了|データを更新しました"}));
  EXPECT_FALSE(page().newinst.exists());
  EXPECT_EQ(shown(), (Names{"2|みかん|1.0", "1|林檎|3.0"}));
}

// The generated column gets no field, and it is recomputed from the new a: 7 * 2 = 14.
TEST_F(EditTest, AGeneratedColumnIsNeitherShownNorWritten) {
  select("g.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, a INTEGER, twice INTEGER GENERATED ALWAYS AS (a * 2), v TEXT)",
                  "INSERT INTO t(id, a, v) VALUES (1, 5, 'x')"});
  navigate();
  open_row(0);
  EXPECT_EQ(fields(), (Names{"id=1(ro)", "a=5", "v=x"}));
  set_field("a", "7");
  invoke(panel_button("更新"));
  EXPECT_EQ(boxes(), (Names{"更新完了|データを更新しました"}));
  EXPECT_EQ(rows("SELECT id, a, twice, v FROM t"), (Names{"(1, 7, 14, 'x')"}));
}

// "name" is the first field, so its edit is ignored while v is written.
TEST_F(EditTest, KeyNotFirstNeverWritesTheFirstColumn) {
  select("nf.db", {"CREATE TABLE t(name TEXT, ID INTEGER, v TEXT)", "INSERT INTO t VALUES ('a', 7, 'x')"});
  navigate();
  open_row(0);
  EXPECT_EQ(fields(), (Names{"name=a", "ID=7(ro)", "v=x"}));
  set_field("name", "changed");
  set_field("v", "y");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows(), (Names{"('a', 7, 'y')"}));
}

// Shown row 0 is hisid 11 (newest first). hisid, the later key, picks that row, and the row
// holding 10 keeps 'a'.
TEST_F(EditTest, TwoKeyColumnsTheLaterIsTheKey) {
  select("two.db", {"CREATE TABLE t(id INTEGER, hisid INTEGER, v TEXT)", "INSERT INTO t VALUES (1, 10, 'a'), (1, 11, 'b')"});
  navigate();
  open_row(0);  // hisid 11
  EXPECT_EQ(fields(), (Names{"id=1(ro)", "hisid=11(ro)", "v=b"}));
  EXPECT_EQ(page().primary_col, "hisid");
  set_field("v", "B");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows(), (Names{"(1, 10, 'a')", "(1, 11, 'B')"}));
}

// The panel shows NULL as "None". The update still finds the row when the key value bound is NULL.
TEST_F(EditTest, AKeyHoldingNullStillFindsItsRow) {
  select("nk.db", {"CREATE TABLE t(name TEXT, hisid INTEGER, v TEXT)", "INSERT INTO t VALUES ('a', NULL, 'x')"});
  navigate();
  open_row(0);
  EXPECT_EQ(fields(), (Names{"name=a", "hisid=None(ro)", "v=x"}));
  set_field("v", "y");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows(), (Names{"('a', None, 'y')"}));
  EXPECT_EQ(boxes(), (Names{"更新完了|データを更新しました"}));
}

// A lone surrogate half (which the clipboard can deliver) is refused with
// the update's error box and reaches no row.
TEST_F(EditTest, TextThatUtf8CannotHoldIsRefusedWithTheUpdateBox) {
  select("s.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO t VALUES (1, 'a')"});
  navigate();
  // A search first makes "search" the remembered view, so the test can check that the failed
  // update leaves it in place.
  interp->call({"set", page().search_var, "a"});
  invoke(page().btn_search);
  open_row(0);
  page().entry_widgets[1].second.call({"insert", 0, interp->call({"format", "x%cy", 0xD842})});
  invoke(panel_button("更新"));
  EXPECT_EQ(boxes(), (Names{"エラー|更新中にエラーが発生しました: \nthe text holds a lone surrogate half, which UTF-8 "
                            "cannot encode"}));
  EXPECT_EQ(rows(), (Names{"(1, 'a')"}));
  EXPECT_TRUE(page().newinst.exists());
  EXPECT_EQ(page().last_filter_type, "search");
  EXPECT_EQ(failures, Names{});
}

// The first update changes nothing and keeps NULL, integer and blob types. The second shows the
// affinity rules: text in an untyped column, a number in INTEGER, and an emptied field as empty
// text.
TEST_F(EditTest, UntouchedFieldsKeepTheirValuesAndTypes) {
  select("ty.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, n, u, i INTEGER, e TEXT, b)",
                   "INSERT INTO t VALUES (1, NULL, 5, 6, 'full', x'00ff')"});
  navigate();
  open_row(0);
  EXPECT_EQ(fields(), (Names{"id=1(ro)", "n=None", "u=5", "i=6", "e=full", "b=b'\\x00\\xff'"}));
  invoke(panel_button("更新"));
  EXPECT_EQ(rows("SELECT typeof(n), typeof(u), u, typeof(b), hex(b) FROM t"),
            (Names{"('null', 'integer', 5, 'blob', '00FF')"}));

  open_row(0);
  set_field("u", "42");  // typed into a column without a type: text
  set_field("i", "43");  // typed into an INTEGER column: a number
  set_field("e", "");    // emptied: empty text, never NULL
  invoke(panel_button("更新"));
  EXPECT_EQ(rows("SELECT typeof(n), u, typeof(u), i, typeof(i), e, typeof(e) FROM t"),
            (Names{"('null', '42', 'text', 43, 'integer', '', 'text')"}));
}

TEST_F(EditTest, ALongTextIsShownByItsStartAndKeptUnlessEdited) {
  std::string huge;
  // Each "あ" is 3 UTF-8 bytes: 349525 * 3 + 3 = 1048578 bytes, or 349528 characters.
  for (int i = 0; i < 349525; ++i) huge += "あ";  // just over 1 MiB
  huge += "end";
  select("long.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, note TEXT, n)",
                     "INSERT INTO t VALUES (1, '" + huge + "', 1)"});
  navigate();
  open_row(0);
  std::string shown;
  for (const auto& [name, entry] : page().entry_widgets)
    if (name == "note") shown = entry.call_str({"get"});
  const std::string marker = " …（省略: 残り ";
  const std::size_t at = shown.find(marker);
  ASSERT_NE(at, std::string::npos);
  // The shown start equals the stored text up to the marker, and the marker gives the remaining
  // byte count.
  EXPECT_EQ(huge.compare(0, at, shown, 0, at), 0);
  EXPECT_EQ(shown.substr(at), marker + std::to_string(huge.size() - at) + " バイト）");

  set_field("n", "7");
  invoke(panel_button("更新"));
  // Editing only n keeps the whole note; n has no type, so "7" stays text.
  EXPECT_EQ(rows("SELECT length(note), substr(note, -3), n FROM t"), (Names{"(349528, 'end', '7')"}));

  open_row(0);
  set_field("note", shown + "!");
  invoke(panel_button("更新"));
  const std::string edited = shown + "!";
  // Counting bytes that are not UTF-8 continuation bytes gives the character count SQLite's
  // length() reports.
  const auto characters = std::count_if(edited.begin(), edited.end(), [](char c) { return (c & 0xC0) != 0x80; });
  EXPECT_EQ(rows("SELECT length(note), substr(note, -2) FROM t"),
            (Names{"(" + std::to_string(characters) + ", '）!')"}));
}

// All three rows look alike, so only the ROWID tells them apart. Shown order is three, two, one.
// Boxes 0 to 2 are the update notice, the confirmation and the delete notice.
TEST_F(EditTest, RepeatedFirstValuesOnlyTheOpenedRowChangesOrGoes) {
  select("rep.db", {"CREATE TABLE t(k TEXT, id INTEGER, v TEXT)",
                    "INSERT INTO t VALUES ('a', 1, 'one'), ('a', 1, 'two'), ('a', 1, 'three')"});
  navigate();
  open_row(1);  // the second shown row: 'two'
  EXPECT_EQ(fields(), (Names{"k=a", "id=1(ro)", "v=two"}));
  set_field("v", "TWO");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows(), (Names{"('a', 1, 'one')", "('a', 1, 'TWO')", "('a', 1, 'three')"}));

  open_row(0);  // 'three'
  dialogs.answers.push_back(true);
  invoke(panel_button("削除"));
  EXPECT_EQ(rows(), (Names{"('a', 1, 'one')", "('a', 1, 'TWO')"}));
  EXPECT_EQ(boxes().at(1), "確認|id=a のデータを削除してもよろしいですか？");
  EXPECT_EQ(boxes().at(2), "削除完了|id=a のデータを削除しました");
  EXPECT_FALSE(page().newinst.exists());
  EXPECT_EQ(shown(), (Names{"a|1|TWO", "a|1|one"}));
}

TEST_F(EditTest, NullAndLeadingZeroFirstCellsOpenTheirRows) {
  select("nz.db", {"CREATE TABLE t(k TEXT, v TEXT)", "INSERT INTO t VALUES (NULL, 'n'), ('007', 'z')"});
  navigate();
  open_row(1);
  EXPECT_EQ(fields(), (Names{"k=None", "v=n"}));
  open_row(0);
  EXPECT_EQ(fields(), (Names{"k=007", "v=z"}));
  dialogs.answers.push_back(true);
  invoke(panel_button("削除"));
  // The confirmation quotes the first cell as read_back and message_form give it: 7 for '007'.
  EXPECT_EQ(boxes().at(0), "確認|id=7 のデータを削除してもよろしいですか？");
  EXPECT_EQ(rows(), (Names{"(None, 'n')"}));
}

TEST_F(EditTest, OwnColumnsNamedRowidDoNotConfuseTheRowIdentity) {
  select("rid.db", {"CREATE TABLE t(rowid TEXT, oid TEXT, id INTEGER, v TEXT)",
                    "INSERT INTO t VALUES ('r', 'o', 1, 'a'), ('r', 'o', 1, 'b')"});
  navigate();
  // ORDER BY ROWID names the table's own column here, so look for the row.
  const Names v = column(3);
  // Finds the shown index of the row whose v is "a".
  open_row(static_cast<std::size_t>(std::find(v.begin(), v.end(), "a") - v.begin()));
  EXPECT_EQ(fields(), (Names{"rowid=r", "oid=o", "id=1(ro)", "v=a"}));
  set_field("v", "A");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows("SELECT * FROM t ORDER BY _rowid_"), (Names{"('r', 'o', 1, 'A')", "('r', 'o', 1, 'b')"}));
}

// One column gives one field, which fails the two-field check. The second table has no key column,
// so the update returns silently and leaves the panel open.
TEST_F(EditTest, OneColumnAndKeylessPanelsChangeNoRow) {
  select("one.db", {"CREATE TABLE t(v TEXT)", "INSERT INTO t VALUES ('x')"});
  navigate();
  open_row(0);
  EXPECT_EQ(fields(), (Names{"v=x"}));
  invoke(panel_button("更新"));
  EXPECT_EQ(boxes(), (Names{"エラー|更新対象のカラムがありません（プライマリキー以外のカラムが必要です）"}));

  select("nokey.db", {"CREATE TABLE t(a TEXT, b TEXT)", "INSERT INTO t VALUES ('x', 'y')"});
  navigate();
  open_row(0);
  set_field("b", "changed");
  invoke(panel_button("更新"));
  EXPECT_EQ(rows(), (Names{"('x', 'y')"}));
  EXPECT_TRUE(page().newinst.exists());
}

TEST_F(EditTest, CloseReplaceAndDrag) {
  select("d.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO t(v) VALUES ('a'), ('b')"});
  navigate();
  open_row(0);
  // Lets Tk map and place the panel before events are sent to it.
  update();
  const std::string first = page().newinst.path();
  // Dragging by the grab point, wherever that takes the panel.
  interp->call({"event", "generate", first, "<ButtonPress-1>", "-x", 10, "-y", 5});
  interp->call({"event", "generate", first, "<B1-Motion>", "-x", 40, "-y", 25});
  // Grabbed at 10,5 and moved to 40,25: 200+30, 100+20.
  EXPECT_EQ(place_xy(), "230,120");
  interp->call({"event", "generate", first, "<B1-Motion>", "-x", -500, "-y", 5});
  EXPECT_EQ(place_xy(), "-280,120");
  // A second double click brings a new panel back to its spot.
  open_row(1);
  // Opening another row destroyed the first panel.
  EXPECT_FALSE(tk::Widget(interp.get(), first).exists());
  EXPECT_EQ(place_xy(), "200,100");
  EXPECT_EQ(fields(), (Names{"id=1(ro)", "v=a"}));
  invoke(panel_button("×"));
  EXPECT_FALSE(page().newinst.exists());
  EXPECT_EQ(rows(), (Names{"(1, 'a')", "(2, 'b')"}));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(EditTest, ADoubleClickOnTheTreeOpensTheRowItSelects) {
  select("dc.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO t(v) VALUES ('a'), ('b')"});
  navigate();
  update();
  const tk::Widget& t = page().tree.widget();
  // A point just inside the bounding box of shown row 1, which holds id 1.
  const std::vector<tk::Obj> box = interp->split(t.call({"bbox", page().tree.items().at(1)}));
  const int x = std::stoi(box.at(0).str()) + 5, y = std::stoi(box.at(1).str()) + 3;
  ::testing::internal::CaptureStdout();
  // Two press/release pairs at one spot make a Tk double click. The trace printed by
  // std_updateedit is caught on stdout.
  for (int i = 0; i < 2; ++i) {
    interp->call({"event", "generate", t.path(), "<ButtonPress-1>", "-x", x, "-y", y});
    interp->call({"event", "generate", t.path(), "<ButtonRelease-1>", "-x", x, "-y", y});
  }
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("std_updateedit"), std::string::npos);
  EXPECT_EQ(fields(), (Names{"id=1(ro)", "v=a"}));
  EXPECT_EQ(new_record_state(), "disabled");
}

TEST_F(EditTest, DeleteAsksAndStopsWithoutASelectionOrAnAnswer) {
  select("del.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO t(v) VALUES ('a')"});
  navigate();
  page().std_updateedit();
  EXPECT_EQ(boxes(), (Names{"選択なし|編集する行を選択してください"}));
  page().DoDelete();
  EXPECT_EQ(boxes().back(), "選択なし|削除する行を選択してください");
  open_row(0);
  // With no queued answer, the fake dialog answers No.
  invoke(panel_button("削除"));  // answered No
  EXPECT_EQ(rows(), (Names{"(1, 'a')"}));
  EXPECT_TRUE(page().newinst.exists());
  // A view change took the item away: nothing is deleted or asked.
  page().display_latest_100();
  const std::size_t before = boxes().size();
  invoke(panel_button("削除"));
  EXPECT_EQ(boxes().size(), before);
  EXPECT_EQ(rows(), (Names{"(1, 'a')"}));
}

TEST_F(EditTest, DatabaseErrorsKeepThePanelOpenAndReapply) {
  select("err.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT NOT NULL)", "INSERT INTO t(v) VALUES ('a')"});
  navigate();
  interp->call({"set", page().search_var, "a"});
  invoke(page().btn_search);
  open_row(0);
  {
    db::Connection c(path);
    // Triggers make both the update and the delete fail with known messages.
    c.execute("CREATE TRIGGER no_update BEFORE UPDATE ON t BEGIN SELECT RAISE(ABORT, 'refused'); END");
    c.execute("CREATE TRIGGER no_delete BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'kept'); END");
    c.commit();
  }
  set_field("v", "b");
  invoke(panel_button("更新"));
  EXPECT_EQ(boxes().back(), "エラー|更新中にエラーが発生しました: \nrefused");
  EXPECT_TRUE(page().newinst.exists());
  // The typed text survives the failed update because the panel is kept.
  EXPECT_EQ(page().entry_widgets[1].second.call_str({"get"}), "b");
  EXPECT_EQ(page().last_filter_type, "search");
  open_row(0);
  dialogs.answers.push_back(true);
  invoke(panel_button("削除"));
  EXPECT_EQ(boxes().back(), "エラー|削除中にエラーが発生しました: \nkept");
  // After the failed delete the tree still shows the row and the count stays 1.
  EXPECT_EQ(shown(), (Names{"1|a"}));
  EXPECT_EQ(label_at(1), "現在表示1 件");
}

}  // namespace
