// Files that take the place of others: the staged file of an export, the
// checks on its target, and the folder sync after a rename (POSIX; Linux
// adds unnamed files).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace platform {

namespace {

// Staged files that have a name are ".brisa-" + six letters + ".part".
const char kStagedPrefix[] = ".brisa-";
const char kStagedSuffix[] = ".part";
constexpr std::size_t kRandomLetters = 6;

[[noreturn]] void fail(int err, const std::string& what, const std::string& path) {
  throw std::system_error(err, std::generic_category(), what + ": '" + path + "'");
}

// The one failure of its kind: a file that is not a regular file.
class FileKindCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "file kind"; }
  std::string message(int) const override { return "not a regular file"; }
};

[[noreturn]] void fail_not_regular(const std::string& what, const std::string& path) {
  static const FileKindCategory category;
  throw std::system_error(1, category, what + ": '" + path + "'");
}

// True when `name` has the form of a named staged file.
bool is_staged_name(const std::string& name) {
  const std::size_t prefix = sizeof kStagedPrefix - 1, suffix = sizeof kStagedSuffix - 1;
  return name.size() == prefix + kRandomLetters + suffix && name.compare(0, prefix, kStagedPrefix) == 0 &&
         name.compare(name.size() - suffix, suffix, kStagedSuffix) == 0;
}

// A fresh candidate name for a staged file in `folder`.
std::string staged_name(const std::string& folder) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string name = kStagedPrefix;
  for (std::size_t i = 0; i < kRandomLetters; ++i) name += kChars[pick(random)];
  return join_path(folder, name + kStagedSuffix);
}

// The system's folder for temporary files.
std::string temp_folder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// Writes all of `size` bytes at `offset`; false with errno set on failure.
bool write_all(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Opens an unnamed file in `folder` that can later be linked in; an
// invalid file where the system or the file system has no such files.
OpenFile open_unnamed(const std::string& folder) {
#ifdef O_TMPFILE
  OpenFile f(open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
  if (f.is_open() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return f;
#else
  (void)folder;
  errno = EOPNOTSUPP;
#endif
  return OpenFile();
}

}  // namespace

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) close(fd_);
}

std::FILE* OpenFile::into_stream(const char* mode) {
  std::FILE* f = fdopen(fd_, mode);
  if (f == nullptr) close(fd_);
  fd_ = -1;
  return f;
}

