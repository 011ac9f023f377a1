/*
 * Keeps SQLite's extended result code, or -1, beside the runtime_error message.
 */
#include "db/error.h"

#include <utility>

namespace db {

DatabaseError::DatabaseError(std::string message, int code)
    : std::runtime_error(std::move(message)), code_(code) {}

int DatabaseError::code() const { return code_; }

}  // namespace db
