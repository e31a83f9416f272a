/*
 * Fills one item word by word, completes its picture names and shuffles its answers; m_sName keeps
 * the first word added, so the right answer is still known after a shuffle.
 */
#include "scenario/CCwZirwantelos.h"

#include <algorithm>
#include <utility>

#include "archive/PictureNames.h"
#include "scenario/ModuleRandom.h"

void CCwZirwantelos::Clear() { *this = CCwZirwantelos(); }

void CCwZirwantelos::AddWord(const std::string& text) {
  m_vsWord.push_back(text);
  m_vsLoaded.push_back(text);
  if (m_vsWord.size() == 1) m_sName = text;
}

void CCwZirwantelos::AppendToBefore(const std::string& text) {
  m_sBefore += ' ';
  m_sBefore += text;
}

std::string CCwZirwantelos::Word(int i) const {
  if (i < 0 || i >= WordCount()) return {};
  return m_vsWord[static_cast<std::size_t>(i)];
}

void CCwZirwantelos::ShuffleWords() {
  for (int k = 1; k < WordCount(); ++k) {
    const int other = trv::RandomBelow(k + 1);
    std::swap(m_vsWord[static_cast<std::size_t>(k)], m_vsWord[static_cast<std::size_t>(other)]);
  }
}

void CCwZirwantelos::Complete() {
  m_sPicture = trv::PictureEntry(m_sPicture);
  // Starts from m_sPicture as just converted, so the line above has to run first.
  m_sPicture2 = trv::UnderscoredEntry(m_sPicture);
}
