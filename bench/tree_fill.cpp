// Refilling the record tree from a query: 100,000 rows of 5 TEXT cells
// (Japanese text with braces, backslashes, blanks and some line breaks)
// through the program's own refill (pages::refill_records, the one every
// view of the record browser uses), against a bare `wish` with SQLite's
// Tcl binding that runs the same SELECT on the same file and inserts every
// row into the same kind of tree with the same item ids, the old items
// deleted at the end, as the program does.  The sides alternate (A B A B)
// after one warm-up round; both trees must then hold the same ids and the
// same cells in the same order, and the program's cells must be the
// table's texts.  Each side is timed by the wall clock and by the time its
// thread ran on a CPU.  Goal: the program's median within 1.1x of the bare
// one.
//
// A second figure, for reading only: the same bare `wish` refilling a tree
// from rows it made once before any timing, so it neither reads nor makes
// a value in the run (the comparison this bench made at first).
//
// Needs a display, wish and libsqlite3-tcl; from the project root:
//   xvfb-run -a ./build/bench/bench_tree_fill [pairs] [path of tree_fill.tcl]
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/support.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "pages/records/record_cells.h"
#include "pages/records/record_queries.h"
#include "pages/records/record_tree.h"
#include "tk/interp.h"
#include "tk/widget.h"
#include "widgets/tree_view.h"

namespace {

constexpr int kRows = 100000;

// The five texts of row i: Japanese, braces, backslashes, blanks, an empty
// cell in one row in seven and a line break in one row in ten.
std::vector<std::string> row_texts(int i) {
  const std::string n = std::to_string(i);
  return {"顧客 {" + n + "} 様", "東京都\\港区 " + n + "-" + std::to_string(i % 47),
          i % 10 == 0 ? "メモ: }{ 未完 \\{\n二行目 " + n : "メモ: }{ 未完 \\{ " + n,
          i % 7 == 0 ? std::string() : "  備考 {a b} \\n " + n,
          "2024-" + std::to_string(1 + i % 12) + "-" + std::to_string(10 + i % 18)};
}

void make_table(const std::string& path) {
  db::Connection c(path);
  c.execute("CREATE TABLE t(c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT)");
  db::Transaction tx(c);
  db::Statement insert = c.prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
  for (int i = 0; i < kRows; ++i) {
    const std::vector<std::string> texts = row_texts(i);
    c.run_texts(insert, {texts[0], texts[1], texts[2], texts[3], texts[4]});
  }
  tx.commit();
}

// One side's times: wall clock, and the time its thread ran on a CPU
// (what the kernel counts in /proc/thread-self/schedstat, read the same
// way on both sides), which a busy machine disturbs less.
struct Times {
  bench::Side wall, cpu;
};

// The nanoseconds this thread has run on a CPU.
double cpu_ns() {
  std::ifstream f("/proc/thread-self/schedstat");
  double ns = 0;
  if (!(f >> ns)) throw std::runtime_error("cannot read /proc/thread-self/schedstat");
  return ns;
}

// A `wish` running the bare side, spoken to through two pipes.
class BareWish {
 public:
  explicit BareWish(const std::vector<std::string>& argv) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = fdopen(to_child[1], "w");
    out_ = fdopen(from_child[0], "r");
  }
  ~BareWish() {
    std::fputs("exit\n", in_);
    std::fclose(in_);
    std::fclose(out_);
    waitpid(pid_, nullptr, 0);
  }
  BareWish(const BareWish&) = delete;
  BareWish& operator=(const BareWish&) = delete;

