// TComboBox: a drop-down list. With the style csDropDownList the user can only pick one of the
// Items and Text is the picked item's text ("" with none picked); with csDropDown (the style of
// a new combo box) the text can also be typed. ItemIndex is the picked item, -1 for none;
// setting it, or Text, by program raises no event. A pick by the user runs OnClick, then
// OnChange. Changing Items keeps ItemIndex when it is still valid, else clears it. A new combo
// box is 145 x 21, on the window colour. Its field is filled with its colour in both styles, as
// an edit's is.
#pragma once

#include "ui/Strings.h"
#include "ui/WinControl.h"

class QComboBox;

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);

  const char* ClassName() const override { return "TComboBox"; }

  TStrings& Items() { return items_; }
  int ItemIndex() const;
  void SetItemIndex(int index);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);

  std::string Caption() const override;
  // csDropDownList: picks the item with that text (ignoring case), or none; csDropDown: shows it.
  void SetCaption(const std::string& text) override;

  TNotifyEvent OnChange;

 protected:
  void ColorChanged() override;
  bool ClicksOnRelease() const override { return false; }

 private:
  QComboBox* Box() const;
  void Rebuild();

  TStrings items_;
  TComboBoxStyle style_ = csDropDown;
};
