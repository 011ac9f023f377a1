// A database value as SQLite delivers it: NULL, a 64-bit integer, a double,
// UTF-8 text or a blob of bytes.  Shared by the SQLite layer and the pure
// text-form modules, so it depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

// A value read where it is held, without a copy: SQLite's current row
// (valid until the statement steps again) or a db::Value (valid while it
// lives).  `bytes` holds a text (UTF-8) or a blob; the number fields hold
// a number; nothing is set for NULL.
struct ValueView {
  enum class Kind { null, integer, real, text, blob };
  Kind kind = Kind::null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;
};

// The view of `v`, valid while `v` lives unchanged.
inline ValueView view_of(const Value& v) {
  ValueView out;
  if (const auto* n = std::get_if<std::int64_t>(&v)) {
    out.kind = ValueView::Kind::integer;
    out.integer = *n;
  } else if (const auto* d = std::get_if<double>(&v)) {
    out.kind = ValueView::Kind::real;
    out.real = *d;
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    out.kind = ValueView::Kind::text;
    out.bytes = *s;
  } else if (const auto* b = std::get_if<Blob>(&v)) {
    out.kind = ValueView::Kind::blob;
    out.bytes = b->bytes;
  }
  return out;
}

// The value a view shows, copied out.
inline Value to_value(const ValueView& v) {
  switch (v.kind) {
    case ValueView::Kind::integer:
      return v.integer;
    case ValueView::Kind::real:
      return v.real;
    case ValueView::Kind::text:
      return std::string(v.bytes);
    case ValueView::Kind::blob:
      return Blob{std::string(v.bytes)};
    default:
      return Null{};
  }
}

}  // namespace db
