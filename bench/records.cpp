// The record browser against its bare parts, each side alternating with
// the other and reported as medians:
//   sort     sorting 100,000 shown rows by a heading, against a Tcl script
//            that builds the same key pairs, sorts them and sets the
//            children once (goal <= 1.5x);
//   search   a keyword search matching every row of a 1,000,000-row table,
//            until the tree is filled and the summary written, against the
//            view's statements in the sqlite3 shell plus a bare wish
//            inserting the same rows (goal <= 1.2x, peak memory <= 1.2x
//            the wish's);
//   rebuild  rebuilding the page on a 1,000,000-row table, against the
//            page's statements in the sqlite3 shell plus the rebuild on a
//            10-row table (goal <= 1.2x).
// Needs a display, wish and the sqlite3 shell:
//   xvfb-run -a ./build/bench/bench_records [sort|search|rebuild|all] [pairs]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/myadmin.h"
#include "bench/counting_dialogs.h"
#include "bench/support.h"
#include "db/connection.h"
#include "db/quote.h"
#include "pages/records/page_two.h"
#include "pages/records/record_queries.h"
#include "tk/interp.h"

namespace {

const char* const keyword = "item";

// t(id, name, note, amount, date) with `rows` rows; every name holds the
// keyword.  The wish script below makes the same cells.
void make_table(const std::string& path, long rows) {
  db::Connection c(path);
  c.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT, amount INTEGER, date TEXT)");
  c.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO t SELECT i, 'item' || i, 'メモ' || i, i * 7 % 1000, printf('2024-%02d-%02d', i % 12 + 1, "
      "i % 28 + 1) FROM n",
      {db::Value(static_cast<std::int64_t>(rows))});
  c.commit();
}

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The program's window with the record browser on `path`'s table t.
struct Program {
  tk::Interp interp;
  bench::CountingDialogs dialogs;
  std::unique_ptr<app::Myadmin> window;

  explicit Program(const std::string& path) {
    interp.load_tk();
    app::configure_toolkit_fonts(interp);
    window = std::make_unique<app::Myadmin>(interp, dialogs, app::program_pages());
    interp.call({"wm", "geometry", ".", "1280x730+100+85"});
    window->pathfile = path;
    window->tblname = "t";
    page().update_pathfile();
    window->show_frame("PageTwo");
    interp.update();
  }
  pages::PageTwo& page() { return static_cast<pages::PageTwo&>(*window->frames.at("PageTwo")); }
};

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Reads "milliseconds rows" as a measured side writes it; returns the rows
// and stores the time in `ms`.
long read_result(const std::string& path, double& ms) {
  long rows = -1;
  std::ifstream(path) >> ms >> rows;
  return rows;
}

// ---- sort ----

int bench_sort(const bench::TempDir& dir, int pairs) {
  const std::string path = dir.path() + "/sort.db";
  make_table(path, 100000);
  Program p(path);
  pages::PageTwo& page = p.page();
  page.filter_view(std::string(keyword));
  const tk::Widget& t = page.tree.widget();
  std::printf("shown rows: %zu\n", page.tree.items().size());

  p.interp.call({"proc", "bench_sort", "t col mode",
                 "set pairs {}\n"
                 "foreach i [$t children {}] { lappend pairs [list [$t set $i $col] $i] }\n"
                 "set items {}\n"
                 "foreach pair [lsort $mode -index 0 $pairs] { lappend items [lindex $pair 1] }\n"
                 "$t children {} $items\n"});
  std::vector<std::string> shuffled = page.tree.items();
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));

  int failures = 0;
  for (const auto& [col, mode] : {std::pair<std::string, std::string>{"amount", "-integer"}, {"name", "-ascii"}}) {
    bench::Side ours, script;
    for (int i = 0; i < pairs; ++i) {
      page.tree.reorder(shuffled);
      page.sort_order.erase(col);
      auto start = std::chrono::steady_clock::now();
      page.sort_by_column(col);
      ours.ms.push_back(ms_since(start));
      const std::vector<std::string> by_page = page.tree.items();

      page.tree.reorder(shuffled);
      start = std::chrono::steady_clock::now();
      p.interp.call({"bench_sort", t.path(), col, mode});
      script.ms.push_back(ms_since(start));
      if (page.tree.items() != by_page) ++failures;
    }
    bench::report(("sort by " + col + " (" + mode + ")").c_str(), "page", ours, "Tcl script", script, 1.5);
  }
  if (failures) std::printf("the two sides sorted differently %d times (the run is not valid)\n", failures);
  return failures == 0 && p.dialogs.boxes == 0 ? 0 : 1;
}

// ---- search ----

// The child side: one keyword search on the page; writes its time in ms
// and the number of shown rows to `out`.
int search_child(const std::string& path, const std::string& out) {
  Program p(path);
  const auto start = std::chrono::steady_clock::now();
  p.page().filter_view(std::string(keyword));
  const double ms = ms_since(start);
  write_file(out, std::to_string(ms) + " " + std::to_string(p.page().tree.items().size()) + "\n");
  return p.dialogs.boxes == 0 ? 0 : 1;
}

// The same cells inserted by a bare wish, timed inside it.
const char* const wish_script =
    "ttk::treeview .t -columns {id name note amount date} -show headings\n"
    "pack .t\n"
    "set start [clock microseconds]\n"
    "for {set i [lindex $argv 0]} {$i >= 1} {incr i -1} {\n"
    "  .t insert {} end -values [list $i item$i \\u30e1\\u30e2$i [expr {$i * 7 % 1000}] "
    "[format 2024-%02d-%02d [expr {$i % 12 + 1}] [expr {$i % 28 + 1}]]]\n"
    "}\n"
    "puts \"[expr {([clock microseconds] - $start) / 1000.0}] [llength [.t children {}]]\"\n"
    "exit\n";

