// The new-record window: the shared new-record form in a modal window of
// its own; a save shows the remembered view again.
#include "db/connection.h"
#include "pages/new_record_form.h"
#include "pages/records/page_two.h"

namespace pages {

// The path and table come from the controller, and the connection is opened before the name check.
// A refused name returns false before any window exists. An open popup is destroyed first, so
// there is one window at a time; the new toplevel is titled, sized 930x400 and holds the grab.
bool PageTwo::table_new_record() {
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  db::Connection c(dbfile);
  if (!NewRecordForm::accepts_table_name(dialogs(), tblname)) return false;
  if (popup.valid() && popup.exists()) popup.destroy();

  popup = tk::Widget::create(frame(), "toplevel");
  interp().call({"wm", "title", popup.path(), "新規レコード追加"});
  interp().call({"wm", "geometry", popup.path(), "930x400"});
  interp().call({"grab", "set", popup.path()});

  // The form is made on the first call only. Later calls reuse it and build its area again inside
  // the new popup. Its save callback runs btn_save, and its cancel callback destroys the popup.
  if (!form)
    form = std::make_unique<NewRecordForm>(interp(), dialogs(), FormHost::record_window, [this] { btn_save(); },
                                           [this] {
                                             if (popup.valid() && popup.exists()) popup.destroy();
                                           });
  tk::Widget layout_frame = tk::Widget::create(popup, "frame");
  layout_frame.pack({"-fill", "both", "-expand", 1});
  form->create_area(layout_frame, popup);
  form->canvas.pack({"-side", "left", "-fill", "both", "-expand", 1});
  form->vbar.pack({"-side", "left", "-fill", "y"});
  form->hbar.pack({"-fill", "x"});
  form->fill(c, tblname);
  return true;
}

// When the form reports that nothing was filled, the view stays as it is. Otherwise the remembered
// view is shown again, and the popup is left open.
void PageTwo::btn_save() {
  if (!form) return;
  if (form->save(dbfile, tblname) == NewRecordForm::SaveResult::nothing_filled) return;
  reapply_last_view();
}

}  // namespace pages
