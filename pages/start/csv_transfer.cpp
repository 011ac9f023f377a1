#include "pages/start/csv_transfer.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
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
// complete.  The target is the file that `target` names once symbolic links
// are followed; an existing one must be a regular file that the user may
// write.  Where the target's folder is writable and the target has no other
// names, the data is staged in that folder without a name and renamed over
// the target at the end (nothing is left behind if the process dies);
// otherwise it is staged in the temporary folder and copied into the target
// at the end, which keeps the target's owner, permissions and links.  When
// the object goes away before commit(), the target is untouched.
class ReplacingFile {
 public:
  // Checks the target and creates the staged file.  Throws std::system_error
  // for a target that may not be written, csv::Error when no file can be
  // created (no such folder, no permission, ...).
  explicit ReplacingFile(const std::string& target)
      : shown_(target), target_(platform::follow_links(target)), folder_(platform::folder_of(target_)) {
    // The system would read the name only up to the NUL: another file.
    if (platform::holds_nul(shown_)) {
      errno = EINVAL;
      throw csv::Error(csv::io_failure("cannot create file", shown_));
    }
    if (platform::path_exists(target_)) existing_ = platform::open_existing_for_writing(target_, kCannotWrite, info_);
    const bool folder_writable = platform::folder_writable(folder_);
    if (folder_writable) platform::remove_stale_staged_files(folder_);
    // A new file can only be made in its folder; an existing one is
    // replaced there only when that changes nothing but its data.
    in_place_ = !existing_.is_open() || (folder_writable && info_.links <= 1);
    try {
      staged_.emplace(in_place_ ? platform::StagedFile::in_folder(folder_) : platform::StagedFile::elsewhere());
    } catch (const std::system_error& e) {
      errno = e.code().value();
      throw csv::Error(csv::io_failure("cannot create file", shown_));
    }
  }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::FILE* stream() const { return staged_->stream(); }
  // The name for messages: the one the user chose.
  const std::string& name() const { return shown_; }

  // Puts everything written on disk and puts it in the target's place.
  // Throws csv::Error when the data cannot be written out and
  // std::system_error when it cannot take the target's place; the target
  // is then as it was.
  void commit() {
    if (!staged_->sync()) throw csv::Error(csv::io_failure(kCannotWrite, shown_));
    // A file renamed over the target that could not keep its owner or group
    // would change who may read it: copy into the target instead.
    if (in_place_ && existing_.is_open() && !staged_->take_over(info_)) in_place_ = false;
    if (in_place_) {
      staged_->put_in_place(target_);
    } else {
      staged_->copy_over(existing_, shown_);
    }
  }

 private:
  static constexpr const char* kCannotWrite = "cannot write file";

  std::string shown_;
  std::string target_;
  std::string folder_;
  platform::OpenFile existing_;
  platform::FileInfo info_;
  bool in_place_ = true;
  std::optional<platform::StagedFile> staged_;
};

// Points `fields` at the CSV field texts of the current row of `select`: a
// text where SQLite holds it (no copy), NULL as an empty field, anything
// else through its CSV field form, kept in `forms`.  The views stay valid
// until the statement moves on.
void read_fields(const db::Statement& select, std::vector<std::string>& forms, std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const db::ValueView d = select.column_view(static_cast<int>(i));
    switch (d.kind) {
      case db::ValueView::Kind::text:
        fields[i] = d.bytes;
        continue;
      case db::ValueView::Kind::null:
        fields[i] = std::string_view();
        continue;
      default:
        forms[i] = text::csv_field_form(db::to_value(d));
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
  csv::Writer writer(out.stream(), out.name());
  writer.write_row(select.column_names());
  std::vector<std::string> forms(width);
  std::vector<std::string_view> fields(width);
  while (select.step()) {
    read_fields(select, forms, fields);
    writer.write_row(fields.data(), width);
  }
  writer.flush();
  out.commit();
}

}  // namespace pages
