// Writing the text of an entry whatever its state.  Tk ignores insert and
// delete on an entry that is readonly or disabled, so the state is lifted
// for the write and put back afterwards.
#pragma once

#include <string>

#include "tk/widget.h"

namespace widgets {

// Replaces the whole text of `entry` by `text` and leaves the entry in the
// state it had (normal, readonly or disabled).
void replace_entry_text(const tk::Widget& entry, const std::string& text);

}  // namespace widgets
