// Refilling a record tree with 100,000 rows of 5 cells (Japanese text with
// braces, backslashes and blanks) through widgets::TreeView, against a
// bare `wish` that runs a plain Tcl loop inserting the same rows into the
// same kind of tree.  The two sides alternate (A B A B); each refill clears
// the tree and inserts every row.  Goal: the program's median within 1.1x
// of the bare one.  Both trees are checked to hold the rows in order.
// The bare side holds its rows as Tcl values made before any timing; the
// program makes them from its C++ texts in every refill, as a refill from
// query rows must.  A third figure, for reading the other two, runs the
// program's call path on Tcl values made before its timing too.
// Needs a display and wish, from the project root:
//   xvfb-run -a ./build/bench/bench_tree_fill [pairs] [path of tree_fill.tcl]
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tk/interp.h"
#include "tk/widget.h"
#include "widgets/tree_view.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kRows = 100000;

Rows make_rows() {
  Rows rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({n, "顧客 {" + n + "} 様", "東京都\\港区 " + n + "-" + std::to_string(i % 47),
                    "メモ: }{ 未完 \\{", "2024-" + std::to_string(1 + i % 12) + "-" + std::to_string(1 + i % 28)});
  }
  return rows;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A `wish` running the bare side, spoken to through two pipes.
class BareWish {
 public:
  BareWish(const std::string& script, const std::string& data) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      execlp("wish", "wish", script.c_str(), data.c_str(), static_cast<char*>(nullptr));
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

 private:
  pid_t pid_;
  FILE* in_;
  FILE* out_;
};

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Throws unless `items` (each item's values) are `rows` in order.
void expect_rows(const std::vector<std::vector<std::string>>& items, const Rows& rows, const char* side) {
  if (items != rows) throw std::runtime_error(std::string(side) + " tree does not hold the rows");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int pairs = std::max(11, argc > 1 ? std::atoi(argv[1]) : 15);
    const std::string script = argc > 2 ? argv[2] : "bench/tree_fill.tcl";
    if (!std::filesystem::exists(script)) throw std::runtime_error("no " + script + ": run from the project root");
    char tmpl[] = "/tmp/bench-tree-fill-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    const std::string dir = tmpl;

    const Rows rows = make_rows();
    tk::Interp interp;
    interp.load_tk();
    {
      std::vector<tk::Obj> lists;
      for (const auto& row : rows) lists.push_back(tk::Obj::list(row));
      std::ofstream(dir + "/rows.tcl", std::ios::binary) << tk::Obj::list(lists).str();
    }
    BareWish wish(script, dir + "/rows.tcl");

    tk::Widget root(&interp, ".");
    widgets::TreeView tree(root, {"-show", "headings"});
    tree.set_columns({"c1", "c2", "c3", "c4", "c5"}, {}, 150, "w");
    tree.widget().pack({"-fill", "both", "-expand", 1});
    interp.call({"wm", "geometry", ".", "900x500"});
    interp.update();

    std::vector<tk::Obj> made;
    for (const auto& row : rows) made.push_back(tk::Obj::list(row));
    const tk::Obj insert = tk::Obj::text("insert"), top = tk::Obj::text(""), end = tk::Obj::text("end"),
                  values = tk::Obj::text("-values");
    auto ms_since = [](std::chrono::steady_clock::time_point start) {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> program, bare, call_path;
    for (int i = 0; i < pairs; ++i) {
      auto start = std::chrono::steady_clock::now();
      tree.clear();
      for (const auto& row : rows) tree.append(row);
      program.push_back(ms_since(start));
      interp.update();
      bare.push_back(std::stod(wish.ask("fill")) / 1000.0);
      start = std::chrono::steady_clock::now();
      tree.clear();
      for (const tk::Obj& row : made) tree.widget().call({insert, top, end, values, row});
      call_path.push_back(ms_since(start));
      interp.update();
    }
    // The last refill is the program's own.
    tree.clear();
    for (const auto& row : rows) tree.append(row);

    std::vector<std::vector<std::string>> items;
    for (const std::string& item : tree.items()) items.push_back(tree.values(item));
    expect_rows(items, rows, "the program's");
    if (wish.ask("dump " + dir + "/dump.tcl") != "ok") throw std::runtime_error("wish could not dump its tree");
    items.clear();
    for (const tk::Obj& item : interp.split(tk::Obj::text(read_file(dir + "/dump.tcl")))) {
      std::vector<std::string> cells;
      for (const tk::Obj& cell : interp.split(item)) cells.push_back(cell.str());
      items.push_back(std::move(cells));
    }
    expect_rows(items, rows, "the bare");
    std::filesystem::remove_all(dir);

    const double a = median(program), b = median(bare);
    std::printf("tree refill, %d rows of 5 cells, %d pairs (A B A B)\n", kRows, pairs);
    std::printf("  program (TreeView): median %.1f ms  (min %.1f, max %.1f)\n", a,
                *std::min_element(program.begin(), program.end()), *std::max_element(program.begin(), program.end()));
    std::printf("  bare wish loop:     median %.1f ms  (min %.1f, max %.1f)\n", b,
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
    std::printf("  ratio %.3f (goal <= 1.1): %s\n", a / b, a / b <= 1.1 ? "met" : "NOT met");
    std::printf("  for reading: the program's call path on values made before the timing: median %.1f ms (%.3f)\n",
                median(call_path), median(call_path) / b);
    std::printf("  both trees hold the %d rows in order\n", kRows);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_tree_fill: %s\n", e.what());
    return 1;
  }
}
