// A stand-in for the standard dialogs: records every box that was asked for
// and answers from a script, so that no test waits on a modal window.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tk/dialogs.h"

namespace testing_support {

struct Shown {
  tk::MessageKind kind;
  std::string title;
  std::string text;
};

class RecordingDialogs : public tk::Dialogs {
 public:
  bool message(tk::MessageKind kind, const std::string& title, const std::string& text) override {
    shown.push_back({kind, title, text});
    if (kind != tk::MessageKind::yes_no && kind != tk::MessageKind::ok_cancel) return true;
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  std::string open_file() override { return next_path(); }
  std::string save_file(const tk::SaveFileOptions& options) override {
    save_options.push_back(options);
    return next_path();
  }

  // Answers for the next questions (true: Yes / OK); no answer means No.
  std::deque<bool> answers;
  // Paths the next file dialogs return; none left means cancelled ("").
  std::deque<std::string> paths;
  std::vector<Shown> shown;
  std::vector<tk::SaveFileOptions> save_options;
  int file_dialogs = 0;

 private:
  std::string next_path() {
    ++file_dialogs;
    if (paths.empty()) return "";
    std::string p = paths.front();
    paths.pop_front();
    return p;
  }
};

}  // namespace testing_support
