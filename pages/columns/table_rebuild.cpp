#include "pages/columns/table_rebuild.h"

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

// Adds `column` with its name and declared type only.
void add_plain(RebuildPlan& plan, const db::ColumnInfo& column) {
  plan.definitions.push_back(db::quote_identifier(column.name) + " " + column.type);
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

std::vector<std::string> rebuild_statements(std::string_view table, const RebuildPlan& plan) {
  const std::string old_name = db::quote_identifier(table);
  const std::string new_name = db::quote_identifier(std::string(table) + "_new");
  const std::string copied = joined(plan.copied);
  return {
      "CREATE TABLE " + new_name + " (" + joined(plan.definitions) + ")",
      "INSERT INTO " + new_name + " (" + copied + ") SELECT " + copied + " FROM " + old_name,
      "DROP TABLE " + old_name,
      "ALTER TABLE " + new_name + " RENAME TO " + old_name,
  };
}

void rebuild_table(db::Connection& c, std::string_view table, const RebuildPlan& plan) {
  db::Transaction tx(c, db::Transaction::Mode::immediate);
  for (const std::string& statement : rebuild_statements(table, plan)) c.execute(statement);
  tx.commit();
}

}  // namespace pages
