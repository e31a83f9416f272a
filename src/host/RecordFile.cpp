#include "host/RecordFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/AppendWhole.h"
#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

std::string Reason(int error) { return FileErrorText(error); }

// A FIFO with a reader or a character device at path, opened for writing without waiting; -1
// with errno when path is neither (EINVAL; ENOENT when nothing is there) or cannot be opened
// (ENXIO: a FIFO without a reader).
int OpenStream(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // A pipe's reader takes the line at its own pace; a device is never waited on.
  if (S_ISFIFO(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// AppendWhole on a pipe whose reader went away: EPIPE for the caller to say, not the signal that
// would end trv-host on the spot (the signal is held for the write, and one it raised dropped).
int AppendToStream(int fd, const std::string& line) {
  sigset_t pipe;
  sigset_t old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  const bool wasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe, &old);
  const int failure = AppendWhole(fd, line, "\n");
  if (failure == EPIPE && !wasPending) {
    const timespec now{0, 0};
    while (::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return failure;
}

bool IsStream(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

}  // namespace

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Open(const std::string& path, const std::string& what, std::string* error, Kind kind) {
  Close();
  const bool asStream = kind == Kind::kStream && IsStream(path);
  const int fd = asStream ? OpenStream(path) : OpenForAppending(path, kind == Kind::kBelowDataFolder);
  if (fd < 0) {
    const std::string reason =
        asStream && errno == ENXIO ? "to potok, z którego nikt nie czyta" : Reason(errno);
    *error = "nie można otworzyć " + what + " " + path + " do dopisywania: " + reason;
    return false;
  }
  fd_ = fd;
  stream_ = asStream;
  path_ = path;
  what_ = what;
  return true;
}

bool RecordFile::Append(const std::string& line, std::string* error) {
  if (fd_ < 0) {
    *error = "nie otwarto " + what_;
    return false;
  }
  const int failure = stream_ ? AppendToStream(fd_, line) : AppendWhole(fd_, line, "\n");
  if (failure != 0) {
    *error = "nie można zapisać " + what_ + " " + path_ + ": " + SystemErrorText(failure);
    return false;
  }
  return true;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AppendRecordLine(const std::string& path, const std::string& what, const std::string& line,
                      std::string* error) {
  RecordFile file;
  return file.Open(path, what, error, RecordFile::Kind::kBelowDataFolder) && file.Append(line, error);
}

}  // namespace trv
