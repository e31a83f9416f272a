// Notes: what the report's readers found wrong in their input (a damaged line, a file that could
// not be read), as Polish sentences in UTF-8. The report shows them at its end and trv-report
// prints them on standard error. At most kMaxNotes are kept; the rest are only counted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trv::report {

class Notes {
 public:
  static constexpr std::size_t kMaxNotes = 100;

  void Add(const std::string& utf8) {
    if (lines_.size() < kMaxNotes)
      lines_.push_back(utf8);
    else
      ++dropped_;
  }
  // A note about line number of file.
  void AddAt(const std::string& file, std::size_t line, const std::string& what) {
    Add(file + ", wiersz " + std::to_string(line) + ": " + what);
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t Dropped() const { return dropped_; }

 private:
  std::vector<std::string> lines_;
  std::size_t dropped_ = 0;
};

}  // namespace trv::report
