// What the column page's tests share: a database file connected on the
// database page with one table selected, the column page opened through
// the top panel, mouse clicks on the column list, and readings of the file
// that show whether a change happened.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/quote.h"
#include "pages/columns/page_one.h"
#include "testing/gui_fixture.h"
#include "text/value_forms.h"
#include "tk/obj.h"

namespace page_one_testing {

using Names = std::vector<std::string>;

class PageOneTest : public testing_support::GuiTest {
 protected:
  pages::PageOne& page() const { return page_one(); }

  // Connects `file` on the database page (its open-file dialog answered
  // with the path), selects `table` in its table list, then presses
  // "オペレーション".  The boxes shown so far are forgotten.
  void open(const std::string& file, const std::string& table) {
    path = file;
    dialogs.paths = {file};
    pages::StartPage& start = start_page();
    start.btn_open_file();
    const Names tables = start.table_list();
    for (std::size_t i = 0; i < tables.size(); ++i) {
      if (tables[i] != table) continue;
      start.lstb.call({"selection", "clear", 0, "end"});
      start.lstb.call({"selection", "set", static_cast<int>(i)});
      start.on_select_table();
    }
    EXPECT_EQ(window->tblname, table);
    navigate();
    if (isolate_selection) {
      start.lstb.configure({"-exportselection", 0});
      page().lstc.configure({"-exportselection", 0});
    }
    dialogs.shown.clear();
  }

  // Presses "オペレーション" on the page in front.
  void navigate() {
    const std::string front = front_page();
    invoke(window->frames.at(front)->frame().children().at(0).children().at(2));
    update();
  }

  // The entries of a listbox, top first.
  Names items(const tk::Widget& listbox) const { return page().list_items(listbox); }
  std::string text(const tk::Widget& entry) const { return page().entry_text(entry); }
  // The database page's column-name preview.
  std::string start_preview() const { return start_page().text_contents(start_page().text6); }

  // One click (or, with clicks = 2, a double-click) of the mouse on line
  // `line` of lstc, as the user makes it; the lines are counted from 0,
  // and a line past the end clicks below the last entry.
  void click(int line, int clicks = 1) {
    update();  // geometry for bbox
    const tk::Widget& l = page().lstc;
    const int count = static_cast<int>(items(l).size());
    // The middle of the line, or a little below the last one.
    int y = 10;
    if (count > 0) {
      const std::vector<tk::Obj> box = interp->split(l.call({"bbox", std::min(line, count - 1)}));
      const int top = std::stoi(box.at(1).str());
      const int height = std::stoi(box.at(3).str());
      y = line < count ? top + height / 2 : top + height + 4;
    }
    for (int i = 0; i < clicks; ++i) {
      event_time += 40;
      interp->call({"event", "generate", l.path(), "<ButtonPress-1>", "-x", 10, "-y", y, "-time", event_time});
      interp->call({"event", "generate", l.path(), "<ButtonRelease-1>", "-x", 10, "-y", y, "-time",
                    event_time + 10});
    }
    // No update() here: the handlers ran with the events, and serving the
    // event queue could deliver another program's claim of the X selection
    // (tests run in parallel on one display), which clears the list's.
    event_time += 2000;  // the next click starts a new sequence
  }

  // Selects `name` in lstc with one click.
  void pick(const std::string& name) {
    const Names names = items(page().lstc);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return click(static_cast<int>(i));
    }
    ADD_FAILURE() << "no column " << name;
  }

  // The file's schema, one "type name: sql" line per object, by name.
  Names schema() const {
    db::Connection c(path);
    Names out;
    for (const db::Row& r : c.execute("SELECT type, name, sql FROM sqlite_master ORDER BY name").fetchall()) {
      out.push_back(text::value_form(r[0]) + " " + text::value_form(r[1]) + ": " + text::value_form(r[2]));
    }
    return out;
  }

  // The rows of `table` in ROWID order, each as a printed row.
  Names rows(const std::string& table) const {
    db::Connection c(path);
    Names out;
    for (const db::Row& r : c.execute("SELECT * FROM " + db::quote_identifier(table) + " ORDER BY ROWID").fetchall()) {
      out.push_back(text::printed_row(r));
    }
    return out;
  }

  std::string path;
  long event_time = 100000;
  // The tests run in parallel on one X display, where another program's
  // claim of the X selection clears a list's selection (and fires its
  // selection handler) at any moment; open() keeps the two lists out of
  // the X selection unless a test is about exactly that.
  bool isolate_selection = true;
};

}  // namespace page_one_testing
