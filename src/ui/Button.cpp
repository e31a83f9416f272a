/*
 * Wraps a Qt push button so that its clicks and the form's Enter and Esc keys meet in Click.
 */
#include "ui/Button.h"

#include <QPushButton>

#include "ui/Form.h"
#include "ui/QtText.h"
#include "ui/VirtualKeys.h"

TButton::TButton(TComponent* owner) : TWinControl(owner, new QPushButton, false) {
  SetTabStop(true);
  // Qt's own automatic default button stays off, leaving Enter to this layer.
  Button()->setAutoDefault(false);
  SetBounds(0, 0, 75, 25);
  QObject::connect(Button(), &QPushButton::clicked, [this] { Click(); });
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(Widget()); }

void TButton::Click() {
  // Set before OnClick runs, so the handler can still reset it and keep the form open.
  if (modalResult_ != mrNone)
    if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

bool TButton::DialogKey(unsigned short key) {
  bool mine = (key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_);
  if (!mine || !CanFocus()) return false;
  Click();
  return true;
}

void TButton::CaptionChanged() {
  Button()->setText(trv::ToQString(caption_));
  TWinControl::CaptionChanged();
}
