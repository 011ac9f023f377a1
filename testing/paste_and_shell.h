// Ways in and out of the program that bypass its own text handling: a
// paste from the clipboard into a real entry, and the sqlite3 shell's view
// of a database file.  Tests use them to check what crosses between Tk,
// the program and the file byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tk/interp.h"
#include "tk/obj.h"
#include "tk/widget.h"

namespace testing_support {

// Empties `entry` and pastes `text` (UTF-8) into it from the clipboard, as
// the user's paste key does.  The clipboard gets the text as Tcl itself
// decodes UTF-8 bytes, as with another program's selection, so that the
// paste does not depend on how the binding hands texts in.  Serves the
// event queue first, since Tk delivers the paste only to a mapped entry.
inline void paste_into(tk::Interp& interp, const tk::Widget& entry, const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) hex += {digits[c >> 4], digits[c & 15]};
  const tk::Obj bytes = interp.call({"binary", "format", "H*", hex});
  const tk::Obj decoded = interp.call({"encoding", "convertfrom", "utf-8", bytes});
  interp.update();
  entry.call({"delete", 0, "end"});
  interp.call({"clipboard", "clear"});
  interp.call({"clipboard", "append", "--", decoded});
  interp.call({"focus", entry.path()});
  interp.call({"event", "generate", entry.path(), "<<Paste>>"});
}

// What the sqlite3 shell prints for `sql` (which holds no double quote) on
// the file `path`, one line a row; a failing shell is a test failure.
inline std::string sqlite3_shell(const std::string& path, const std::string& sql) {
  const std::string cmd = "sqlite3 '" + path + "' \"" + sql + "\"";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  for (std::size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_NE(p, nullptr) << cmd;
  if (p) {
    EXPECT_EQ(pclose(p), 0) << cmd;
  }
  return out;
}

}  // namespace testing_support
