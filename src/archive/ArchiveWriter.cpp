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

bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items, std::string* error) {
  std::string bytes;
  if (!BuildArchive(items, bytes, error)) return false;

  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0)
    return Fail(error, "cannot create a temporary file next to " + path + ": " + std::strerror(errno));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int writeErrno = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    writeErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot write " + temp + ": " + std::strerror(writeErrno));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot rename " + temp + " to " + path + ": " + std::strerror(renameErrno));
  }
  return true;
}

}  // namespace trv
