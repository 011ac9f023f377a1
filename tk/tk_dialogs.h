// The real dialogs: Tk's tk_messageBox, tk_getOpenFile and tk_getSaveFile.
#pragma once

#include "tk/dialogs.h"
#include "tk/interp.h"

namespace tk {

// The Japanese texts of Tk's dialogs (install_japanese_dialog_texts) are
// put in place before the first dialog opens, not at start-up, where the
// first page needs none of them.
class TkDialogs : public Dialogs {
 public:
  explicit TkDialogs(Interp& interp) : interp_(interp) {}

  bool message(MessageKind kind, const std::string& title, const std::string& text) override;
  std::string open_file() override;
  std::string save_file(const SaveFileOptions& options) override;

 private:
  // Installs the dialogs' Japanese texts once.
  void prepare_texts();

  Interp& interp_;
  bool texts_ready_ = false;
};

// Gives Tk's standard dialogs Japanese button texts and captions: Tk ships
// no Japanese catalogue, so the few entries its dialogs use are added here
// and the message catalogue's locale is set to Japanese.
void install_japanese_dialog_texts(Interp& interp);

}  // namespace tk
