/*
 * Adds the highlighted and pointed frames and the drawn item to the shared task record.
 */
#include "scenario/Cthiscwiczenie.h"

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

void CThisCwiczenie::SetItem(CCwZirwantelos& stored) {
  // Shuffled before the copy, so that group and task hold the same word order.
  stored.ShuffleWords();
  item = stored;
}
