// What the record browser's tests share: a database file chosen as the
// selection, the navigation that rebuilds the page, and readers of what Tk
// shows in the tree, the summary and the counters.
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "pages/records/page_two.h"
#include "testing/gui_fixture.h"
#include "text/value_forms.h"

namespace testing_support {

class RecordsTest : public GuiTest {
 protected:
  using Names = std::vector<std::string>;

  pages::PageTwo& page() const { return page_two(); }

  // Makes `name` from `statements` and selects `table` of it, as StartPage
  // does, without rebuilding the page.
  std::string select(const std::string& name, const std::vector<std::string>& statements,
                     const std::string& table = "t") {
    path = make_db(name, statements);
    window->pathfile = path;
    window->tblname = table;
    return path;
  }

  // Presses the top panel's "検索・抽出・並び替え" of the page in front.
  void navigate() {
    const std::string front = front_page();
    const pages::Page& p = *window->frames.at(front.empty() ? "StartPage" : front);
    invoke(p.frame().children().at(0).children().at(3));
  }

  // The shown rows, top first, each as its cells joined by "|".
  Names shown() const {
    Names out;
    for (const std::string& item : page().tree.items()) {
      std::string line;
      for (const std::string& cell : page().tree.values(item)) line += (line.empty() ? "" : "|") + cell;
      out.push_back(line);
    }
    return out;
  }
  // Column `col` (from 0) of the shown rows.
  Names column(std::size_t col) const {
    Names out;
    for (const std::string& item : page().tree.items()) out.push_back(page().tree.values(item).at(col));
    return out;
  }

  // Clicks the heading of tree column `index` (from 0).
  void click_heading(int index) {
    const std::string cmd = page().tree.widget().call_str({"heading", "#" + std::to_string(index + 1), "-command"});
    interp->call({cmd});
  }

  // The summary text without Tk's final line feed.
  std::string summary() const { return page().textBox.call_str({"get", "1.0", "end - 1 chars"}); }
  // The texts of the labels gridded at `row`, column 0 of the left pane,
  // top of the stacking order last.
  Names labels_at(int row) const {
    Names out;
    for (const tk::Widget& w : page().lft.children()) {
      if (interp->call_str({"winfo", "class", w.path()}) != "Label") continue;
      if (interp->call_str({"winfo", "manager", w.path()}) != "grid") continue;
      std::string r, c;
      for (const auto& [k, v] : w.grid_info()) {
        if (k == "-row") r = v;
        if (k == "-column") c = v;
      }
      if (r == std::to_string(row) && c == "0") out.push_back(w.cget("-text"));
    }
    return out;
  }
  // The text a row shows: the top label with text, "" when none.
  std::string label_at(int row) const {
    const Names all = labels_at(row);
    return all.empty() ? "" : all.back();
  }

  std::string new_record_state() const { return page().btn_new_record.cget("-state"); }

  // The table's rows in ROWID order, printed.
  Names rows(const std::string& sql = "SELECT * FROM t ORDER BY rowid") const {
    db::Connection c(path);
    Names out;
    for (const db::Row& r : c.execute(sql).fetchall()) out.push_back(text::printed_row(r));
    return out;
  }

  std::string path;
};

}  // namespace testing_support
