// Operating-system services around files and folders. Paths are the file system's own bytes
// (UTF-8 here), with "/" separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace trv {

// Folder of the running executable, without a trailing separator. A test can override it.
std::string ExecutableDir();
void OverrideExecutableDir(const std::string& dir);  // "" removes the override

// The value of an environment variable; *set tells whether it exists.
std::string GetEnv(const std::string& name, bool* set = nullptr);

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);  // a regular file
// Creates one folder level; false when it could not be made (it may already exist).
bool CreateDir(const std::string& path);
// Names (not paths) of the ordinary files in dir whose names match the pattern ("*.log":
// '*' and '?' wildcards, matched case-sensitively), in byte order. Folders and hidden files
// (names starting with '.') are not listed; a link to an ordinary file is.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern);
bool DeleteFile(const std::string& path);
// Last write time as local date and time; false when the file cannot be examined.
bool LastWriteTime(const std::string& path, TDateTime& out);
// Reads a whole file; false when it cannot be read, is not a regular file or holds more than
// limit bytes (checked before reading; a file that grows while it is read is cut at limit + 1
// bytes and refused).
bool ReadFile(const std::string& path, std::string& out, std::size_t limit = SIZE_MAX);

// Opens path with open(2)'s flags (and mode when creating) without ever waiting on it: the
// open itself does not block (O_NONBLOCK), and anything that turns out not to be a regular file
// (a FIFO, a device, a socket, a folder) is closed again. Blocking mode is restored on the
// descriptor it returns; the caller owns it (close). -1 on failure, with errno set (EINVAL for
// a file that is not a regular one; ELOOP when O_NOFOLLOW met a symbolic link).
int OpenRegularFile(const std::string& path, int flags, unsigned mode = 0);

}  // namespace trv
