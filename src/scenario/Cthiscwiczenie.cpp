#include "scenario/Cthiscwiczenie.h"

void CThisCwiczenie::Reset() {
  CBaseAktualneCw::Reset();
  selected = 0;
  pointed = 0;
}

void CThisCwiczenie::SetSelected(int i) {
  if (i >= 0 && i <= maxIndex) selected = i;
}

int CThisCwiczenie::Selected() {
  if (selected < 0 || selected > maxIndex) selected = 0;
  return selected;
}

void CThisCwiczenie::SetPointed(int i) {
  if (i <= 0)
    pointed = maxIndex;
  else if (i > maxIndex)
    pointed = 1;
  else
    pointed = i;
}

int CThisCwiczenie::Pointed() {
  if (pointed < 0 || pointed > maxIndex) pointed = 0;
  return pointed;
}

void CThisCwiczenie::SetItem(CCwZirwantelos& stored) {
  stored.ShuffleWords();
  item = stored;
}
