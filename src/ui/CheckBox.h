// TCheckBox: a box with a caption that is checked or not. Changing Checked, by the user's click
// or by the program, raises OnClick, but only when the state really changes: setting the state
// it already has does nothing. A new check box is 97 x 17, unchecked, on its parent's colour.
#pragma once

#include "ui/WinControl.h"

class QCheckBox;

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  const char* ClassName() const override { return "TCheckBox"; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  bool ClicksOnRelease() const override { return false; }

 private:
  QCheckBox* Box() const;
  bool checked_ = false;
};
