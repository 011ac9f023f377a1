// The few calls that differ between operating systems.  Everything else in
// the program is portable; a Windows build only has to supply this file's
// other half.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace platform {

// The folder that holds the running executable, without a trailing separator.
std::string executable_dir();

// Sets an environment variable of this process, replacing any inherited value.
void set_env(const std::string& name, const std::string& value);

// True when `path` holds a NUL character.  The system would read the path
// as ending there, so such a path names no file: the calls here that take a
// path refuse it, and code that hands a path to another library must too.
bool holds_nul(const std::string& path);

// True when anything (a file, a folder) exists at the path; false for a
// path holding a NUL character.
bool path_exists(const std::string& path);

// Deletes the file at the path; a symbolic link goes itself, wherever it
// points.  Throws std::system_error when it cannot (no such file, a
// folder, no permission, a path holding a NUL character).
void delete_file(const std::string& path);

// Joins a folder and a name by the platform's rules: an absolute name (or,
// on Windows, one with a drive letter) is returned unchanged.
std::string join_path(const std::string& dir, const std::string& name);

// Replaces target by source in one step (the rename that makes a finished
// temporary file the real one).  Throws std::system_error.
void replace_file(const std::string& source, const std::string& target);

// Asks the system to put what was written to the stream's file on disk
// (the stream must be flushed first).  False when that failed.
bool sync_file(std::FILE* f);

// --- Files that take the place of others (files.cpp) ---

// Permission bits, owner and links of an existing file.
struct FileInfo {
  unsigned mode = 0;  // permission bits (07777)
  unsigned owner = 0;
  unsigned group = 0;
  unsigned long links = 0;  // names the file has
};

// The path that `path` names once every symbolic link at its end is
// followed (a relative link text counts from the link's folder); `path`
// itself when it is no link.  A dangling link gives the name it points to.
// A path holding a NUL character is returned unchanged.  Throws
// std::system_error on a loop of links.
std::string follow_links(const std::string& path);

// The folder part of `path`: "." when it has none, "/" for a file at the top.
std::string folder_of(const std::string& path);

// True when both paths name one existing file.
bool same_file(const std::string& a, const std::string& b);

// True when this process may create and remove names in `folder`.
bool folder_writable(const std::string& folder);

// An open file that closes itself; moves only.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OpenFile& operator=(OpenFile&& other) noexcept;
  ~OpenFile();
  int fd() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  // Hands the file to a C stream opened with `mode`; the object no longer
  // owns it.  nullptr (and the file closed) when that fails.
  std::FILE* into_stream(const char* mode);

 private:
  int fd_ = -1;
};

// Opens the existing file at `path` for writing as a plain open would,
// without truncating it and without waiting on a FIFO, and fills `info`.
// Throws std::system_error "<what>: '<path>': <the system's reason>" when
// the user may not write it, and "<what>: '<path>': not a regular file"
// when it is a device, a FIFO or a socket.
OpenFile open_existing_for_writing(const std::string& path, const std::string& what, FileInfo& info);

// Opens the existing regular file at `path` for reading as a stream, without
// waiting on a FIFO or reading a device.  On failure returns nullptr and sets
// `reason` to the system's text, or to "not a regular file".
std::FILE* open_regular_for_reading(const std::string& path, std::string& reason);

// A file being written that no one sees under any name until it is put in
// place.  Staged in a folder, it has no name at all where the system allows
// it (Linux O_TMPFILE); elsewhere it has a short recognisable name, locked
// while its writer lives, that remove_stale_staged_files() clears after a
// crash.  Moves only.
class StagedFile {
 public:
  // Staged in `folder`, so that it can take a name there.  Throws
  // std::system_error.
  static StagedFile in_folder(const std::string& folder);
  // Staged in `folder` under a recognisable locked name, even where an
  // unnamed file is possible.
  static StagedFile named_in_folder(const std::string& folder);
  // In the system's folder for temporary files, never under a name.
  static StagedFile elsewhere();

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  // Closes the file; a named file that was not put in place is removed.
  ~StagedFile();

  // The stream to write the data to.
  std::FILE* stream() const { return stream_; }
  // The name it has now ("" while it has none).
  const std::string& name() const { return name_; }

  // Flushes the stream and puts the data on disk; false when that failed.
  bool sync();
  // Gives the file the permission bits, owner and group of `info`; false
  // when the owner or group cannot be kept (the bits are set anyway).
  bool take_over(const FileInfo& info);
  // Makes the file known under `target` (a path in its folder), replacing
  // any file of that name in one step, and puts the folder on disk.  Throws
  // std::system_error.
  void put_in_place(const std::string& target);
  // Copies the data into the open `target` from its start and cuts it to
  // the same length, so that the target keeps its name, owner, permission
  // bits and links; puts it on disk.  Space is claimed before anything is
  // overwritten, so a full disk leaves the target as it was.  Throws
  // std::system_error naming `name`.
  void copy_over(const OpenFile& target, const std::string& name);

 private:
  StagedFile(std::FILE* stream, std::string folder, std::string name);

  std::FILE* stream_;
  std::string folder_;
  std::string name_;  // full path while named, else ""
};

// Removes from `folder` the named staged files whose writer has ended
// (killed before it could remove them); files of live writers stay.
void remove_stale_staged_files(const std::string& folder);

// Puts the folder's entries (a rename, a new name) on disk; false when that
// failed.
bool sync_folder(const std::string& folder);

}  // namespace platform
