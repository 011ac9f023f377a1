#include "pages/columns/table_rebuild.h"

#include <string_view>

#include "db/error.h"
#include "db/quote.h"
#include "db/transaction.h"

namespace pages {

namespace {

const char* const kIdColumn = "id";

// The parts joined with ", ".
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Reads a plain type name from left to right; each step consumes what it
// names and says whether it was there.
class TypeScanner {
 public:
  explicit TypeScanner(std::string_view s) : s_(s) {}

  bool at_end() const { return pos_ == s_.size(); }
  void spaces() {
    while (at(' ')) ++pos_;
  }
  bool consume(char c) {
    if (!at(c)) return false;
    ++pos_;
    return true;
  }
  // A word [A-Za-z_][A-Za-z0-9_]*, into `word`.
  bool word(std::string_view& word) {
    const std::size_t from = pos_;
    if (pos_ < s_.size() && is_word_start(s_[pos_])) {
      ++pos_;
      while (pos_ < s_.size() && (is_word_start(s_[pos_]) || is_digit(s_[pos_]))) ++pos_;
    }
    word = s_.substr(from, pos_ - from);
    return !word.empty();
  }
  // A number [+-]?[0-9]+(.[0-9]*)?.
  bool number() {
    if (at('+') || at('-')) ++pos_;
    if (!digits()) return false;
    if (consume('.')) digits();
    return true;
  }

 private:
  bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool digits() {
    const std::size_t from = pos_;
    while (pos_ < s_.size() && is_digit(s_[pos_])) ++pos_;
    return pos_ > from;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// True when `type`, written bare, reads back as exactly that declared type
// and nothing more: ASCII words apart by spaces, none of which is an SQL
// keyword (PRIMARY, NOT, UNIQUE, DEFAULT and the like would start a
// constraint), then optionally one or two numbers in parentheses.
bool is_plain_type(std::string_view type) {
  TypeScanner scan(type);
  std::string_view word;
  if (!scan.word(word) || db::is_keyword(word)) return false;
  for (;;) {
    if (scan.at_end()) return true;
    scan.spaces();  // trailing spaces are no part of a plain name
    if (!scan.word(word)) break;
    if (db::is_keyword(word)) return false;
  }
  if (!scan.consume('(')) return false;
  scan.spaces();
  if (!scan.number()) return false;
  scan.spaces();
  if (scan.consume(',')) {
    scan.spaces();
    if (!scan.number()) return false;
    scan.spaces();
  }
  return scan.consume(')') && scan.at_end();
}

// The declared type as the new table's definition writes it: bare when it
// is a plain type name, otherwise as a quoted identifier, which SQLite
// takes as that same type.  A table read from a file may declare any text
// as a type ("TEXT UNIQUE ON CONFLICT REPLACE" in quotes), and written bare
// such a type would become constraints that change the copied rows.
std::string type_sql(const std::string& type) {
  return type.empty() || is_plain_type(type) ? type : db::quote_identifier(type);
}

// Adds `column` with its name and declared type only.
void add_plain(RebuildPlan& plan, const db::ColumnInfo& column) {
  plan.definitions.push_back(db::quote_identifier(column.name) + " " + type_sql(column.type));
  plan.copied.push_back(db::quote_identifier(column.name));
}

}  // namespace

RebuildPlan plan_without_column(const std::vector<db::ColumnInfo>& columns, const std::string& dropped) {
  RebuildPlan plan;
  for (const db::ColumnInfo& column : columns) {
    if (column.name != dropped) add_plain(plan, column);
  }
  return plan;
}

RebuildPlan plan_id_key(const std::vector<db::ColumnInfo>& columns) {
  RebuildPlan plan;
  for (const db::ColumnInfo& column : columns) {
    add_plain(plan, column);
    if (column.name == kIdColumn) {
      plan.definitions.back() = db::quote_identifier(kIdColumn) + " INTEGER PRIMARY KEY AUTOINCREMENT";
    }
  }
  return plan;
}

bool has_id_column(const std::vector<db::ColumnInfo>& columns) {
  for (const db::ColumnInfo& column : columns) {
    if (column.name == kIdColumn) return true;
  }
  return false;
}

std::vector<std::string> rebuild_statements(std::string_view table, const RebuildPlan& plan,
                                            const std::string& rowid) {
  const std::string old_name = db::quote_identifier(table);
  const std::string new_name = db::quote_identifier(std::string(table) + "_new");
  const std::string copied = joined(plan.copied);
  // Without the ORDER BY, an index that covers the copied columns may
  // deliver the rows in its own order, and the new ROWIDs (and the ids the
  // key hands out to NULLs) would follow that order instead of the rows' age.
  const std::string order = rowid.empty() ? "" : " ORDER BY " + old_name + "." + rowid;
  return {
      "CREATE TABLE " + new_name + " (" + joined(plan.definitions) + ")",
      "INSERT INTO " + new_name + " (" + copied + ") SELECT " + copied + " FROM " + old_name + order,
      "DROP TABLE " + old_name,
      "ALTER TABLE " + new_name + " RENAME TO " + old_name,
  };
}

std::string reachable_rowid(db::Connection& c, std::string_view table) {
  std::vector<std::string> names;
  for (const db::ColumnInfo& column : db::table_info(c, table)) names.push_back(column.name);
  const std::string rowid = db::rowid_name(names);
  if (rowid.empty()) return rowid;
  // A table WITHOUT ROWID refuses the name; nothing is read either way.
  const std::string t = db::quote_identifier(table);
  try {
    c.execute("SELECT " + t + "." + rowid + " FROM " + t + " LIMIT 0");
  } catch (const db::DatabaseError&) {
    return "";
  }
  return rowid;
}

void rebuild_table(db::Connection& c, std::string_view table, const RebuildPlan& plan) {
  db::Transaction tx(c, db::Transaction::Mode::immediate);
  for (const std::string& statement : rebuild_statements(table, plan, reachable_rowid(c, table))) c.execute(statement);
  tx.commit();
}

}  // namespace pages