std::string follow_links(const std::string& path) {
  if (holds_nul(path)) return path;  // names no file, so no link either
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink(current.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return current;  // no link (or nothing there)
    const std::string text(buf.data(), static_cast<std::size_t>(n));
    current = text[0] == '/' ? text : join_path(folder_of(current), text);
  }
  fail(ELOOP, "cannot follow link", path);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool folder_writable(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

OpenFile open_existing_for_writing(const std::string& path, const std::string& what, FileInfo& info) {
  OpenFile f(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!f.is_open() && errno == ENXIO) fail_not_regular(what, path);  // a FIFO that nobody reads
  if (!f.is_open()) fail(errno, what, path);
  struct stat st {};
  if (fstat(f.fd(), &st) != 0) fail(errno, what, path);
  if (!S_ISREG(st.st_mode)) fail_not_regular(what, path);
  info = FileInfo{static_cast<unsigned>(st.st_mode & 07777), st.st_uid, st.st_gid,
                  static_cast<unsigned long>(st.st_nlink)};
  return f;
}

std::FILE* open_regular_for_reading(const std::string& path, std::string& reason) {
  if (holds_nul(path)) {
    reason = std::strerror(EINVAL);
    return nullptr;
  }
  OpenFile f(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!f.is_open() || fstat(f.fd(), &st) != 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return nullptr;
  }
  fcntl(f.fd(), F_SETFL, fcntl(f.fd(), F_GETFL) & ~O_NONBLOCK);
  std::FILE* stream = f.into_stream("rb");
  if (stream == nullptr) reason = std::strerror(errno);
  return stream;
}

// --- StagedFile ---

StagedFile::StagedFile(std::FILE* stream, std::string folder, std::string name)
    : stream_(stream), folder_(std::move(folder)), name_(std::move(name)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      folder_(std::move(other.folder_)),
      name_(std::exchange(other.name_, std::string())) {}

StagedFile::~StagedFile() {
  if (!name_.empty()) unlink(name_.c_str());
  if (stream_ != nullptr) std::fclose(stream_);
}

StagedFile StagedFile::in_folder(const std::string& folder) {
  OpenFile f = open_unnamed(folder);
  if (!f.is_open()) {
    if (errno == 0 || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return named_in_folder(folder);
    fail(errno, "cannot create file in", folder);
  }
  // The lock tells remove_stale_staged_files() that the file is in use,
  // also during the moment it has a name in put_in_place().
  flock(f.fd(), LOCK_EX);
  std::FILE* stream = f.into_stream("w+b");
  if (stream == nullptr) fail(errno, "cannot create file in", folder);
  return StagedFile(stream, folder, "");
}

StagedFile StagedFile::named_in_folder(const std::string& folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = staged_name(folder);
    OpenFile f(open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!f.is_open()) {
      if (errno == EEXIST) continue;
      fail(errno, "cannot create file in", folder);
    }
    flock(f.fd(), LOCK_EX);
    std::FILE* stream = f.into_stream("w+b");
    if (stream == nullptr) {
      unlink(name.c_str());
      fail(errno, "cannot create file in", folder);
    }
    return StagedFile(stream, folder, name);
  }
  fail(EEXIST, "cannot create file in", folder);
}

StagedFile StagedFile::elsewhere() {
  const std::string folder = temp_folder();
  OpenFile f = open_unnamed(folder);
  if (!f.is_open()) {
    // No unnamed files here: a named one that loses its name at once.
    std::string tmpl = join_path(folder, "brisa-XXXXXX");
    f = OpenFile(mkostemp(tmpl.data(), O_CLOEXEC));
    if (!f.is_open()) fail(errno, "cannot create file in", folder);
    unlink(tmpl.c_str());
  }
  std::FILE* stream = f.into_stream("w+b");
  if (stream == nullptr) fail(errno, "cannot create file in", folder);
  return StagedFile(stream, folder, "");
}

bool StagedFile::sync() { return std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0; }

bool StagedFile::take_over(const FileInfo& info) {
  const int fd = fileno(stream_);
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  bool kept = true;
  if ((st.st_uid != info.owner || st.st_gid != info.group) && fchown(fd, info.owner, info.group) != 0) kept = false;
  // After fchown, since it may clear the set-user and set-group bits.
  if (fchmod(fd, info.mode) != 0) return false;
  return kept;
}

void StagedFile::put_in_place(const std::string& target) {
  if (name_.empty()) {
    // Unnamed: link it in under the target's name when that is free,
    // else under a staged name that the rename below takes away.
    const std::string self = "/proc/self/fd/" + std::to_string(fileno(stream_));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      if (!sync_folder(folder_)) fail(errno, "cannot write folder", folder_);
      return;
    }
    if (errno != EEXIST) fail(errno, "cannot create file", target);
    for (int attempt = 0;; ++attempt) {
      const std::string name = staged_name(folder_);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = name;
        break;
      }
      if (errno != EEXIST || attempt == 100) fail(errno, "cannot create file", target);
    }
  }
  if (std::rename(name_.c_str(), target.c_str()) != 0) fail(errno, "cannot rename", target);
  name_.clear();
  if (!sync_folder(folder_)) fail(errno, "cannot write folder", folder_);
}

void StagedFile::copy_over(const OpenFile& target, const std::string& name) {
  const int from = fileno(stream_);
  struct stat src {}, dst {};
  if (fstat(from, &src) != 0 || fstat(target.fd(), &dst) != 0) fail(errno, "cannot write file", name);
  const off_t size = src.st_size;
  if (size > dst.st_size) {
    const int err = posix_fallocate(target.fd(), 0, size);
    if (err != 0) {
      // The old length back; its data was never touched.
      if (ftruncate(target.fd(), dst.st_size) != 0) fail(err, "cannot write file", name);
      fail(err, "cannot write file", name);
    }
  }
  std::vector<char> buf(1 << 20);
  for (off_t at = 0; at < size;) {
    const ssize_t n = pread(from, buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n == 0 ? EIO : errno, "cannot read staged copy of", name);
    if (!write_all(target.fd(), buf.data(), static_cast<std::size_t>(n), at)) fail(errno, "cannot write file", name);
    at += n;
  }
  if (ftruncate(target.fd(), size) != 0 || fsync(target.fd()) != 0) fail(errno, "cannot write file", name);
}

void remove_stale_staged_files(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!is_staged_name(name)) continue;
    const std::string path = join_path(folder, name);
    OpenFile f(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!f.is_open() || flock(f.fd(), LOCK_EX | LOCK_NB) != 0) continue;  // a live writer holds it
    struct stat open_st {}, name_st {};
    // Only the file that was locked, not one that took its name meanwhile.
    if (fstat(f.fd(), &open_st) == 0 && lstat(path.c_str(), &name_st) == 0 && S_ISREG(open_st.st_mode) &&
        open_st.st_dev == name_st.st_dev && open_st.st_ino == name_st.st_ino)
      unlink(path.c_str());
  }
  closedir(dir);
}

bool sync_folder(const std::string& folder) {
  OpenFile f(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!f.is_open()) return false;
  // Some file systems cannot sync a folder; the rename stands all the same.
  return fsync(f.fd()) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace platform
