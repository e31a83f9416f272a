// TRadioButton: one choice among the radio buttons of the same parent. Checking one (by the
// user or by the program) unchecks its siblings and raises its OnClick; unchecking raises
// nothing, and a click on a checked button changes nothing. A new radio button is 113 x 17,
// unchecked, on its parent's colour.
//
// Keys, as in a group of radio buttons on the original platform: while one has the focus, the
// arrow keys move the focus and the check to the next (Down, Right) or previous (Up, Left)
// radio button of the same parent that is visible and enabled, wrapping round; only the checked
// one is a tab stop, so Tab enters the group at its choice.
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
  void KeyDown(unsigned short& key, TShiftState shift) override;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  bool ClicksOnRelease() const override { return false; }

 private:
  QRadioButton* Button() const;
  // The radio button of the same parent that the arrows move to from this one, or null.
  TRadioButton* Neighbour(bool forward) const;
  bool checked_ = false;
};
