/*
 * Alternates two searches, one for the start of a word and one for its end, until no start is
 * left.
 */
#include "support/Cstringmanipulator.h"

void CStringManipulator::Tokenize(const std::string& text, const std::string& delimiters,
                                  std::vector<std::string>& words) const {
  std::size_t begin = text.find_first_not_of(delimiters);
  while (begin != std::string::npos) {
    std::size_t end = text.find_first_of(delimiters, begin);
    // The last word may have no delimiter after it.
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(begin, end - begin));
    begin = text.find_first_not_of(delimiters, end);
  }
}
