// A database value as SQLite delivers it: NULL, a 64-bit integer, a double,
// UTF-8 text or a blob of bytes.  Shared by the SQLite layer and the pure
// text-form modules, so it depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace db {

struct Null {
  bool operator==(const Null&) const { return true; }
};

// Raw bytes, kept apart from text so that the two never mix by accident.
struct Blob {
  std::string bytes;
  bool operator==(const Blob& o) const { return bytes == o.bytes; }
};

using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;
using Row = std::vector<Value>;

inline bool is_null(const Value& v) { return std::holds_alternative<Null>(v); }

}  // namespace db
