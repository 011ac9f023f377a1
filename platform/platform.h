// The few calls that differ between operating systems.  Everything else in
// the program is portable; a Windows build only has to supply this file's
// other half.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The folder that holds the running executable, without a trailing separator.
std::string executable_dir();

// Sets an environment variable of this process, replacing any inherited value.
void set_env(const std::string& name, const std::string& value);

// True when anything (a file, a folder) exists at the path.
bool path_exists(const std::string& path);

// Deletes the file at the path.  Throws std::system_error when it cannot
// (no such file, a folder, no permission).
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

}  // namespace platform
