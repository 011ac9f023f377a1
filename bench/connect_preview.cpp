// Connecting a database file through "接続" (the dialog answered by a
// script), with the table preview and the new-record form it builds, on a
// table of 1,000 rows against the same table with 1,000,000 rows.  Both
// should take about as long: the goal is a ratio within 1.2.  Then the same
// connect on tables whose newest row holds one value of 4 MB and of 16 MB
// (one line, three bytes a character): the goal is under 3 s each.
// Needs a display:  xvfb-run -a ./bench_connect_preview [repetitions]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/myadmin.h"
#include "bench/counting_dialogs.h"
#include "bench/support.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "pages/start/start_page.h"
#include "tk/interp.h"

namespace {

// A new file with the one table 売上(id, name, date, amount) of `rows` rows.
void make_table(const std::string& path, int rows) {
  db::Connection c(path);
  c.execute("CREATE TABLE 売上(id INTEGER PRIMARY KEY, name TEXT, date TEXT, amount REAL)");
  db::CommitOrRollback tx(c);
  db::Statement insert = c.prepare("INSERT INTO 売上(name, date, amount) VALUES (?, ?, ?)");
  char date[16];
  for (int i = 1; i <= rows; ++i) {
    std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 10 + i % 15, 1 + i % 12, 1 + i % 28);
    c.run(insert, {std::string("顧客") + std::to_string(i), std::string(date), i * 1.25});
  }
  tx.commit();
}

// A new file with the one table メモ(id, name, note) of five rows, the
// newest holding a note of about `bytes` bytes on one line.
void make_huge_table(const std::string& path, std::size_t bytes) {
  db::Connection c(path);
  c.execute("CREATE TABLE メモ(id INTEGER PRIMARY KEY, name TEXT, note TEXT)");
  db::CommitOrRollback tx(c);
  for (int i = 1; i <= 4; ++i) c.execute("INSERT INTO メモ(name, note) VALUES (?, 'short')", {std::to_string(i)});
  std::string note;
  note.reserve(bytes);
  while (note.size() + 3 <= bytes) note += "長";
  c.execute("INSERT INTO メモ(name, note) VALUES ('huge', ?)", {note});
  tx.commit();
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int reps = argc > 1 ? std::atoi(argv[1]) : 200;
    const bench::TempDir dir("bench-connect-preview");
    const std::string small = dir.path() + "/small.db";
    const std::string large = dir.path() + "/large.db";
    make_table(small, 1000);
    make_table(large, 1000000);

    tk::Interp interp;
    interp.load_tk();
    app::configure_toolkit_fonts(interp);
    bench::CountingDialogs dialogs;
    app::Myadmin window(interp, dialogs, app::program_pages());
    interp.call({"wm", "geometry", ".", "1280x730+100+85"});
    interp.update();
    auto& page = static_cast<pages::StartPage&>(*window.frames.at("StartPage"));

    // One connect with everything it draws, in milliseconds.
    auto connect_ms = [&](const std::string& path) {
      dialogs.open_answer = path;
      const auto start = std::chrono::steady_clock::now();
      page.btn_open_file();
      interp.update();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    connect_ms(small);  // warm-up: fonts, first widgets, file caches
    connect_ms(large);

    std::vector<double> t_small, t_large;
    for (int i = 0; i < reps; ++i) {
      // Alternating, so that drift over the run weighs on both sizes alike.
      t_small.push_back(connect_ms(small));
      t_large.push_back(connect_ms(large));
    }
    std::printf("repetitions: %d each\n", reps);
    std::printf("1,000 rows:     median %.3f ms, mean %.3f ms\n", bench::median(t_small), mean(t_small));
    std::printf("1,000,000 rows: median %.3f ms, mean %.3f ms\n", bench::median(t_large), mean(t_large));
    std::printf("ratio (median, large/small): %.3f   goal: within 1.2\n", bench::median(t_large) / bench::median(t_small));

    // Huge values: few runs, each takes long.
    const int huge_reps = 5;
    std::vector<double> t_4, t_16;
    const std::string mb4 = dir.path() + "/huge4.db", mb16 = dir.path() + "/huge16.db";
    make_huge_table(mb4, 4u << 20);
    make_huge_table(mb16, 16u << 20);
    for (int i = 0; i < huge_reps; ++i) {
      t_4.push_back(connect_ms(mb4));
      t_16.push_back(connect_ms(mb16));
    }
    std::printf("newest row holding 4 MB:  median %.1f ms of %d (goal: under 3000 ms)\n", bench::median(t_4), huge_reps);
    std::printf("newest row holding 16 MB: median %.1f ms of %d (goal: under 3000 ms)\n", bench::median(t_16), huge_reps);
    if (dialogs.boxes != 0) std::printf("boxes shown: %d (the run is not valid)\n", dialogs.boxes);
    return dialogs.boxes == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_connect_preview: %s\n", e.what());
    return 1;
  }
}
