#include "csv/file.h"

#include <cerrno>
#include <cstring>

#include "csv/error.h"
#include "platform/platform.h"

namespace csv {

FilePtr open_file(const std::string& path, const char* mode) {
  FilePtr f(std::fopen(path.c_str(), mode));
  if (!f) throw Error(io_failure("cannot open file", path));
  return f;
}

FilePtr open_regular_file(const std::string& path) {
  std::string reason;
  FilePtr f(platform::open_regular_for_reading(path, reason));
  if (!f) throw Error("cannot open file: " + path + ": " + reason);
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
