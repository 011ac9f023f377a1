// The table rebuild below the column page: the statements it writes, and
// that a rebuild killed at any moment leaves the table as it was or fully
// rebuilt, never half of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "db/quote.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "pages/columns/table_rebuild.h"
#include "testing/temp_dir.h"
#include "text/value_forms.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(TableRebuild, StatementsQuoteEveryNameAndKeepNamesAndTypesOnly) {
  db::Connection c(":memory:");
  c.execute("CREATE TABLE \"a \"\"b\"(id INTEGER NOT NULL, \"x\"\"y\" VARCHAR(9) DEFAULT 1, untyped UNIQUE)");
  const std::vector<db::ColumnInfo> columns = db::table_info(c, "a \"b");
  EXPECT_EQ(pages::rebuild_statements("a \"b", pages::plan_id_key(columns)),
            (Names{"CREATE TABLE \"a \"\"b_new\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"x\"\"y\" VARCHAR(9), "
                   "\"untyped\" )",
                   "INSERT INTO \"a \"\"b_new\" (\"id\", \"x\"\"y\", \"untyped\") SELECT \"id\", \"x\"\"y\", "
                   "\"untyped\" FROM \"a \"\"b\"",
                   "DROP TABLE \"a \"\"b\"", "ALTER TABLE \"a \"\"b_new\" RENAME TO \"a \"\"b\""}));
  EXPECT_EQ(pages::plan_without_column(columns, "x\"y").copied, (Names{"\"id\"", "\"untyped\""}));
  EXPECT_TRUE(pages::has_id_column(columns));
  EXPECT_FALSE(pages::has_id_column(db::table_info(c, "nothing")));
}

TEST(TableRebuild, TheCopyFollowsTheRowidWhereTheTableHasOne) {
  db::Connection c(":memory:");
  c.execute("CREATE TABLE plain(a)");
  c.execute("CREATE TABLE shadow(rowid, b)");
  c.execute("CREATE TABLE \"all\"(rowid, OID, _rowid_)");
  c.execute("CREATE TABLE w(k PRIMARY KEY, v) WITHOUT ROWID");
  EXPECT_EQ(pages::reachable_rowid(c, "plain"), "rowid");
  EXPECT_EQ(pages::reachable_rowid(c, "shadow"), "oid");
  EXPECT_EQ(pages::reachable_rowid(c, "all"), "");
  EXPECT_EQ(pages::reachable_rowid(c, "w"), "");
  const pages::RebuildPlan plan = pages::plan_without_column(db::table_info(c, "shadow"), "b");
  EXPECT_EQ(pages::rebuild_statements("shadow", plan, "oid").at(1),
            "INSERT INTO \"shadow_new\" (\"rowid\") SELECT \"rowid\" FROM \"shadow\" ORDER BY \"shadow\".oid");
}

TEST(TableRebuild, EveryDeclaredTypeComesBackAsThatTypeAlone) {
  struct Case {
    std::string type;  // as PRAGMA table_info gives it
    bool bare;         // written without quotes
  } cases[] = {
      {"INTEGER", true},
      {"VARCHAR(20)", true},
      {"DECIMAL(10, 2)", true},
      {"INT  UNSIGNED", true},
      {"x y", true},
      {"INT(5)", true},
      {"NUMERIC( +10 , -2. )", true},
      {"INT ", false},
      {"INT (5) ", false},
      {"DECIMAL(10, 2, 3)", false},
      {"INT()", false},
      {"", true},
      {"PRIMARY KEY", false},
      {"TEXT NOT NULL", false},
      {"TEXT UNIQUE ON CONFLICT REPLACE", false},
      {"TEXT CHECK(0)", false},
      {"INT DEFAULT 5", false},
      {"TEXT COLLATE NOCASE", false},
      {"INT); DROP TABLE x; --", false},
      {"KEY", false},
      {"型", false},
      {"a\"b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    db::Connection conn(":memory:");
    conn.execute("CREATE TABLE t(v " + (c.type.empty() ? std::string() : db::quote_identifier(c.type)) + ", gone)");
    const pages::RebuildPlan plan = pages::plan_without_column(db::table_info(conn, "t"), "gone");
    EXPECT_EQ(plan.definitions, Names{"\"v\" " + (c.bare ? c.type : db::quote_identifier(c.type))});
    conn.execute(pages::rebuild_statements("t", plan).at(0));
    const std::vector<db::ColumnInfo> made = db::table_info(conn, "t_new");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].type, c.type);
    EXPECT_FALSE(made[0].notnull);
    EXPECT_TRUE(db::is_null(made[0].dflt_value));
    EXPECT_EQ(made[0].pk, 0);
    EXPECT_EQ(text::value_form(conn.execute("SELECT count(*) FROM pragma_index_list('t_new')").fetchone()->at(0)), "0");
  }
}

