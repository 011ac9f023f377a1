// The new-record form shared by the database page and the record browser.
#pragma once

namespace pages {

class NewRecordForm {};

}  // namespace pages
