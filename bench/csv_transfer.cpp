// CSV import and export against the sqlite3 shell doing the same work, on
// two inputs (long Japanese fields, short ASCII rows; see csv_inputs.h).
// Every operation runs as its own process, timed from outside with its peak
// memory, the two sides alternating (A B A B ...); both sides' results are
// checked against each other.  The export is compared twice: with the
// shell's output left in the page cache, and put on disk with fsync as the
// program does with its own.
//
//   ./build/bench/bench_csv_transfer [rows] [pairs]    the whole comparison
//   bench_csv_transfer generate long|short FILE ROWS   one of the inputs
//   bench_csv_transfer import DB TABLE CSV             load CSV into a new TABLE
//   bench_csv_transfer export DB TABLE OUT             write TABLE to OUT
//
// rows defaults to 1,000,000, pairs to 11 (the least taken).  Needs the
// sqlite3 shell (apt-get install sqlite3).  Goals: import at most 0.9 of the
// shell's time on the short rows and at most 0.88 on the long ones, export
// at most 0.9, peak memory under 64 MiB.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/csv_inputs.h"
#include "bench/support.h"
#include "csv/reader.h"
#include "db/connection.h"
#include "db/quote.h"
#include "pages/start/csv_transfer.h"

namespace {

constexpr long kMemoryGoalKib = 64 * 1024;

// One input of the comparison and the import goal that holds for it.
struct Input {
  const char* name;
  void (*write)(const std::string&, std::size_t);
  double import_goal;
};

void remove_file(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::filesystem::remove(path + "-journal", ec);
}

// True when the two CSV files hold the same records, however quoted.
bool same_records(const std::string& a, const std::string& b) {
  csv::Reader x = csv::Reader::open(a);
  csv::Reader y = csv::Reader::open(b);
  std::vector<std::string> rx, ry;
  for (;;) {
    const bool more_x = x.next(rx);
    const bool more_y = y.next(ry);
    if (more_x != more_y) return false;
    if (!more_x) return true;
    if (rx != ry) return false;
  }
}

// True when table t holds the same rows, row ids and values of the same
// types in both database files, and `rows` of them.
bool same_tables(const std::string& a, const std::string& b, std::size_t rows) {
  db::Connection c(a);
  c.execute("ATTACH ? AS other", {b});
  auto count = [&](const char* sql) { return std::get<std::int64_t>(c.execute(sql).fetchone().value().at(0)); };
  return count("SELECT count(*) FROM main.t") == static_cast<std::int64_t>(rows) &&
         count("SELECT count(*) FROM other.t") == static_cast<std::int64_t>(rows) &&
         count("SELECT count(*) FROM (SELECT rowid, * FROM main.t EXCEPT SELECT rowid, * FROM other.t)") == 0;
}

// The shell's script: table t with the header's columns as TEXT, then the
// file's records after its header row.
std::string write_shell_import(const std::string& dir, const std::string& csv_path) {
  std::vector<std::string> header;
  csv::Reader reader = csv::Reader::open(csv_path);
  reader.next(header);
  std::string sql = "CREATE TABLE t(";
  for (std::size_t i = 0; i < header.size(); ++i) sql += (i > 0 ? ", " : "") + db::quote_identifier(header[i]) + " TEXT";
  sql += ");\n.import --csv --skip 1 " + csv_path + " t\n";
  const std::string path = dir + "/import.sql";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  std::fputs(sql.c_str(), f);
  std::fclose(f);
  return path;
}

void print_memory(const char* what, const bench::Side& ours) {
  std::printf("%s peak memory %.1f MiB (goal < 64 MiB: %s)\n", what, ours.peak_kib / 1024.0,
              ours.peak_kib < kMemoryGoalKib ? "met" : "NOT met");
}

// Both imports of `csv_path`, alternating; leaves the last import of each
// side in dir/ours.db and dir/shell.db.
void compare_import(const Input& input, const std::string& dir, const std::string& csv_path, std::size_t rows,
                    int pairs) {
  const std::string ours_db = dir + "/ours.db", shell_db = dir + "/shell.db";
  const std::string script = write_shell_import(dir, csv_path);
  const std::string peak = dir + "/peak";
  bench::Side ours, shell;
  for (int i = 0; i < pairs; ++i) {
    remove_file(ours_db);
    bench::run_timed({{bench::self_path(), "import", ours_db, "t", csv_path}, "", ""}, ours, peak);
    remove_file(shell_db);
    bench::run_timed({{"sqlite3", shell_db}, script, ""}, shell, peak);
  }
  const std::string what = std::string("import, ") + input.name;
  bench::report(what.c_str(), "program", ours, "sqlite3 shell", shell, input.import_goal);
  print_memory("  import", ours);
  std::printf("  imported tables: %s\n",
              same_tables(ours_db, shell_db, rows) ? "the same rows on both sides" : "DIFFER (the run is not valid)");
}

// Exports of dir/ours.db by both sides, the shell's once left in the page
// cache and once synced to disk.
void compare_export(const Input& input, const std::string& dir, const std::string& csv_path, int pairs) {
  const std::string db = dir + "/ours.db";
  const std::string ours_out = dir + "/ours-out.csv", shell_out = dir + "/shell-out.csv";
  const std::string peak = dir + "/peak";
  const std::vector<std::string> shell_argv = {"sqlite3", "-csv", "-header", db, "SELECT * FROM t"};
  bench::Side ours, shell, shell_synced;
  for (int i = 0; i < pairs; ++i) {
    remove_file(ours_out);
    bench::run_timed({{bench::self_path(), "export", db, "t", ours_out}, "", ""}, ours, peak);
    remove_file(shell_out);
    bench::run_timed({shell_argv, "", shell_out}, shell, peak);
    remove_file(shell_out);
    bench::run_timed({shell_argv, "", shell_out}, shell_synced, peak, true);
  }
  std::string what = std::string("export, ") + input.name + ", shell not synced";
  bench::report(what.c_str(), "program", ours, "sqlite3 shell", shell, 0.9);
  what = std::string("export, ") + input.name + ", shell synced too";
  bench::report(what.c_str(), "program", ours, "sqlite3 shell", shell_synced, 0.9);
  print_memory("  export", ours);
  std::printf("  exported files: program's %s the input byte for byte; its records and the shell's %s\n",
              std::system(("cmp -s '" + csv_path + "' '" + ours_out + "'").c_str()) == 0 ? "is" : "is NOT",
              same_records(ours_out, shell_out) ? "are the same" : "DIFFER (the run is not valid)");
}

int run_all(std::size_t rows, int pairs) {
  const Input inputs[] = {{"long Japanese fields", bench::write_long_rows, 0.88},
                          {"short rows", bench::write_short_rows, 0.9}};
  bench::TempDir dir("bench-csv");
  for (const Input& input : inputs) {
    const std::string csv_path = dir.path() + "/in.csv";
    input.write(csv_path, rows);
    const auto bytes = std::filesystem::file_size(csv_path);
    std::printf("input %s: %zu rows of 5 columns, %ju bytes (%.1f a row)\n", input.name, rows,
                static_cast<std::uintmax_t>(bytes), static_cast<double>(bytes) / static_cast<double>(rows));
    std::fflush(stdout);
    compare_import(input, dir.path(), csv_path, rows, pairs);
    compare_export(input, dir.path(), csv_path, pairs);
    std::fflush(stdout);
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: bench_csv_transfer [ROWS] [PAIRS]\n"
               "       bench_csv_transfer generate long|short FILE ROWS\n"
               "       bench_csv_transfer import DB TABLE CSV\n"
               "       bench_csv_transfer export DB TABLE OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() <= 2 && (args.empty() || std::isdigit(static_cast<unsigned char>(args[0][0])))) {
      const std::size_t rows = args.empty() ? 1000000 : std::stoul(args[0]);
      const int pairs = args.size() < 2 ? 11 : std::max(11, std::stoi(args[1]));
      return run_all(rows, pairs);
    }
    if (args[0] == "generate" && args.size() == 4 && (args[1] == "long" || args[1] == "short")) {
      (args[1] == "long" ? bench::write_long_rows : bench::write_short_rows)(args[2], std::stoul(args[3]));
    } else if (args[0] == "import" && args.size() == 4) {
      db::Connection conn(args[1]);
      pages::import_csv(conn, args[2], args[3], pages::ImportMode::recreate);
    } else if (args[0] == "export" && args.size() == 4) {
      db::Connection conn(args[1]);
      pages::export_csv(conn, args[2], args[3]);
    } else {
      return usage();
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_csv_transfer %s: %s\n", args.empty() ? "" : args[0].c_str(), e.what());
    return 1;
  }
}
