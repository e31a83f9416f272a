// CThisCwiczenie: this module's current task, CBaseAktualneCw plus the drawn item (a copy, its
// words already shuffled), the text the slot must hold to be right, and which of the five frames
// is highlighted (0 the answer slot, 1 to 4 the word tiles) or was last pointed at.
#pragma once

#include <string>

#include "scenario/CCwZirwantelos.h"
#include "scenario/Cbaseaktualnecw.h"

class CThisCwiczenie : public CBaseAktualneCw {
 public:
  // The base reset, then selected and pointed 0. The item keeps its content until the next draw.
  void Reset() override;

  // Taken only when 0 <= i <= maxIndex.
  void SetSelected(int i);
  // The highlighted frame, 0 to maxIndex.
  int Selected() const { return selected; }
  // i when 1 <= i <= maxIndex; maxIndex when i <= 0; 1 when i > maxIndex (stepping past either
  // end wraps around).
  void SetPointed(int i);
  // The tile last pointed at, 1 to maxIndex; 0 until the first SetPointed after a reset.
  int Pointed() const { return pointed; }
  int MaxIndex() const { return maxIndex; }

  // Shuffles the words of the item stored in its group (which keeps the new order) and copies it
  // into item. With words below the item's count the copy keeps, in the shuffled order, the
  // right word and the first words - 1 wrong words as the item lists them.
  void SetItem(CCwZirwantelos& stored, int words = 4);

  std::string Word(int i) const { return item.Word(i); }
  const std::string& Name() const { return item.m_sName; }
  const std::string& Question() const { return item.m_sQuestion; }
  const std::string& SecondQuestion() const { return item.m_sQuestion2; }
  const std::string& TextBefore() const { return item.m_sBefore; }
  const std::string& TextAfter() const { return item.m_sAfter; }

  std::string expectedText;  // set by the window when the task is presented
  CCwZirwantelos item;

 private:
  static constexpr int maxIndex = 4;  // the answer slot is 0, the four word tiles 1 to 4
  int selected = 0;
  int pointed = 0;
};
