// TRadioButton: one choice among the radio buttons of the same parent. Checking one (by the
// user or by the program) unchecks its siblings and raises its OnClick; unchecking raises
// nothing, and a click on a checked button changes nothing. A new radio button is 113 x 17,
// unchecked, on its parent's colour.
#pragma once

#include "ui/WinControl.h"

class QRadioButton;

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner);

  const char* ClassName() const override { return "TRadioButton"; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  void RadioSiblingChecked(TControl* checked) override;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  bool ClicksOnRelease() const override { return false; }

 private:
  QRadioButton* Button() const;
  bool checked_ = false;
};
