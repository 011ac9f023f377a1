// How an entry field shows a stored text.  An entry measures its whole text
// on every change, so editing stays quick up to kFieldTextLimit bytes; a
// longer text is shown by its start and a marker (text/shortened.h).  The
// pages keep the whole text beside the field and store it while the field
// still shows exactly what they put there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/shortened.h"

namespace pages {

constexpr std::size_t kFieldTextLimit = 64 * 1024;

// `text` as a field shows it.
inline std::string field_shown(std::string_view text) { return text::shortened(text, kFieldTextLimit); }

}  // namespace pages
