// CLiterowanyWyraz: a word as spelled in a material file, cleaned for display. Construction does
// all the work: the punctuation . ! ? , ( ) / and | is dropped, an underscore becomes a space,
// every other byte is kept as it is (Windows-1250 bytes, compared one by one). So "pani_domu,"
// gives "pani domu" and "kto?" gives "kto".
#pragma once

#include <string>
#include <vector>

class CLiterowanyWyraz {
 public:
  explicit CLiterowanyWyraz(const std::string& spelling);

  std::vector<std::string> m_vsLetter;  // the kept characters, one per string, in order
  std::string m_sWord;                  // the kept characters joined: the cleaned word
};
