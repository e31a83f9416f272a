// TLInfo: the exercise window's large information line ("Proszę wybrać właściwą nazwę.",
// "PAUZA", "KONIEC TRENINGU"): a transparent label, not sized to its text, its text centred
// both ways. The window sets its text, font and vertical position; the control only fixes its
// band through FitBand(): the parent's full width, a sixth of its height, vertically centred.
// Owned by its owner; without a windowed owner it has no parent until one is given.
#pragma once

#include "ui/Label.h"

class TLInfo : public TLabel {
 public:
  // The parent is owner when owner is a windowed control.
  explicit TLInfo(TComponent* owner);

  const char* ClassName() const override { return "TLInfo"; }

  // Width = parent width, Height = parent height / 6, Top = (parent height - Height) / 2.
  // Does nothing without a parent.
  void FitBand();
};