// The view's statements as the shell runs them: the column list, the
// keyword SELECT with its patterns written in, and the summary's.
std::string search_statements(db::Connection& c) {
  const std::vector<std::string> columns = pages::column_names(c, "t");
  std::string select = pages::row_query("t", columns).keyword(columns);
  const std::string pattern = db::quote_literal(std::string("%") + keyword + "%");
  for (std::size_t at = select.find('?'); at != std::string::npos; at = select.find('?', at))
    select.replace(at, 1, pattern);
  return "PRAGMA table_info(\"t\");\n" + select + ";\nPRAGMA table_info(\"t\");\n" + pages::month_counts_sql("t") +
         ";\n" + pages::count_sql("t") + ";\n";
}

int bench_search(const bench::TempDir& dir, int pairs) {
  const long rows = 1000000;
  const std::string path = dir.path() + "/search.db";
  make_table(path, rows);
  const std::string sql = dir.path() + "/search.sql", tcl = dir.path() + "/insert.tcl";
  {
    db::Connection c(path);
    write_file(sql, search_statements(c));
  }
  write_file(tcl, wish_script);
  const std::string peak = dir.path() + "/peak", out = dir.path() + "/out";

  bench::Side page, shell, wish, peers;
  bool same = true;
  for (int i = 0; i < pairs; ++i) {
    // Each side's own clock around its work; the process only for memory.
    bench::run_timed({{bench::self_path(), "search-child", path, out}, "", ""}, page, peak);
    same = same && read_result(out, page.ms.back()) == rows;
    const double shell_ms = bench::run_timed({{"sqlite3", path}, sql, ""}, shell, peak);
    bench::run_timed({{"wish", tcl, std::to_string(rows)}, "", out}, wish, peak);
    same = same && read_result(out, wish.ms.back()) == rows;
    peers.ms.push_back(shell_ms + wish.ms.back());
  }
  peers.peak_kib = wish.peak_kib;
  bench::report("keyword search over 1,000,000 rows", "page", page, "sqlite3 + wish", peers, 1.2);
  std::printf("  sqlite3 median %.1f ms, wish median %.1f ms; peak memory page/wish %.2f (goal <= 1.20: %s)\n",
              bench::median(shell.ms), bench::median(wish.ms), double(page.peak_kib) / double(wish.peak_kib),
              page.peak_kib <= 1.2 * wish.peak_kib ? "met" : "NOT met");
  if (!same) std::printf("a side did not show every row (the run is not valid)\n");
  return same ? 0 : 1;
}

// ---- rebuild ----

std::string rebuild_statements(db::Connection& c) {
  const pages::RowQuery q = pages::row_query(c, "t");
  return "PRAGMA table_info(\"t\");\n" + q.newest(100) + ";\nSELECT COUNT(*) FROM (SELECT * FROM \"t\" ORDER BY ROWID DESC LIMIT 100);\n" +
         "PRAGMA table_info(\"t\");\n" + pages::month_counts_sql("t") + ";\n" + pages::count_sql("t") + ";\n";
}

int bench_rebuild(const bench::TempDir& dir, int pairs) {
  const std::string big = dir.path() + "/big.db", small = dir.path() + "/small.db";
  make_table(big, 1000000);
  make_table(small, 10);
  const std::string sql = dir.path() + "/rebuild.sql", peak = dir.path() + "/peak";
  {
    db::Connection c(big);
    write_file(sql, rebuild_statements(c));
  }
  Program p(big);
  auto rebuild = [&](const std::string& path) {
    p.window->pathfile = path;
    const auto start = std::chrono::steady_clock::now();
    p.page().update_pathfile();
    return ms_since(start);
  };
  bench::Side page, peers, shell;
  bench::Side small_side;
  for (int i = 0; i < pairs; ++i) {
    page.ms.push_back(rebuild(big));
    const double shell_ms = bench::run_timed({{"sqlite3", big}, sql, ""}, shell, peak);
    const double small_ms = rebuild(small);
    small_side.ms.push_back(small_ms);
    peers.ms.push_back(shell_ms + small_ms);
  }
  bench::report("rebuild on 1,000,000 rows", "page", page, "sqlite3 + 10-row rebuild", peers, 1.2);
  std::printf("  sqlite3 median %.1f ms, 10-row rebuild median %.1f ms\n", bench::median(shell.ms),
              bench::median(small_side.ms));
  const bool shown = p.page().tree.items().size() == 10;
  if (!shown) std::printf("the 10-row rebuild did not show 10 rows (the run is not valid)\n");
  return shown && p.dialogs.boxes == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "search-child") return search_child(args[1], args[2]);
    const std::string which = args.empty() ? "all" : args[0];
    const int pairs = args.size() > 1 ? std::max(5, std::stoi(args[1])) : 7;
    const bench::TempDir dir("bench-records");
    int status = 0;
    if (which == "sort" || which == "all") status |= bench_sort(dir, pairs);
    if (which == "search" || which == "all") status |= bench_search(dir, pairs);
    if (which == "rebuild" || which == "all") status |= bench_rebuild(dir, pairs);
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_records: %s\n", e.what());
    return 1;
  }
}
