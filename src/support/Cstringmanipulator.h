// CStringManipulator: splits a line of text into words. Stateless.
#pragma once

#include <string>
#include <vector>

class CStringManipulator {
 public:
  // Appends to words, in order, every maximal run of characters of text that holds none of the
  // characters of delimiters. No empty words; words is not cleared first.
  void Tokenize(const std::string& text, const std::string& delimiters,
                std::vector<std::string>& words) const;
};
