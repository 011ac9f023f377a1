// The two classes of database failure.  Every failure the SQLite layer
// reports is a DatabaseError; the ones that come from the state of the
// database or the statement (syntax, missing table, locked or unopenable
// file, text that is not UTF-8) are the narrower OperationalError, so a
// caller can choose which of the two it answers.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

class DatabaseError : public std::runtime_error {
 public:
  // `message` becomes what(); `code` is SQLite's extended result code, or -1
  // when the failure is the layer's own and not SQLite's.
  DatabaseError(std::string message, int code);

  // The extended result code given at construction (-1 for the layer's own).
  int code() const;

 private:
  int code_;
};

class OperationalError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

}  // namespace db
