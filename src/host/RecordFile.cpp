#include "host/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/AppendWhole.h"
#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

std::string Reason(int error) { return FileErrorText(error); }

}  // namespace

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Open(const std::string& path, const std::string& what, std::string* error, bool noFollow) {
  Close();
  const int fd = OpenForAppending(path, noFollow);
  if (fd < 0) {
    *error = "nie można otworzyć " + what + " " + path + " do dopisywania: " + Reason(errno);
    return false;
  }
  fd_ = fd;
  path_ = path;
  what_ = what;
  return true;
}

bool RecordFile::Append(const std::string& line, std::string* error) {
  if (fd_ < 0) {
    *error = "nie otwarto " + what_;
    return false;
  }
  const int failure = AppendWhole(fd_, line, "\n");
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
  return file.Open(path, what, error, true) && file.Append(line, error);
}

}  // namespace trv
