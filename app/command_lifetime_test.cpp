// The commands that pages and widgets register go with their owners:
// repeating any piece of work leaves the interpreter with as many commands
// as before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/new_record_form.h"
#include "testing/gui_fixture.h"

namespace {

using testing_support::GuiTest;

class CommandLifetimeTest : public GuiTest {
 protected:
  // The commands registered in the program's namespace.
  int registered() const {
    return std::stoi(interp->call_str({"llength", interp->call({"info", "commands", "::brisa::*"})}));
  }

  // The first button below `w` (depth first) whose text is `text`.
  std::optional<tk::Widget> find_button(const tk::Widget& w, const std::string& text) const {
    for (const tk::Widget& child : w.children()) {
      if (interp->call_str({"winfo", "class", child.path()}) == "Button" && child.cget("-text") == text) return child;
      if (auto found = find_button(child, text)) return found;
    }
    return std::nullopt;
  }
  void press(const pages::Page& page, const std::string& text) {
    std::optional<tk::Widget> b = find_button(page.frame(), text);
    ASSERT_TRUE(b) << text;
    invoke(*b);
  }

  void connect() {
    dialogs.paths.push_back(path);
    invoke(start_page().btn1);
  }
  // Selects list entry `index` as a click does, then opens and closes the
  // form's calendar with its button.
  void select_with_calendar(int index) {
    pages::StartPage& p = start_page();
    p.lstb.call({"selection", "clear", 0, "end"});
    p.lstb.call({"selection", "set", index});
    interp->call({"event", "generate", p.lstb.path(), "<<ListboxSelect>>"});
    const pages::FormField* date = p.form->entries.find("date");
    ASSERT_TRUE(date && date->date);
    // Opening builds the calendar.  No events are handled in between:
    // other programs on the display may take the focus or the selection.
    widgets::DateEntry field = *date->date;  // a handle on the same field
    invoke(field.button());
    ASSERT_TRUE(field.calendar_open());
    invoke(field.button());
    ASSERT_FALSE(field.calendar_open());
  }
  // Goes to the column page and the record browser through the top panel,
  // and back; without a table the error popup is answered.
  void visit_other_pages() {
    for (const char* target : {"オペレーション", "検索・抽出・並び替え"}) {
      press(front(), target);
      if (window->tblname.empty()) {
        for (const tk::Widget& child : front().frame().children()) {
          if (interp->call_str({"winfo", "class", child.path()}) != "Toplevel") continue;
          std::optional<tk::Widget> back = find_button(child, "StartPage に戻る");
          ASSERT_TRUE(back);
          invoke(*back);
        }
      }
      update();
      press(front(), "db設定");
    }
  }
  pages::Page& front() const { return *window->frames.at(front_page()); }

  std::string path;
};

TEST_F(CommandLifetimeTest, RepeatedWorkLeavesAsManyCommands) {
  // Both tables have a date field; "a" has more fields than fit one band.
  path = make_db("lifetime.db", {"CREATE TABLE a(id INTEGER PRIMARY KEY, p, q, r, s, t, u, date TEXT)",
                                 "CREATE TABLE b(id INTEGER PRIMARY KEY, name TEXT, date TEXT)",
                                 "INSERT INTO b(name, date) VALUES ('x', '2024-03-05')"});
  // The first visit builds the pages, whose commands stay until the next one.
  visit_other_pages();
  const int at_start = registered();
  for (int i = 0; i < 50; ++i) visit_other_pages();
  EXPECT_EQ(registered(), at_start) << "50 visits without a table";

  connect();
  const int connected = registered();
  for (int i = 0; i < 50; ++i) connect();
  EXPECT_EQ(registered(), connected) << "50 connects";

  select_with_calendar(0);
  select_with_calendar(1);
  const int selected = registered();
  for (int i = 0; i < 50; ++i) select_with_calendar(i % 2);
  EXPECT_EQ(registered(), selected) << "50 selects with the calendar";

  visit_other_pages();
  const int visited = registered();
  for (int i = 0; i < 50; ++i) visit_other_pages();
  EXPECT_EQ(registered(), visited) << "50 visits of each page";
  EXPECT_EQ(front_page(), "StartPage");
  EXPECT_EQ(failures, std::vector<std::string>{});
  std::cout << "commands: at start " << at_start << ", connected " << connected << ", with a form and calendar "
            << selected << ", after visits " << visited << std::endl;
}

}  // namespace
