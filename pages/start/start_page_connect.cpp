#include "pages/start/start_page.h"

namespace pages {

void StartPage::btn_open_file() {}
void StartPage::on_select_table(const std::string&) {}
void StartPage::column_list() {}

}  // namespace pages
