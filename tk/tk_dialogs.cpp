/*
 * Opens Tk's standard message, open-file and save-file dialogs through the interpreter, and gives
 * them Japanese texts just before the first one is shown. Each public method first calls
 * prepare_texts, which runs install_japanese_dialog_texts at most once per TkDialogs through
 * texts_ready_. The install loads msgcat, sets each entry in the ::tk namespace and only then
 * switches the catalogue's locale to ja.
 */
#include "tk/tk_dialogs.h"

#include <utility>

namespace tk {

void TkDialogs::prepare_texts() {
  // The flag is set only after the install returns, so if it throws, the flag stays false and the
  // next dialog tries again.
  if (texts_ready_) return;
  install_japanese_dialog_texts(interp_);
  texts_ready_ = true;
}

bool TkDialogs::message(MessageKind kind, const std::string& title, const std::string& text) {
  prepare_texts();
  // info with a single OK button stays in force for any kind the switch does not name.
  const char* icon = "info";
  const char* type = "ok";
  switch (kind) {
    case MessageKind::error: icon = "error"; break;
    case MessageKind::info: icon = "info"; break;
    case MessageKind::warning: icon = "warning"; break;
    case MessageKind::yes_no: icon = "question"; type = "yesno"; break;
    case MessageKind::ok_cancel: icon = "question"; type = "okcancel"; break;
  }
  std::string answer =
      interp_.call_str({"tk_messageBox", "-icon", icon, "-type", type, "-title", title, "-message", text});
  // The plain kinds offer only OK, so they give true; for yes_no and ok_cancel, "no" or "cancel"
  // gives false.
  return answer == "ok" || answer == "yes";
}

std::string TkDialogs::open_file() {
  prepare_texts();
  // Tk returns an empty string when the dialog is cancelled.
  return interp_.call_str({"tk_getOpenFile"});
}

std::string TkDialogs::save_file(const SaveFileOptions& options) {
  prepare_texts();
  std::vector<Obj> types;
  // Each file type becomes a two-word list, e.g. {"CSV", "*.csv"} gives {CSV *.csv}, and
  // -filetypes receives the list of these pairs.
  for (const FileType& t : options.file_types) types.push_back(Obj::list(std::vector<std::string>{t.label, t.pattern}));
  return interp_.call_str({"tk_getSaveFile", "-initialfile", options.initial_file, "-defaultextension",
                           options.default_extension, "-filetypes", Obj::list(types)});
}

void install_japanese_dialog_texts(Interp& interp) {
  static const std::pair<const char*, const char*> entries[] = {
      {"&OK", "OK"},
      {"OK", "OK"},
      {"Ok", "OK"},
      {"&Cancel", "キャンセル(&C)"},
      {"Cancel", "キャンセル"},
      {"&Yes", "はい(&Y)"},
      {"&No", "いいえ(&N)"},
      {"&Abort", "中止(&A)"},
      {"&Retry", "再試行(&R)"},
      {"&Ignore", "無視(&I)"},
      {"Open", "開く"},
      {"&Open", "開く(&O)"},
      {"Save As", "名前を付けて保存"},
      {"&Save", "保存(&S)"},
      {"&Directory:", "フォルダー(&D):"},
      {"File &name:", "ファイル名(&N):"},
      {"File &names:", "ファイル名(&N):"},
      {"Files of &type:", "ファイルの種類(&T):"},
      {"&Selection:", "選択(&S):"},
      {"Show &Hidden Files and Directories", "隠しファイルとフォルダーを表示(&H)"},
      {"Show &Hidden Directories", "隠しフォルダーを表示(&H)"},
      {"All Files", "すべてのファイル"},
      {"File \"%1$s\"  does not exist.", "ファイル \"%1$s\" は存在しません。"},
      {"File \"%1$s\" does not exist.", "ファイル \"%1$s\" は存在しません。"},
      {"Directory \"%1$s\" does not exist.", "フォルダー \"%1$s\" は存在しません。"},
      {"Cannot change to the directory \"%1$s\".\nPermission denied.",
       "フォルダー \"%1$s\" に移動できません。\nアクセスが拒否されました。"},
      {"Invalid file name \"%1$s\".", "ファイル名 \"%1$s\" は無効です。"},
      {"File \"%1$s\" already exists.\nDo you want to overwrite it?",
       "ファイル \"%1$s\" は既に存在します。\n上書きしますか？"},
      {"File \"%1$s\" already exists.\n\n", "ファイル \"%1$s\" は既に存在します。\n\n"},
      {"Replace existing file?", "既存のファイルを置き換えますか？"},
  };
  // mcset exists only once the msgcat package is loaded.
  interp.call({"package", "require", "msgcat"});
  for (const auto& [key, text] : entries) {
    // Building the command as a list keeps each key and text one word, with its quotes, newlines,
    // %1$s and brackets, so namespace eval does not parse them apart.
    Obj set = Obj::list(std::vector<std::string>{"::msgcat::mcset", "ja", key, text});
    // msgcat keeps entries per namespace, and Tk's dialogs look theirs up in ::tk.
    interp.call({"namespace", "eval", "::tk", set});
  }
  interp.call({"::msgcat::mclocale", "ja"});
}

}  // namespace tk
