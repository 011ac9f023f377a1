// The keyword and date-range filters and the re-apply of the remembered
// view after a record changed.
#include <string>

#include "db/error.h"
#include "pages/records/page_two.h"
#include "pages/records/record_queries.h"
#include "pages/records/run_then.h"
#include "text/unicode.h"

namespace pages {

// Matches the keyword anywhere in any column: one "%keyword%" LIKE pattern is bound per column, so
// "%" and "_" typed by the user act as wildcards. The view is remembered only when the keyword
// differs from the stored value; a keyword equal to a remembered month string therefore keeps type
// "summary".
void PageTwo::filter_view(const std::optional<std::string>& given) {
  btn_new_record.configure({"-state", "disabled"});
  // A given keyword comes from a reapply; otherwise the entry's text is stripped.
  const std::string keyword = given ? *given : text::strip(interp().call_str({"set", search_var}));
  if (keyword.empty()) {
    dialogs().info("検索", "キーワードを入力してください。");
    return;
  }
  db::Connection c(dbfile);
  run_then(
      [&] {
        try {
          const std::vector<std::string> columns = column_names(c, tblname);
          const RowQuery query = row_query(tblname, columns);
          const std::vector<db::Value> patterns(columns.size(), db::Value("%" + keyword + "%"));
          db::Cursor rows = c.execute(query.keyword(columns), patterns);
          refill(rows, query.leading_rowid());
          if (last_filter_value != FilterValue(keyword)) {
            last_filter_type = "search";
            last_filter_value = keyword;
          }
        } catch (const db::DatabaseError& e) {
          dialogs().error("エラー", std::string("検索失敗: \n") + e.what());
        }
      },
      [this] { update_summary(); });
}

// Reads both date fields and remembers the range.
void PageTwo::date_view() { show_date_range(start_date->get(), end_date->get(), true); }

// Shows a range without remembering it, as a reapply needs.
void PageTwo::date_view_manual(const std::string& start, const std::string& end) {
  show_date_range(start, end, false);
}

void PageTwo::show_date_range(const std::string& start, const std::string& end, bool remember) {
  btn_new_record.configure({"-state", "disabled"});
  db::Connection c(dbfile);
  run_then(
      [&] {
        try {
          const RowQuery query = row_query(c, tblname);
          // Both ends are bound as given. A range with start after end matches nothing, yet
          // date_view still remembers it.
          db::Cursor rows = c.execute(query.date_range(), {start, end});
          refill(rows, query.leading_rowid());
          if (remember) {
            last_filter_type = "date";
            last_filter_value = std::pair{start, end};
          }
        } catch (const db::DatabaseError& e) {
          dialogs().error("エラー", std::string("期間検索失敗: \n") + e.what());
        }
      },
      [this] { update_summary(); });
}

// Runs the view named by last_filter_type again with its stored value, so new data shows without
// reading the entries. Any other type only refreshes the summary.
void PageTwo::reapply_last_view() {
  if (last_filter_type == "search") {
    filter_view(std::get<std::string>(last_filter_value));
  } else if (last_filter_type == "date") {
    const auto& [start, end] = std::get<std::pair<std::string, std::string>>(last_filter_value);
    date_view_manual(start, end);
  } else if (last_filter_type == "summary") {
    on_summary_double_click_manual(std::get<std::string>(last_filter_value));
  } else if (last_filter_type == "default") {
    display_latest_100();
  }
  update_summary();
}

}  // namespace pages
