// The kill test: a child process runs a long change to a database (a large
// CSV import) and is killed with SIGKILL at a random moment, again and
// again.  After every kill the database must pass PRAGMA integrity_check,
// hold the table either exactly as before or exactly as a finished change
// leaves it, and the folder must hold no stray file once SQLite has rolled
// back what the kill left (at the latest with the next write).  Prints one line: how many kills it survived.
//
//   kill_test [KILLS]    (20 by default; exits 1 on any failure)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "pages/start/csv_transfer.h"
#include "text/value_forms.h"

namespace {

namespace fs = std::filesystem;

// One kind of change that is killed: how to lay out the files before it,
// and the change itself (run in the child).
struct Scenario {
  std::string name;
  std::function<void(const std::string& folder)> prepare;
  std::function<void(const std::string& folder)> change;
};

std::string db_file(const std::string& folder) { return folder + "/x.db"; }

// Everything the user can see of the database's tables, in a stable order.
std::string contents(const std::string& db_path) {
  db::Connection conn(db_path);
  std::string out;
  for (const db::Row& entry : conn.execute("SELECT name, sql FROM sqlite_master ORDER BY name").fetchall()) {
    out += text::printed_row(entry) + "\n";
    const std::string name = std::get<std::string>(entry[0]);
    for (const db::Row& row : conn.execute("SELECT * FROM \"" + name + "\" ORDER BY rowid").fetchall())
      out += text::printed_row(row) + "\n";
  }
  return out;
}

std::string integrity(const std::string& db_path) {
  db::Connection conn(db_path);
  const std::vector<db::Row> rows = conn.execute("PRAGMA integrity_check").fetchall();
  return rows.size() == 1 ? text::value_form(rows[0][0]) : "several problems";
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A table of 2000 rows, and a CSV file of 150000 rows that replaces it.
void prepare_import(const std::string& folder) {
  db::Connection conn(db_file(folder));
  conn.execute("CREATE TABLE t(id INTEGER, name TEXT, note TEXT)");
  for (int i = 0; i < 2000; ++i)
    conn.execute("INSERT INTO t VALUES (?, ?, ?)", {std::int64_t{i}, std::string("old ") + std::to_string(i), db::Null{}});
  conn.commit();
  std::ofstream csv(folder + "/in.csv", std::ios::binary);
  csv << "id,name,note\r\n";
  for (int i = 0; i < 150000; ++i) csv << i << ",名前 " << i << ",\"a note, with a comma\"\r\n";
}

void run_import(const std::string& folder) {
  db::Connection conn(db_file(folder));
  pages::import_csv(conn, "t", folder + "/in.csv", pages::ImportMode::recreate);
}

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"CSV import", prepare_import, run_import},
  };
  return all;
}

// Runs `change` in a child; kills it after `delay` unless it is negative.
// True when the kill came before the child ended.
bool run_child(const Scenario& s, const std::string& folder, std::chrono::microseconds delay) {
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      s.change(folder);
    } catch (const std::exception& e) {
      std::cerr << s.name << " failed in the child: " << e.what() << std::endl;
      _exit(3);
    }
    _exit(0);
  }
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

// Kills the scenario's change `kills` times; returns the kills survived.
int run_scenario(const Scenario& s, const std::string& root, int kills, std::mt19937& random) {
  const std::string base = root + "/base", done = root + "/done";
  fs::create_directory(base);
  s.prepare(base);
  const std::set<std::string> files = names_in(base);
  const std::string before = contents(db_file(base));
  fs::copy(base, done);
  const auto start = std::chrono::steady_clock::now();
  run_child(s, done, std::chrono::microseconds(-1));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const std::string after = contents(db_file(done));

  int survived = 0, midway = 0;
  for (int k = 0; k < kills; ++k) {
    const std::string folder = root + "/kill-" + std::to_string(k);
    fs::copy(base, folder);
    const auto delay = std::chrono::microseconds(
        static_cast<long long>(whole.count() * std::uniform_real_distribution<double>(0.0, 1.1)(random)));
    if (run_child(s, folder, delay)) ++midway;
    const std::string check = integrity(db_file(folder));
    const std::string now = contents(db_file(folder));
    // A journal that the kill cut off before its header was on disk is not
    // hot: the integrity check's connection, like every connection of the
    // program, has removed it.
    const std::set<std::string> left = names_in(folder);
    const bool ok = check == "ok" && (now == before || now == after) && left == files;
    if (ok) {
      ++survived;
    } else {
      std::cerr << s.name << ", kill " << k << " after " << delay.count() << " us: integrity " << check
                << (now == before || now == after ? "" : ", the table is half changed")
                << (left == files ? "" : ", stray files left:");
      for (const std::string& name : left)
        if (files.count(name) == 0) std::cerr << " " << name << " (" << fs::file_size(folder + "/" + name) << " bytes)";
      std::cerr << std::endl;
    }
    fs::remove_all(folder);
  }
  std::cout << s.name << ": " << survived << " of " << kills << " kills survived (" << midway
            << " during the change, which takes " << whole.count() / 1000 << " ms)" << std::endl;
  fs::remove_all(base);
  fs::remove_all(done);
  return survived;
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 20;
  char tmpl[] = "/tmp/brisa-kill-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  std::mt19937 random(std::random_device{}());
  int survived = 0, total = 0;
  for (const Scenario& s : scenarios()) {
    survived += run_scenario(s, root, kills, random);
    total += kills;
  }
  fs::remove_all(root);
  std::cout << "kills survived: " << survived << "/" << total << std::endl;
  return survived == total ? 0 : 1;
}
