// TGroupBox: a windowed container drawn as a titled frame (its caption is the title). Children
// are placed relative to its top-left corner. A new group box is 185 x 105 and takes its
// parent's colour.
#pragma once

#include "ui/WinControl.h"

class QGroupBox;

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  const char* ClassName() const override { return "TGroupBox"; }

 protected:
  TGroupBox(TComponent* owner, QGroupBox* box);
  void CaptionChanged() override;
  void ColorChanged() override;
  QGroupBox* Box() const;
};
