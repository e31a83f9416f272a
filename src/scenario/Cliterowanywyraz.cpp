/*
 * Cleans a spelled word in one pass, adding each kept byte to both members, so that they stay in
 * step.
 */
#include "scenario/Cliterowanywyraz.h"

CLiterowanyWyraz::CLiterowanyWyraz(const std::string& spelling) {
  for (char c : spelling) {
    switch (c) {
      case '.':
      case '!':
      case '?':
      case ',':
      case '(':
      case ')':
      case '/':
      case '|':
        continue;
      case '_':
        c = ' ';
        break;
      default:
        break;
    }
    m_vsLetter.emplace_back(1, c);
    m_sWord.push_back(c);
  }
}
