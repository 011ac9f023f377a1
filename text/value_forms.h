// The texts that the program shows or writes for database values: in labels,
// entry fields, printed rows, record tree cells and CSV exports.
#pragma once

#include <cstdint>
#include <string>

#include "db/value.h"

namespace text {

// Decimal digits with "-" in front of a negative number.
std::string integer_form(std::int64_t v);

// The shortest digits that read back as `v`; positional with a point and at
// least one fraction digit when the power of ten of the first significant
// digit is from -4 to 15 (0.0001, 2.5, 1000000000000000.0), otherwise
// mantissa, "e", sign and at least two exponent digits (1e-05, 1.5e+16).
// Non-finite values are inf, -inf and nan.
std::string real_form(double v);

// The quoted, escaped form of a value in a printed row: None, the number
// forms, 'text' and b'bytes' with non-printable characters escaped.
std::string literal_form(const db::Value& v);

// The form used in entry fields: None, the number forms, the text as stored,
// a blob in its literal form.
std::string value_form(const db::Value& v);

// "(" + literal forms joined by ", " + ")", with a trailing comma when the
// row holds exactly one value: (5,).
std::string printed_row(const db::Row& row);

// The text of a record tree cell: None, the number forms, the text as
// stored, a blob's bytes read as Latin-1 characters (encoded as UTF-8).
std::string cell_form(const db::Value& v);

// The field text of a CSV export before quoting: empty for NULL, the number
// forms, the text as stored, a blob in its literal form.
std::string csv_field_form(const db::Value& v);

}  // namespace text
