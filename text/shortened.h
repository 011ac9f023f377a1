// Showing a long text by its start.  Tk lays out an entry's text, and each
// line of a text widget, as a whole whenever it measures it: a value of
// megabytes keeps the window busy for seconds to minutes.  Where a text is
// only shown, its start and a marker saying how much is left out stand for
// it; the data itself is never changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// `s` itself when it holds at most `limit` bytes.  Otherwise its first
// `limit` bytes, cut back to the last character boundary, followed by the
// marker " …（省略: 残り N バイト）" where N is the number of bytes left out.
std::string shortened(std::string_view s, std::size_t limit);

}  // namespace text
