#include "db/statement.h"

#include <utility>

#include "db/error.h"
#include "db/sql_scan.h"
#include "db/throw_error.h"
#include "text/utf8.h"

namespace db {
namespace {

// Binds `v` to parameter `i` of `st`; returns SQLite's result code.
int bind_value(sqlite3_stmt* st, int i, const Value& v) {
  if (const auto* n = std::get_if<std::int64_t>(&v)) return sqlite3_bind_int64(st, i, *n);
  if (const auto* d = std::get_if<double>(&v)) return sqlite3_bind_double(st, i, *d);
  if (const auto* s = std::get_if<std::string>(&v)) {
    return sqlite3_bind_text64(st, i, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (const auto* b = std::get_if<Blob>(&v)) {
    // data() is never null, so an empty blob stays a blob and not NULL.
    return sqlite3_bind_blob64(st, i, b->bytes.data(), b->bytes.size(), SQLITE_TRANSIENT);
  }
  return sqlite3_bind_null(st, i);
}

// The bytes of `v` as text or blob, where SQLite holds them.
std::string_view value_bytes(sqlite3_value* v, bool as_text) {
  // The pointer first, then the size: asking for the text may convert it.
  const void* p = as_text ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
  const int n = sqlite3_value_bytes(v);
  return p == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(p), n);
}

}  // namespace

Statement::Statement(sqlite3_stmt* handle) : stmt_(handle), dml_(false) {
  const char* sql = handle == nullptr ? nullptr : sqlite3_sql(handle);
  dml_ = sql != nullptr && starts_with_dml_keyword(sql);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), dml_(std::exchange(other.dml_, false)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    dml_ = std::exchange(other.dml_, false);
  }
  return *this;
}

void Statement::bind(int index1, const Value& v) {
  const int rc = bind_value(stmt_, index1, v);
  if (rc != SQLITE_OK) throw_error(connection(), rc);
}

void Statement::check_parameter_count(std::size_t count) const {
  const int wanted = sqlite3_bind_parameter_count(stmt_);
  if (static_cast<std::size_t>(wanted) != count) {
    throw DatabaseError("Incorrect number of bindings supplied. The current statement uses " +
                            std::to_string(wanted) + ", and there are " + std::to_string(count) + " supplied.",
                        -1);
  }
}

void Statement::bind_all(const std::vector<Value>& values) {
  check_parameter_count(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i) + 1, values[i]);
}

void Statement::bind_texts_in_place(const std::vector<std::string_view>& texts) {
  check_parameter_count(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const char* data = texts[i].data() != nullptr ? texts[i].data() : "";
    const int rc =
        sqlite3_bind_text64(stmt_, static_cast<int>(i) + 1, data, texts[i].size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) throw_error(connection(), rc);
  }
}

void Statement::reset() {
  if (stmt_ == nullptr) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void Statement::rewind() {
  if (stmt_ != nullptr) sqlite3_reset(stmt_);
}

bool Statement::step() {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw_error(connection(), rc);
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

std::string Statement::column_name(int i) const {
  const char* name = sqlite3_column_name(stmt_, i);
  return name == nullptr ? std::string() : std::string(name);
}

std::vector<std::string> Statement::column_names() const {
  std::vector<std::string> names;
  for (int i = 0; i < column_count(); ++i) names.push_back(column_name(i));
  return names;
}

Value Statement::column(int i) const { return to_value(column_view(i)); }

ValueView Statement::column_view(int i) const {
  // One look-up of the column, then reads of the value it gives, which
  // stays SQLite's until the statement moves on: fewer calls than asking
  // the statement for the type, the text and the size in turn.
  sqlite3_value* value = sqlite3_column_value(stmt_, i);
  ValueView v;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      v.kind = ValueView::Kind::integer;
      v.integer = static_cast<std::int64_t>(sqlite3_value_int64(value));
      break;
    case SQLITE_FLOAT:
      v.kind = ValueView::Kind::real;
      v.real = sqlite3_value_double(value);
      break;
    case SQLITE_BLOB:
      v.kind = ValueView::Kind::blob;
      v.bytes = value_bytes(value, false);
      break;
    case SQLITE_TEXT:
      v.kind = ValueView::Kind::text;
      v.bytes = value_bytes(value, true);
      // A text is never null; SQLite gives null only when it ran out of
      // memory making its UTF-8 form.
      if (v.bytes.data() == nullptr) throw_error(connection(), SQLITE_NOMEM);
      if (!text::is_valid_utf8(v.bytes)) {
        throw OperationalError("Could not decode to UTF-8 column '" + column_name(i) +
                                   "' with text '" + text::replace_invalid_utf8(v.bytes) + "'",
                               -1);
      }
      break;
    default:
      break;
  }
  return v;
}

Row Statement::row() const {
  Row values;
  const int n = column_count();
  values.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) values.push_back(column(i));
  return values;
}

sqlite3* Statement::connection() const { return sqlite3_db_handle(stmt_); }

}  // namespace db
