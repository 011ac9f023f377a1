#include "pages/start/start_page.h"

namespace pages {

void StartPage::table_new_record() {}
void StartPage::btn_save() {}

}  // namespace pages
