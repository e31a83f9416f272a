/*
 * Reads one file through a single string buffer. Next looks for a line feed from at_ onwards and,
 * when there is none, has Fill drop the used bytes and append another piece. read_ counts the
 * bytes taken so far and limit_ caps them, so reaching the cap looks like the end of the file.
 * ForEachDayFile puts such a reader over each dated file of a folder.
 */
#include "report/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Files.h"
#include "platform/SystemError.h"
#include "report/TextTools.h"

namespace trv::report {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LineReader::LineReader(const std::string& path, bool noLinks) {
  fd_ = OpenRegularFile(path, O_RDONLY | (noLinks ? O_NOFOLLOW : 0));
  if (fd_ < 0) error_ = FileErrorText(errno);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

// The cap holds even when fstat fails; the result is then false.
bool LineReader::Limit(std::uint64_t bytes) {
  limit_ = bytes;
  struct stat info {};
  return fd_ >= 0 && ::fstat(fd_, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > bytes;
}

bool LineReader::Fill() {
  if (eof_ || read_ >= limit_) {
    eof_ = true;
    return false;
  }
  // Used bytes go first, so the buffer holds just the unfinished line before it grows. This moves
  // the text, so Next must search again from at_.
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  const std::size_t old = buffer_.size();
  // With a limit of 100000, the first piece asks for 65536 bytes and the second for 34464.
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, limit_ - read_));
  buffer_.resize(old + want);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + old, want);
  } while (n < 0 && errno == EINTR);
  if (n > 0) read_ += static_cast<std::uint64_t>(n);
  if (n < 0) error_ = FileErrorText(errno);
  buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
  if (n <= 0) eof_ = true;
  return n > 0;
}

bool LineReader::Next(std::string& line, bool& tooLong) {
  if (fd_ < 0) return false;
  tooLong = false;
  line.clear();
  while (true) {
    const std::size_t lf = buffer_.find('\n', at_);
    if (lf != std::string::npos) {
      if (!tooLong) line.assign(buffer_, at_, lf - at_);
      at_ = lf + 1;
      break;
    }
    if (buffer_.size() - at_ > kMaxLineBytes) {
      // Too long: drop what is held of it and keep looking for its end.
      tooLong = true;
      at_ = buffer_.size();
    }
    if (!Fill()) {
      // Text after the last LF is still a line: "a\nb" gives "a" and "b", while "a\n" gives only
      // "a". After a read error the held text is likewise given first.
      if (at_ >= buffer_.size() && !tooLong) return false;
      if (!tooLong) line.assign(buffer_, at_, std::string::npos);
      at_ = buffer_.size();
      break;
    }
  }
  // A whole line may lie in the buffer and still be too long. A CR counts here, since it is cut
  // only below.
  if (!tooLong && line.size() > kMaxLineBytes) {
    tooLong = true;
    line.clear();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++number_;
  return true;
}

void ForEachDayFile(const std::string& folder, const std::string& suffix, Notes& notes,
                    const std::function<void(const std::string& name, TDateTime day, LineReader& in)>& read) {
  for (const std::string& name : ListFiles(folder, "*" + suffix)) {
    TDateTime day = 0;
    if (name.size() != 10 + suffix.size() || !TryParseDate(name.substr(0, 10), day)) continue;
    LineReader in(folder + "/" + name, true);
    if (!in.Open())
      notes.Add(name + ": pominięty (" + in.Error() + ")");
    else
      read(name, day, in);
  }
}

}  // namespace trv::report
