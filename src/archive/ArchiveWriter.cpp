#include "archive/ArchiveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/Cp1250.h"

namespace trv {

namespace {

void AppendInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool BuildArchive(const std::vector<ArchiveItem>& items, std::string& out, std::string* error) {
  out.clear();
  std::uint64_t indexSize = 4;
  std::uint64_t dataSize = 0;
  for (const ArchiveItem& item : items) {
    if (item.name.find('\0') != std::string::npos)
      return Fail(error, "the name \"" + trv::Cp1250ToUtf8(item.name.substr(0, item.name.find('\0'))) +
                             "...\" holds a zero byte");
    indexSize += item.name.size() + kIndexEntryOverhead;
    dataSize += item.data.size();
  }
  if (indexSize > static_cast<std::uint64_t>(kArchiveIndexLimit))
    return Fail(error, "the index of " + std::to_string(items.size()) + " entries needs " +
                           std::to_string(indexSize) + " bytes, but it must fit in the first 262,144 bytes");
  if (items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
      indexSize + dataSize > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    return Fail(error, "the data of " + std::to_string(items.size()) + " entries (" +
                           std::to_string(dataSize) + " bytes) does not fit in an archive of at most 2 GiB");

  out.reserve(static_cast<std::size_t>(indexSize + dataSize));
  AppendInt32(out, static_cast<std::int32_t>(items.size()));
  std::uint64_t offset = indexSize;
  for (const ArchiveItem& item : items) {
    AppendInt32(out, item.reserved);
    out += item.name;
    out += '\0';
    AppendInt32(out, static_cast<std::int32_t>(offset));
    AppendInt32(out, static_cast<std::int32_t>(item.data.size()));
    AppendInt32(out, item.type);
    offset += item.data.size();
  }
  for (const ArchiveItem& item : items) out += item.data;
  return true;
}

namespace {

// What may be replaced at path, and the mode (and owner) the new archive takes from it.
struct Target {
  bool exists = false;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

bool CheckTarget(const std::string& path, bool replaceReadOnly, Target& target, std::string* error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Fail(error, "cannot examine " + path + ": " + std::strerror(errno));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    target.mode = 0666 & ~mask;
    return true;
  }
  if (S_ISLNK(st.st_mode))
    return Fail(error, path + " is a symbolic link; it is not replaced (name the file it points to)");
  if (!S_ISREG(st.st_mode)) return Fail(error, path + " is not a regular file; it is not replaced");
  if ((st.st_mode & 0222) == 0 && !replaceReadOnly)
    return Fail(error, path + " is read-only; it is not replaced (--force replaces it)");
  target.exists = true;
  target.mode = st.st_mode & 07777;
  target.uid = st.st_uid;
  target.gid = st.st_gid;
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file in folder that has no name yet, so that nothing is left behind if the process ends
// before it is complete; -1 where the file system cannot make one.
int OpenUnnamed(const std::string& folder, mode_t mode) {
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the unnamed file fd a fresh name next to path; false (errno set) when none could be made.
bool NameUnnamed(int fd, const std::string& path, std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

}  // namespace

bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items, std::string* error,
                      bool replaceReadOnly) {
  Target target;
  if (!CheckTarget(path, replaceReadOnly, target, error)) return false;
  std::string bytes;
  if (!BuildArchive(items, bytes, error)) return false;

  std::string temp;
  int fd = OpenUnnamed(FolderOf(path), 0600);
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    temp = path + ".XXXXXX";
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
  }
  if (fd < 0)
    return Fail(error, "cannot create a temporary file next to " + path + ": " + std::strerror(errno));
  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, target.mode) == 0 && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (ok && target.exists) (void)!::fchown(fd, target.uid, target.gid);  // as far as we are allowed
  if (ok && unnamed && !NameUnnamed(fd, path, temp)) {
    ok = false;
    failure = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return Fail(error, "cannot write " + path + ": " + std::strerror(failure));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot rename " + temp + " to " + path + ": " + std::strerror(renameErrno));
  }
  return true;
}

}  // namespace trv
