// The checks on a typed CREATE TABLE statement on any text: they end, the
// column count is never negative and never more than the list has parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/check.h"
#include "pages/start/create_table_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view statement(reinterpret_cast<const char*>(data), size);
  const int columns = pages::count_column_definitions(statement);
  FUZZ_CHECK(columns >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(columns) <= static_cast<std::size_t>(std::count(statement.begin(), statement.end(), ',')) + 1);
  pages::contains_id_primary_key(statement);
  return 0;
}
