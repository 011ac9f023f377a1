#include "csv/file.h"

#include <cerrno>
#include <cstring>

#include "csv/error.h"
#include "platform/platform.h"

namespace csv {

namespace {

// `name` as a message shows it: a NUL character, which would end the
// message early, written as \0.
std::string shown_name(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

FilePtr open_file(const std::string& path, const char* mode) {
  FilePtr f;
  if (platform::holds_nul(path)) {
    errno = EINVAL;  // the system would open the file named by the part before it
  } else {
    f.reset(std::fopen(path.c_str(), mode));
  }
  if (!f) throw Error(io_failure("cannot open file", path));
  return f;
}

FilePtr open_regular_file(const std::string& path) {
  std::string reason;
  FilePtr f(platform::open_regular_for_reading(path, reason));
  if (!f) throw Error("cannot open file: " + shown_name(path) + ": " + reason);
  return f;
}

std::string io_failure(const char* what, const std::string& name) {
  const int err = errno;
  std::string text = what;
  text += ": ";
  if (!name.empty()) {
    text += shown_name(name);
    text += ": ";
  }
  text += err != 0 ? std::strerror(err) : "unknown error";
  return text;
}

}  // namespace csv
