// The one exception type of the CSV module.  Its what() is a description of
// the failure in plain words, fit to be shown to the user after a prefix.
#pragma once

#include <stdexcept>
#include <string>

namespace csv {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace csv