  // Sends one request and returns the line it answers.
  std::string ask(const std::string& request) {
    std::fputs((request + "\n").c_str(), in_);
    std::fflush(in_);
    char line[4096];
    if (!std::fgets(line, sizeof line, out_)) throw std::runtime_error("wish gave no answer to " + request);
    std::string s = line;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  // Sends a refill request; adds its wall and CPU time in ms to `side`
  // and throws unless the tree then holds every row.
  void timed(const std::string& request, Times& side) {
    std::istringstream answer(ask(request));
    double us = 0, cpu_ns = 0;
    long items = 0;
    if (!(answer >> us >> cpu_ns >> items)) throw std::runtime_error("wish answered " + request + " oddly");
    if (items != kRows) throw std::runtime_error("the bare tree holds " + std::to_string(items) + " items");
    side.wall.ms.push_back(us / 1000.0);
    side.cpu.ms.push_back(cpu_ns / 1e6);
  }

 private:
  pid_t pid_;
  FILE* in_;
  FILE* out_;
};

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

using Items = std::vector<std::pair<std::string, std::vector<std::string>>>;

Items program_items(const widgets::TreeView& tree) {
  Items out;
  for (const std::string& item : tree.items()) out.emplace_back(item, tree.values(item));
  return out;
}

Items bare_items(tk::Interp& interp, const std::string& dump) {
  Items out;
  for (const tk::Obj& item : interp.split(tk::Obj::text(read_file(dump)))) {
    const std::vector<tk::Obj> parts = interp.split(item);
    if (parts.size() != 2) throw std::runtime_error("the bare dump is malformed");
    std::vector<std::string> cells;
    for (const tk::Obj& cell : interp.split(parts[1])) cells.push_back(cell.str());
    out.emplace_back(parts[0].str(), std::move(cells));
  }
  return out;
}

// Throws unless `items` are the table's rows, newest first, with the ids
// of generation `generation`.
void expect_table_rows(const Items& items, unsigned long generation) {
  if (items.size() != static_cast<std::size_t>(kRows)) throw std::runtime_error("the program's tree lacks rows");
  for (int k = 0; k < kRows; ++k) {
    const int rowid = kRows - k;
    if (items[k].first != pages::item_id(generation, rowid) || items[k].second != row_texts(rowid - 1))
      throw std::runtime_error("item " + std::to_string(k) + " of the program's tree is not row " +
                               std::to_string(rowid));
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int pairs = std::max(11, argc > 1 ? std::atoi(argv[1]) : 15);
    const std::string script = argc > 2 ? argv[2] : "bench/tree_fill.tcl";
    if (!std::filesystem::exists(script)) throw std::runtime_error("no " + script + ": run from the project root");
    bench::TempDir dir("bench-tree-fill");
    const std::string file = dir.path() + "/rows.db";
    make_table(file);
    const pages::RowQuery query = pages::row_query("t", {"c1", "c2", "c3", "c4", "c5"});
    const std::string sql = query.newest(kRows);

    tk::Interp interp;
    interp.load_tk();
    BareWish wish({"wish", script, file, sql});
    tk::Widget root(&interp, ".");
    widgets::TreeView tree(root, {"-show", "headings"});
    tree.set_columns({"c1", "c2", "c3", "c4", "c5"}, {}, 150, "w");
    tree.widget().pack({"-fill", "both", "-expand", 1});
    interp.call({"wm", "geometry", ".", "900x500"});
    interp.update();

    db::Connection c(file);
    unsigned long generation = 0;
    auto program_refill = [&](Times& side) {
      const double cpu = cpu_ns();
      const auto start = std::chrono::steady_clock::now();
      db::Cursor rows = c.execute(sql);
      pages::refill_records(tree, rows, query.leading_rowid(), ++generation);
      side.wall.ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      side.cpu.ms.push_back((cpu_ns() - cpu) / 1e6);
      if (interp.call_str({"llength", tree.widget().call({"children", ""})}) != std::to_string(kRows))
        throw std::runtime_error("the program's tree does not hold every row");
      interp.update();
    };
    Times program, bare, made;
    // One warm-up round, not counted: both trees start empty.
    Times warm;
    program_refill(warm);
    wish.timed("fill " + std::to_string(generation), warm);
    wish.timed("made", warm);
    for (int i = 0; i < pairs; ++i) {
      program_refill(program);
      wish.timed("fill " + std::to_string(generation), bare);
      wish.timed("made", made);
    }

    const Items ours = program_items(tree);
    expect_table_rows(ours, generation);
    const std::string dump = dir.path() + "/dump.tcl";
    if (wish.ask("dump " + dump) != "ok") throw std::runtime_error("wish could not dump its tree");
    if (bare_items(interp, dump) != ours) throw std::runtime_error("the two trees differ");

    std::printf("tree refill from SELECT rowid, c1 .. c5 (%d rows of 5 TEXT cells), one warm-up round\n", kRows);
    bench::report("  same work, wall clock", "program", program.wall, "bare wish + sqlite3 Tcl", bare.wall, 1.1);
    bench::report("  same work, CPU time", "program", program.cpu, "bare wish + sqlite3 Tcl", bare.cpu, 1.1);
    std::printf("  for reading only, a peer that makes no values: a bare wish refilling from rows made before\n"
                "  the timing (no query, no values made or freed but the tree's own)\n");
    bench::report("    wall clock", "program", program.wall, "bare wish", made.wall, 0);
    bench::report("    CPU time", "program", program.cpu, "bare wish", made.cpu, 0);
    std::printf("  both trees hold the same %d ids and cells in order, the table's texts\n", kRows);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_tree_fill: %s\n", e.what());
    return 1;
  }
}
