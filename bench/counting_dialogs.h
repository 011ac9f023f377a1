// The dialogs of a bench that drives the program's pages: the open-file
// dialog answers `open_answer` ("" cancels), the save dialog cancels, and
// every box is counted and printed, since a good run never shows one.
#pragma once

#include <cstdio>
#include <string>

#include "tk/dialogs.h"

namespace bench {

class CountingDialogs : public tk::Dialogs {
 public:
  bool message(tk::MessageKind, const std::string& title, const std::string& text) override {
    ++boxes;
    std::fprintf(stderr, "unexpected box: %s: %s\n", title.c_str(), text.c_str());
    return true;
  }
  std::string open_file() override { return open_answer; }
  std::string save_file(const tk::SaveFileOptions&) override { return ""; }

  std::string open_answer;
  int boxes = 0;
};

}  // namespace bench
