/*
 * Saves the entry's state and switches a non-normal entry to normal only around the delete and
 * insert. Afterwards it restores the saved value.
 */
#include "widgets/entry_text.h"

namespace widgets {

void replace_entry_text(const tk::Widget& entry, const std::string& text) {
  const std::string state = entry.cget("-state");
  if (state != "normal") entry.configure({"-state", "normal"});
  entry.call({"delete", 0, "end"});
  entry.call({"insert", 0, text});
  if (state != "normal") entry.configure({"-state", state});
}

}  // namespace widgets
