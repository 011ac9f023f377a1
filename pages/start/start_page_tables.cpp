#include "pages/start/start_page.h"

namespace pages {

void StartPage::btn_tbldel() {}
void StartPage::update_table_list() {}
void StartPage::btn_tbldtclear() {}
void StartPage::btn_createtbl() {}

}  // namespace pages
