// The new-record form in the right pane, below "新規データ入力": built for
// the selected table after every preview reload, saved with "保存".
#include <memory>

#include "db/connection.h"
#include "pages/new_record_form.h"
#include "pages/start/start_page.h"

namespace pages {

// Builds the form for the root window's file and table.  A refused table
// name leaves the previous form on screen; database errors propagate to the
// caller, which reports them.
void StartPage::table_new_record() {
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  db::Connection c(dbfile);
  if (!NewRecordForm::accepts_table_name(dialogs(), tblname)) return;
  if (!form) form = std::make_shared<NewRecordForm>(interp(), dialogs(), FormHost::start_page, [this] { btn_save(); });
  form->destroy_field_frame();
  form->create_area(right_frame, right_frame);
  form->canvas.grid({"-row", 22, "-column", 4, "-columnspan", 5, "-sticky", "nsew"});
  form->vbar.grid({"-row", 22, "-column", 9, "-sticky", "ns"});
  form->hbar.grid({"-row", 23, "-column", 4, "-columnspan", 5, "-sticky", "ew"});
  form->fill(c, tblname);
}

// Saves the filled-in fields as one row of tblname; unless every field was
// blank, then reloads the preview and the form, so the saved row becomes
// the next defaults.
void StartPage::btn_save() {
  if (!form) return;
  if (form->save(dbfile, tblname) == NewRecordForm::SaveResult::nothing_filled) return;
  on_select_table();
}

}  // namespace pages
