// Owning handle for a C stream and the wording of I/O failures, shared by
// the reader and the writer.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace csv {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` with the fopen `mode`; throws csv::Error
// "cannot open file: <path>: <reason>" when that fails.  In the messages of
// this module a NUL character of a path is written as \0, and a path
// holding one opens no file.
FilePtr open_file(const std::string& path, const char* mode);

// Opens the existing regular file at `path` for reading; throws csv::Error
// "cannot open file: <path>: <reason>" when that fails, and for a folder, a
// FIFO, a device or a socket, which it never reads or waits on.
FilePtr open_regular_file(const std::string& path);

// "<what>: <name>: <reason>" (or "<what>: <reason>" when `name` is empty),
// the reason being the text of the current errno.  Call right after the
// failing C library call.
std::string io_failure(const char* what, const std::string& name);

}  // namespace csv
