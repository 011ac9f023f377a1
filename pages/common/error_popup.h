// The popup shown when the column page or the record browser is opened
// before a table was chosen: a modal window without title bar whose one
// button leads back to the database page.
#pragma once

#include "pages/common/controller.h"
#include "tk/widget.h"

namespace pages {

// Opens the popup over root and returns at once; returns the popup so that
// tests can reach it.
tk::Widget show_custom_error(const tk::Widget& root, Controller& controller);

}  // namespace pages
