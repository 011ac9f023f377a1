// The table rebuild of "設定実行" (making id the auto-increment key) on a
// table of 1,000,000 rows, against the sqlite3 shell running the same
// statements in one transaction.  The goal: the program's median time at
// most 1.1 times the shell's.  Run by hand after a build:
//   ./build/bench/bench_table_rebuild [pairs] [rows]
// Needs the sqlite3 shell (apt-get install -y sqlite3).  The two sides run
// alternately (A B A B ...) on fresh copies of one file, each copy made
// before its timed run, in a folder of the benchmark's own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "pages/columns/table_rebuild.h"
#include "text/value_forms.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kTable = "売上";

// A file with the table 売上(id, name, date, amount) of `rows` rows, ids 1
// to rows, the way a table looks before its id becomes the key.
void make_table(const std::string& path, int rows) {
  db::Connection c(path);
  c.execute("CREATE TABLE 売上(id INTEGER NOT NULL, name TEXT, date TEXT, amount REAL DEFAULT 0)");
  db::Transaction tx(c);
  db::Statement insert = c.prepare("INSERT INTO 売上(id, name, date, amount) VALUES (?, ?, ?, ?)");
  char date[16];
  for (int i = 1; i <= rows; ++i) {
    std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 10 + i % 15, 1 + i % 12, 1 + i % 28);
    c.run(insert, {std::int64_t{i}, std::string("顧客") + std::to_string(i), std::string(date), i * 1.25});
  }
  tx.commit();
}

// The program's side: what id_edit runs on its first connection.
double program_ms(const std::string& path) {
  const auto start = Clock::now();
  db::Connection c(path);
  const pages::RebuildPlan plan = pages::plan_id_key(db::table_info(c, kTable));
  pages::rebuild_table(c, kTable, plan);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The shell's side: `sqlite3 path < script`, timed from start to exit.
double shell_ms(const std::string& path, const std::string& script) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, script.c_str(), O_RDONLY, 0);
  std::vector<std::string> words = {"sqlite3", "-bail", path};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start the sqlite3 shell");
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the sqlite3 shell failed");
  return ms;
}

// What a rebuilt file holds, to check that both sides did the same work:
// the table's definition, its row count, id sum and counter.
std::string outcome(const std::string& path) {
  db::Connection c(path);
  std::string out;
  for (const char* sql : {"SELECT sql FROM sqlite_master WHERE name = '売上'", "SELECT count(*), sum(id) FROM 売上",
                          "SELECT seq FROM sqlite_sequence WHERE name = '売上'",
                          "SELECT count(*) FROM sqlite_master WHERE name = '売上_new'"}) {
    for (const db::Row& row : c.execute(sql).fetchall()) out += text::printed_row(row) + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int pairs = std::max(5, argc > 1 ? std::atoi(argv[1]) : 7);
    const int rows = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const bench::TempDir folder("brisa-bench-rebuild");
    const std::string& dir = folder.path();
    const std::string base = dir + "/base.db";
    const std::string work = dir + "/work.db";
    make_table(base, rows);

    // The shell runs the very statements the program builds.
    {
      db::Connection c(base);
      std::ofstream script(dir + "/rebuild.sql");
      script << "BEGIN IMMEDIATE;\n";
      for (const std::string& s : pages::rebuild_statements(kTable, pages::plan_id_key(db::table_info(c, kTable)),
                                                             pages::reachable_rowid(c, kTable))) {
        script << s << ";\n";
      }
      script << "COMMIT;\n";
    }

    // The copy stays in the page cache, alike for both sides.
    auto fresh_copy = [&] { fs::copy_file(base, work, fs::copy_options::overwrite_existing); };
    std::vector<double> program, shell;
    std::string expected;
    for (int i = 0; i < pairs + 1; ++i) {  // the first pair warms up and is not counted
      fresh_copy();
      const double a = program_ms(work);
      const std::string got_a = outcome(work);
      fresh_copy();
      const double b = shell_ms(work, dir + "/rebuild.sql");
      const std::string got_b = outcome(work);
      if (expected.empty()) expected = got_a;
      if (got_a != expected || got_b != expected) {
        throw std::runtime_error("the two sides did not do the same work:\n" + got_a + "---\n" + got_b);
      }
      if (i == 0) continue;
      program.push_back(a);
      shell.push_back(b);
      std::printf("pair %d: program %.1f ms, shell %.1f ms\n", i, a, b);
    }
    const double ratio = bench::median(program) / bench::median(shell);
    std::printf("rows: %d, pairs: %d\n", rows, pairs);
    std::printf("program: median %.1f ms\nsqlite3 shell: median %.1f ms\n", bench::median(program), bench::median(shell));
    std::printf("ratio (median, program/shell): %.3f   goal: at most 1.1 -> %s\n", ratio,
                ratio <= 1.1 ? "met" : "NOT met");
    std::printf("outcome of both sides:\n%s", expected.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_table_rebuild: %s\n", e.what());
    return 1;
  }
}
