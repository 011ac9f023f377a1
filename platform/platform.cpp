/*
 * Implements the system-dependent calls of the platform header: a Windows branch and a POSIX
 * branch each supply the executable's folder, syncing, the environment, existence checks, path
 * joining and renaming, while holds_nul and delete_file are shared. Every failure goes through
 * fail, which turns the current errno into a std::system_error whose text is "<what>: '<path>'"
 * followed by the system's reason. errno must therefore be set before fail is called.
 */
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// errno is read when the exception is built, so any call between the failing one and fail could
// change the reason.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + ": '" + path + "'");
}

}  // namespace

#ifdef _WIN32

std::string executable_dir() {
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(sizeof buf / sizeof buf[0]));
  std::wstring w(buf, n);
  // Cuts at the last backslash or slash, which drops the executable's name and its separator.
  w = w.substr(0, w.find_last_of(L"\\/"));
  int len = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(len), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), len, nullptr, nullptr);
  return out;
}

bool sync_file(std::FILE* f) { return _commit(_fileno(f)) == 0; }

void set_env(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }

bool path_exists(const std::string& path) {
  if (holds_nul(path)) return false;
  struct _stat64 st;
  return _stat64(path.c_str(), &st) == 0;
}

std::string join_path(const std::string& dir, const std::string& name) {
  // A leading separator, or a drive letter before a colon, marks a name as absolute, so
  // "C:\data\x.db" is returned unchanged.
  bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
  if (absolute || dir.empty()) return name;
  char last = dir.back();
  // A backslash is added only when dir lacks a trailing separator: "dir/" and "x.db" give
  // "dir/x.db".
  return (last == '\\' || last == '/') ? dir + name : dir + "\\" + name;
}

void replace_file(const std::string& source, const std::string& target) {
  if (!MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) fail("cannot rename", source);
}

#else

std::string executable_dir() {
  std::string buf(4096, '\0');
  // readlink does not end the text with a NUL; it returns the length, which the resize keeps. A
  // failed read falls back to ".".
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return ".";
  buf.resize(static_cast<std::size_t>(n));
  std::size_t slash = buf.find_last_of('/');
  // For "/prog" the last slash is at index 0, so the top folder "/" is returned instead of an
  // empty string.
  return slash == 0 ? "/" : buf.substr(0, slash);
}

bool sync_file(std::FILE* f) { return fsync(fileno(f)) == 0; }

void set_env(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

bool path_exists(const std::string& path) {
  if (holds_nul(path)) return false;
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string join_path(const std::string& dir, const std::string& name) {
  // "." and "sub/sales.db" give "./sub/sales.db", while "/abs/x" is returned unchanged.
  if ((!name.empty() && name[0] == '/') || dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void replace_file(const std::string& source, const std::string& target) {
  if (std::rename(source.c_str(), target.c_str()) != 0) fail("cannot rename", source);
}

#endif

bool holds_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

void delete_file(const std::string& path) {
  if (holds_nul(path)) {
    // No system call has run yet, so errno is set by hand to give the exception a reason.
    errno = EINVAL;
    fail("cannot delete", path);
  }
  // remove() also deletes empty folders; only files may go here.
#ifdef _WIN32
  if (!DeleteFileA(path.c_str())) {
    // DeleteFileA reports through GetLastError, not errno, so every failure here is reported as
    // ENOENT.
    errno = ENOENT;
    fail("cannot delete", path);
  }
#else
  struct stat st;
  // The entry itself: a link to a folder is no folder.
  if (lstat(path.c_str(), &st) != 0) fail("cannot delete", path);
  // Only a real folder is refused; a link to a folder passes, because lstat looked at the link
  // itself.
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    fail("cannot delete", path);
  }
  // unlink removes a link without touching what it points to.
  if (unlink(path.c_str()) != 0) fail("cannot delete", path);
#endif
}

}  // namespace platform
