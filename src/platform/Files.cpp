/*
 * Wraps POSIX file calls and reports their failure through return values. The path queries use
 * stat, which follows symbolic links, while ReadFile goes through OpenRegularFile and examines the
 * open descriptor, so the type and size it tests belong to the very file it reads. ListFiles
 * passes directory entries through the wildcard matcher and then FileExists. The one state kept
 * between calls is the override that ExecutableDir consults first.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace trv {

namespace {

std::string g_exeOverride;

// '*' matches any run of characters, '?' any one character; everything else itself.
bool WildcardMatch(const std::string& name, const std::string& pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first matches nothing; its place and the current name position are kept for a
      // later retry.
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // On a mismatch the latest star takes one more character and matching resumes just behind
      // it. For "a.b.log" and "*.log" the star grows until it covers "a.b".
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string ExecutableDir() {
  if (!g_exeOverride.empty()) return g_exeOverride;
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  // readlink adds no terminator and cuts a long path silently, so a completely filled buffer
  // counts as failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return ".";
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void OverrideExecutableDir(const std::string& dir) {
  // Trailing slashes go, but a lone "/" stays: "/opt/app//" becomes "/opt/app".
  g_exeOverride = dir;
  while (g_exeOverride.size() > 1 && g_exeOverride.back() == '/') g_exeOverride.pop_back();
}

std::string GetEnv(const std::string& name, bool* set) {
  const char* value = std::getenv(name.c_str());
  if (set) *set = value != nullptr;
  return value ? std::string(value) : std::string();
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CreateDir(const std::string& path) { return !path.empty() && mkdir(path.c_str(), 0777) == 0; }

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    if (!WildcardMatch(name, pattern)) continue;
    if (FileExists(dir + "/" + name)) names.push_back(name);
  }
  closedir(d);
  // readdir promises no order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool DeleteFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

bool LastWriteTime(const std::string& path, TDateTime& out) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  out = FromUnixTime(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec));
  return true;
}

bool ReadFile(const std::string& path, std::string& out, std::size_t limit) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > limit) {
    close(fd);
    return false;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal arrived before any data was read; the read is simply repeated.
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    data.append(buffer, static_cast<std::size_t>(n));
    if (data.size() > limit) {
      close(fd);
      return false;
    }
  }
  close(fd);
  // Assigned only on success: after a failure the caller's string is unchanged.
  out = std::move(data);
  return true;
}

int OpenRegularFile(const std::string& path, int flags, unsigned mode) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  // O_NONBLOCK keeps the open from waiting for a FIFO's other end; O_CLOEXEC keeps the descriptor
  // out of programs started by exec.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close, which may itself change errno.
    errno = EINVAL;
    return -1;
  }
  // A caller that asked for O_NONBLOCK itself keeps it.
  if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace trv
