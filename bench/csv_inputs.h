// The two test files of the CSV transfer bench, written with the program's
// own CSV writer and a fixed random seed, so that every run reads the same
// bytes.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Long Japanese fields, about 134 bytes a row: an id, a name, an address
// holding a comma, a note that holds a line break in one row in ten (half
// of them CR LF, half LF with a double quote), a date.  Header
// id,名前,住所,メモ,日付.
void write_long_rows(const std::string& path, std::size_t rows);

// Short ASCII rows, about 57 bytes a row: an id, a name, an address holding
// a comma, a note that holds a line break in 8% of the rows and a doubled
// quote in 4%, a date.  Header id,name,address,note,date.
void write_short_rows(const std::string& path, std::size_t rows);

}  // namespace bench
