// CCwZirwantelos: one item of the material, a picture with the question above it and up to four
// answer words, the first of which (as loaded) is the picture's correct name. Items are plain
// values: copying copies every member. All texts are Windows-1250 bytes.
#pragma once

#include <string>
#include <vector>

class CCwZirwantelos {
 public:
  // Empties the word list and every text.
  void Clear();
  // Appends text to the words; the first word added also becomes m_sName.
  void AddWord(const std::string& text);
  // m_sBefore += " " + text.
  void AppendToBefore(const std::string& text);
  // Word i, or an empty string when i is outside the list.
  std::string Word(int i) const;
  int WordCount() const { return static_cast<int>(m_vsWord.size()); }
  // Puts the words in a random order (ModuleRandom): for k from 1 to the last position, exchange
  // the word at k with the one at a position drawn from 0 to k. m_sName is left alone, so it
  // still names the correct word wherever that now stands.
  void ShuffleWords();
  // Turns the picture name held in m_sPicture into the archive name "fot\" + name + ".jpg", and
  // m_sPicture2 into the same with every space replaced by an underscore.
  void Complete();

  std::vector<std::string> m_vsWord;    // the answer words, at most four as loaded
  std::vector<std::string> m_vsLoaded;  // the same words in the order they were loaded
  std::string m_sName;                  // the correct name
  std::string m_sQuestion;              // shown above the picture
  std::string m_sQuestion2;             // a second question line; empty in this module
  std::string m_sPicture;               // archive name of the picture
  std::string m_sPicture2;              // m_sPicture with spaces as underscores
  std::string m_sAfter;                 // text after the answer word; empty in this module
  std::string m_sBefore;                // text before the answer word, each token with a space in front
};
