/*
 * Sets up the label once, then recomputes its band on request: a parent 605 high gives height 100
 * and top 252.
 */
#include "controlbar/Tlinfo.h"

#include "ui/WinControl.h"

TLInfo::TLInfo(TComponent* owner) : TLabel(owner) {
  if (owner && owner->AsWinControl()) SetParent(owner->AsWinControl());
  SetAutoSize(false);
  SetTransparent(true);
  SetAlignment(taCenter);
  SetLayout(tlCenter);
  SetLeft(0);
}

void TLInfo::FitBand() {
  TWinControl* parent = Parent();
  if (!parent) return;
  const int height = parent->Height() / 6;
  SetBounds(Left(), (parent->Height() - height) / 2, parent->Width(), height);
}
