#include "pages/start/start_page.h"

namespace pages {

void StartPage::createdb() {}
void StartPage::btn_deldb_select() {}
void StartPage::btn_filedel() {}

}  // namespace pages
