/*
 * Keeps the drawn item apart from the stored material: SetItem shuffles the stored words, copies
 * the item and trims only the copy, while the frame setters hold their indexes within maxIndex.
 */
#include "scenario/Cthiscwiczenie.h"

#include <algorithm>
#include <utility>
#include <vector>

void CThisCwiczenie::Reset() {
  CBaseAktualneCw::Reset();
  selected = 0;
  pointed = 0;
}

void CThisCwiczenie::SetSelected(int i) {
  if (i >= 0 && i <= maxIndex) selected = i;
}

void CThisCwiczenie::SetPointed(int i) {
  if (i <= 0)
    pointed = maxIndex;
  else if (i > maxIndex)
    pointed = 1;
  else
    pointed = i;
}

void CThisCwiczenie::SetItem(CCwZirwantelos& stored, int words) {
  stored.ShuffleWords();
  item = stored;
  if (words >= item.WordCount() || words < 1) return;
  // The wrong words as listed: the list as loaded less its first word, the right one. An item
  // made without loading keeps its present order.
  const std::vector<std::string>& listed =
      stored.m_vsLoaded.size() == stored.m_vsWord.size() ? stored.m_vsLoaded : stored.m_vsWord;
  // With words 3, the loaded list A B C D and A right, kept becomes A B C; a shuffled D B A C is
  // then shown as B A C.
  std::vector<std::string> kept{item.m_sName};
  bool nameSeen = false;
  for (const std::string& word : listed) {
    if (static_cast<int>(kept.size()) >= words) break;
    if (!nameSeen && word == item.m_sName) {
      nameSeen = true;
      continue;
    }
    kept.push_back(word);
  }
  std::vector<std::string> shown;
  for (const std::string& word : item.m_vsWord) {
    const auto at = std::find(kept.begin(), kept.end(), word);
    if (at == kept.end()) continue;
    // One match uses up one kept entry, so a word listed twice is not shown more often than it was
    // kept.
    kept.erase(at);
    shown.push_back(word);
  }
  item.m_vsWord = std::move(shown);
}
