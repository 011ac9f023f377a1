#include "pages/start/csv_transfer.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "csv/error.h"
#include "csv/file.h"
#include "csv/reader.h"
#include "csv/writer.h"
#include "db/error.h"
#include "db/quote.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/platform.h"
#include "text/value_forms.h"

namespace pages {
namespace {

// --- import ---

// CREATE TABLE "table" ("h1" TEXT, "h2" TEXT, ...) for the header fields.
std::string create_statement(const std::string& table, const std::vector<std::string>& header) {
  std::string sql = "CREATE TABLE " + db::quote_identifier(table) + " (";
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += db::quote_identifier(header[i]) + " TEXT";
  }
  return sql + ")";
}

// INSERT INTO "table" VALUES (?, ?, ...) with `count` parameters.
std::string insert_statement(const std::string& table, std::size_t count) {
  std::string sql = "INSERT INTO " + db::quote_identifier(table) + " VALUES (";
  for (std::size_t i = 0; i < count; ++i) sql += i > 0 ? ", ?" : "?";
  return sql + ")";
}

// Throws csv::Error unless row number `number` of the file has as many
// fields as the header.
void check_field_count(std::size_t number, std::size_t fields, std::size_t header_fields) {
  if (fields == header_fields) return;
  const std::string where = "row " + std::to_string(number);
  const std::string wanted = "the header has " + std::to_string(header_fields) + " fields";
  if (fields == 0) throw csv::Error(where + " is empty; " + wanted);
  throw csv::Error(where + " has " + std::to_string(fields) + " fields; " + wanted);
}

// Inserts every remaining row of `reader` with the prepared `insert`, which
// takes `width` parameters; the rows arrive one at a time and are bound
// where the reader holds them, without a copy.
void insert_rows(db::Connection& conn, db::Statement& insert, csv::Reader& reader, std::size_t width) {
  std::vector<std::string_view> row;
  while (reader.next(row)) {
    check_field_count(reader.rows_read(), row.size(), width);
    conn.run_texts(insert, row);
  }
}

// --- export ---

// The data of a file that takes the place of another only once it is
// complete: it is created under a fresh name beside the target, and either
// committed (synced, closed and renamed over the target) or, when the
// object goes away first, closed and removed.
class ReplacingFile {
 public:
  // Creates the temporary file; throws csv::Error when that is impossible
  // (no such folder, no permission, ...).
  explicit ReplacingFile(const std::string& target) : target_(target) {
    open_unique();
    keep_target_permissions();
  }
  ~ReplacingFile() {
    if (committed_) return;
    file_.reset();
    std::remove(path_.c_str());
  }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::FILE* stream() const { return file_.get(); }

  // Puts everything written on disk, closes the file and renames it over
  // the target.  Throws csv::Error when the data cannot be written out and
  // std::system_error when the rename fails; the temporary file is removed
  // in both cases.
  void commit() {
    if (std::fflush(file_.get()) != 0 || !platform::sync_file(file_.get())) fail_write();
    if (std::fclose(file_.release()) != 0) fail_write();
    platform::replace_file(path_, target_);
    committed_ = true;
  }

 private:
  // Opens target_ + ".tmp-" + six random letters or digits, never an
  // existing file.
  void open_unique() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = target_ + ".tmp-";
      for (int i = 0; i < 6; ++i) path_ += kChars[pick(random)];
      file_.reset(std::fopen(path_.c_str(), "wbx"));
      if (file_ || errno != EEXIST) break;
    }
    if (!file_) throw csv::Error(csv::io_failure("cannot create file", target_));
  }

  // A target that exists keeps its permission bits, as it would if it were
  // overwritten in place; a new one gets the usual ones of a new file.
  void keep_target_permissions() const {
    std::error_code ec;
    const auto status = std::filesystem::status(target_, ec);
    if (!ec && std::filesystem::is_regular_file(status))
      std::filesystem::permissions(path_, status.permissions(), ec);
  }

  [[noreturn]] void fail_write() const { throw csv::Error(csv::io_failure("cannot write file", target_)); }

  std::string target_;
  std::string path_;
  csv::FilePtr file_;
  bool committed_ = false;
};

// Reads the current row of `select` into `values` and points `fields` at
// each value's CSV field: a text as it is stored (no copy needed), anything
// else through its CSV field form, kept in `forms`.
void read_fields(const db::Statement& select, std::vector<db::Value>& values, std::vector<std::string>& forms,
                 std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = select.column(static_cast<int>(i));
    if (const auto* s = std::get_if<std::string>(&values[i])) {
      fields[i] = *s;
    } else {
      forms[i] = text::csv_field_form(values[i]);
      fields[i] = forms[i];
    }
  }
}

}  // namespace

void import_csv(db::Connection& conn, const std::string& table, const std::string& csv_path,
                ImportMode mode) {
  csv::Reader reader = csv::Reader::open(csv_path);
  std::vector<std::string> header;
  if (!reader.next(header)) throw csv::Error("");
  db::Transaction tx(conn);
  if (mode == ImportMode::recreate) {
    conn.execute("DROP TABLE IF EXISTS " + db::quote_identifier(table));
    conn.execute(create_statement(table, header));
  }
  db::Statement insert = conn.prepare(insert_statement(table, header.size()));
  insert_rows(conn, insert, reader, header.size());
  tx.commit();
}

void export_csv(db::Connection& conn, const std::string& table, const std::string& target) {
  db::Statement select = conn.prepare("SELECT * FROM " + db::quote_identifier(table));
  const auto width = static_cast<std::size_t>(select.column_count());
  ReplacingFile out(target);
  csv::Writer writer(out.stream());
  writer.write_row(select.column_names());
  std::vector<db::Value> values(width);
  std::vector<std::string> forms(width);
  std::vector<std::string_view> fields(width);
  while (select.step()) {
    read_fields(select, values, forms, fields);
    writer.write_row(fields.data(), width);
  }
  writer.flush();
  out.commit();
}

}  // namespace pages