// What a file shows of the table t: its definition, rows and id sum, and
// whether a "t_new" table exists.
std::string table_state(const std::string& path) {
  db::Connection c(path);
  std::string out;
  for (const char* sql : {"SELECT sql FROM sqlite_master WHERE name = 't'", "SELECT count(*), sum(id) FROM t",
                          "SELECT count(*) FROM sqlite_master WHERE name = 't_new'"}) {
    for (const db::Row& row : c.execute(sql).fetchall()) out += text::printed_row(row) + "\n";
  }
  return out;
}

// The names in the folder, sorted.
Names listing(const std::string& folder) {
  Names files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  return files;
}

std::string integrity(const std::string& path) {
  db::Connection c(path);
  return text::value_form(c.execute("PRAGMA integrity_check").fetchone()->at(0));
}

// Converts t's id in the file `path`, as the id conversion does.
void convert(const std::string& path) {
  db::Connection c(path);
  pages::rebuild_table(c, "t", pages::plan_id_key(db::table_info(c, "t")));
}

TEST(TableRebuild, AKilledRebuildLeavesTheTableAsBeforeOrFullyRebuilt) {
  testing_support::TempDir dir;
  const std::string base = dir.file("base.db");
  const std::string work = dir.file("work.db");
  {
    db::Connection c(base);
    c.execute("CREATE TABLE t(id INTEGER, name TEXT NOT NULL, amount REAL)");
    db::Transaction tx(c);
    db::Statement insert = c.prepare("INSERT INTO t VALUES (?, ?, ?)");
    for (int i = 1; i <= 150000; ++i) {
      c.run(insert, {std::int64_t{i}, "名前" + std::to_string(i), i * 0.5});
    }
    tx.commit();
  }
  const std::string before = table_state(base);

  // One whole rebuild: the state after it, and how long it takes.
  fs::copy_file(base, work);
  const auto start = std::chrono::steady_clock::now();
  convert(work);
  const auto whole = std::chrono::steady_clock::now() - start;
  const std::string after = table_state(work);
  ASSERT_NE(after, before);

  // The moments are random; the seed is printed so that a failure can be replayed.
  const unsigned seed = std::random_device{}();
  std::printf("kill moments seed: %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 3 / 2);
  int unchanged = 0;
  int rebuilt = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    fs::copy_file(base, work, fs::copy_options::overwrite_existing);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        convert(work);
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // Opening the file rolls back what a killed rebuild left in its journal.
    const std::string state = table_state(work);
    EXPECT_TRUE(state == before || state == after) << state;
    if (state == before) {
      ++unchanged;
    } else {
      ++rebuilt;
    }
    EXPECT_EQ(integrity(work), "ok");
    // A kill before the journal was first synced leaves a cold journal,
    // which the program's next connection removes: nothing stays behind.
    EXPECT_EQ(listing(dir.path), (Names{"base.db", "work.db"}));
  }
  std::printf("killed rebuilds: %d left as before, %d fully rebuilt\n", unchanged, rebuilt);
  EXPECT_GT(unchanged, 0);
}

}  // namespace
