// The two fonts every page shares, as Tk font descriptions.
#pragma once

#include <string>
#include <vector>

namespace pages {

inline const std::vector<std::string> TITLE_FONT = {"Arial", "16", "bold"};
inline const std::vector<std::string> DEFAULT_FONT = {"Arial", "10"};

}  // namespace pages
