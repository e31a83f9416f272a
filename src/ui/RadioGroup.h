// TRadioGroup: a group box holding one radio button per item of Items, one under another.
// ItemIndex is the checked item, -1 for none (the start). Changing it, by the user's click or
// by the program, raises OnClick when it really changes. The item buttons are part of the
// group, not controls of their own: the group's child list does not hold them. On an item that
// has the focus, the arrow keys move the check and the focus to the next item (Down, Right) or
// the previous one (Up, Left), wrapping round, as a group of radio buttons does on the original
// platform.
#pragma once

#include <vector>

#include "ui/GroupBox.h"
#include "ui/Strings.h"

class QObject;
class QRadioButton;

class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);

  const char* ClassName() const override { return "TRadioGroup"; }

  TStrings& Items() { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

 protected:
  void Resize() override;
  void FontChanged() override;
  bool ClicksOnRelease() const override { return false; }

 private:
  void Rebuild();
  void Arrange();
  void ShowIndex();
  void MoveByArrow(bool forward);

  TStrings items_;
  int itemIndex_ = -1;
  std::vector<QRadioButton*> buttons_;
  QObject* arrows_ = nullptr;  // owned by the group's widget
};
