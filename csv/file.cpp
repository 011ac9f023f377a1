#include "csv/file.h"

#include <cerrno>
#include <cstring>

#include "csv/error.h"

namespace csv {

FilePtr open_file(const std::string& path, const char* mode) {
  FilePtr f(std::fopen(path.c_str(), mode));
  if (!f) throw Error(io_failure("cannot open file", path));
  return f;
}

std::string io_failure(const char* what, const std::string& name) {
  const int err = errno;
  std::string text = what;
  text += ": ";
  if (!name.empty()) {
    text += name;
    text += ": ";
  }
  text += err != 0 ? std::strerror(err) : "unknown error";
  return text;
}

}  // namespace csv
