#include "platform/AppendWhole.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

namespace trv {

namespace {

// Writes all of bytes; 0, or the errno of the write that failed (EIO for a write of nothing).
int WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Whether the file (length bytes long) ends in '\n'; an empty file, or one that the descriptor
// cannot read, counts as ended.
bool EndsInNewline(int fd, off_t length) {
  if (length == 0) return true;
  char last = 0;
  return ::pread(fd, &last, 1, length - 1) != 1 || last == '\n';
}

}  // namespace

int OpenForAppending(const std::string& path, bool noFollow) {
  const int flags = O_APPEND | O_CREAT | (noFollow ? O_NOFOLLOW : 0);
  const int fd = OpenRegularFile(path, O_RDWR | flags, 0666);
  if (fd >= 0 || errno != EACCES) return fd;
  return OpenRegularFile(path, O_WRONLY | flags, 0666);
}

int AppendWhole(int fd, std::string_view bytes, std::string_view lineEnd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) break;  // a file system without locks still gets the append
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (error == 0) {
    if (!lineEnd.empty() && !EndsInNewline(fd, st.st_size)) error = WriteAll(fd, lineEnd);
    if (error == 0) error = WriteAll(fd, bytes);
    if (error != 0)
      while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
      }
  }
  ::flock(fd, LOCK_UN);
  return error;
}

}  // namespace trv
