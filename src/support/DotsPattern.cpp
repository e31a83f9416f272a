#include "support/DotsPattern.h"

namespace trv {

std::string DotsPattern(const std::string& word) {
  std::string dots = "...";
  // "ab cd" grows from "..." through "....." to ".. ...".
  for (std::size_t i = 1; word.size() >= dots.size(); ++i)
    dots.insert(i - 1, 1, word[i - 1] == ' ' ? ' ' : '.');
  return dots;
}

}  // namespace trv
