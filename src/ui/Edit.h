// TEdit: a one-line text field. Its Text (Caption) is what it shows, typed or set; OnChange runs
// after every change of it, by the user or by the program. ReadOnly stops typing. BorderStyle
// bsSingle (the default) draws a border, bsNone none; Ctl3D (the default) makes the border
// three-dimensional. With AutoSize (the default) the height follows the font: one line plus 8
// pixels (6 without Ctl3D). A new edit is 121 wide, on the window colour, and takes the focus
// with Tab.
#pragma once

#include "ui/WinControl.h"

class QLineEdit;

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  const char* ClassName() const override { return "TEdit"; }

  std::string Caption() const override;
  void SetCaption(const std::string& text) override;

  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool ctl3D);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  TNotifyEvent OnChange;

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  QLineEdit* Line() const;
  void AdjustHeight();

  TBorderStyle borderStyle_ = bsSingle;
  bool ctl3D_ = true;
  bool autoSize_ = true;
};
