// The one seam through which the program reaches the standard modal dialogs.
// The program uses TkDialogs; tests put a scripted stand-in in its place, so
// no test ever waits on a modal window.
#pragma once

#include <string>
#include <vector>

namespace tk {

enum class MessageKind { error, info, warning, yes_no, ok_cancel };

struct FileType {
  std::string label;
  std::string pattern;
};

struct SaveFileOptions {
  std::string initial_file;
  std::string default_extension;
  std::vector<FileType> file_types;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows a message box and waits for it.  Returns true for OK and Yes,
  // false for Cancel and No (plain error, info and warning boxes return true).
  virtual bool message(MessageKind kind, const std::string& title, const std::string& text) = 0;
  // The open-file dialog with no options: the chosen path, "" when cancelled.
  virtual std::string open_file() = 0;
  // The save-file dialog: the chosen path, "" when cancelled.
  virtual std::string save_file(const SaveFileOptions& options) = 0;

  void error(const std::string& title, const std::string& text) { message(MessageKind::error, title, text); }
  void info(const std::string& title, const std::string& text) { message(MessageKind::info, title, text); }
  void warning(const std::string& title, const std::string& text) { message(MessageKind::warning, title, text); }
  bool ask_yes_no(const std::string& title, const std::string& text) {
    return message(MessageKind::yes_no, title, text);
  }
  bool ask_ok_cancel(const std::string& title, const std::string& text) {
    return message(MessageKind::ok_cancel, title, text);
  }
};

}  // namespace tk
