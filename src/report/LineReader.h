// LineReader: the lines of one file, read in pieces, each line held only while it is looked at.
//
// The file is opened without waiting (a FIFO or a device is refused, see OpenRegularFile) and,
// when noLinks is set, never through a symbolic link. Lines end in LF; a CR before it is dropped.
// A line longer than kMaxLineBytes is not held: Next gives it as empty text with tooLong set,
// and the reader goes on after its LF. Memory stays at one buffer and one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/DateTime.h"
#include "report/Notes.h"

namespace trv::report {

inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

class LineReader {
 public:
  LineReader(const std::string& path, bool noLinks);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when the file could not be opened; error says why (UTF-8).
  bool Open() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }

  // The next line; false at the end of the file (or at a read error, which sets Error()).
  bool Next(std::string& line, bool& tooLong);
  // The number of the line Next gave last, from 1.
  std::size_t LineNumber() const { return number_; }
  // Reads no more than bytes of the file: what lies beyond is as if the file ended there (a line
  // cut there is given as it is). True when the file is longer than that.
  bool Limit(std::uint64_t bytes);

 private:
  bool Fill();

  int fd_ = -1;
  std::string error_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool eof_ = false;
  std::size_t number_ = 0;
  std::uint64_t read_ = 0;
  std::uint64_t limit_ = UINT64_MAX;
};

// Opens every file of folder named yyyy-mm-dd + suffix (".log", ".tasks.tsv"), in the order of
// the days and never through a link, and hands read its name, its day and a reader over it; a
// file that cannot be opened gets a note instead. Other names are passed over.
void ForEachDayFile(const std::string& folder, const std::string& suffix, Notes& notes,
                    const std::function<void(const std::string& name, TDateTime day, LineReader& in)>& read);

}  // namespace trv::report
