#include "pages/start/start_page.h"

namespace pages {

void StartPage::btn_selectcsv() {}
void StartPage::btn_insertcsv() {}
void StartPage::btn_expocsv() {}

}  // namespace pages
