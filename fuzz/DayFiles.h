// The day files of a fuzzer's input: the part before a line holding only a form feed is the file
// of one day, the part after it the next day's, so that the readers' passage from day to day is
// reached too.
#pragma once

#include <string>
#include <utility>

namespace trv::fuzz {

inline std::pair<std::string, std::string> SplitDays(const std::string& input) {
  const std::size_t mark = input.find("\n\f\n");
  if (mark == std::string::npos) return {input, std::string()};
  return {input.substr(0, mark + 1), input.substr(mark + 3)};
}

}  // namespace trv::fuzz
