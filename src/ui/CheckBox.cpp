/*
 * Keeps the checked state beside a Qt check box and raises the click event when that state
 * changes. A user's click reaches SetChecked through Qt's clicked signal, after Qt has already
 * toggled the box; a change by the program enters SetChecked directly and moves the box from
 * there.
 */
#include "ui/CheckBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "ui/QtColor.h"
#include "ui/QtText.h"

namespace {

// A click anywhere on the control toggles it, as on the original platform.
class WholeCheckBox : public QCheckBox {
 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new WholeCheckBox, false) {
  SetTabStop(true);
  Box()->setAutoFillBackground(true);
  Box()->setBackgroundRole(QPalette::Window);  // a button fills with its Button colour otherwise
  SetBounds(0, 0, 97, 17);
  ColorChanged();
  QObject::connect(Box(), &QCheckBox::clicked, [this](bool checked) {
    if (checked != checked_) SetChecked(checked);
  });
}

QCheckBox* TCheckBox::Box() const { return static_cast<QCheckBox*>(Widget()); }

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  // Stored before Click runs, so a handler that reads the state sees the new one, and setting it
  // again stops at the test above.
  checked_ = checked;
  {
    QSignalBlocker block(Box());
    Box()->setChecked(checked);
  }
  Click();
}

void TCheckBox::CaptionChanged() {
  Box()->setText(trv::ToQString(caption_));
  TWinControl::CaptionChanged();
}

void TCheckBox::ColorChanged() {
  QPalette pal = Box()->palette();
  pal.setColor(QPalette::Window, trv::ToQColor(Color()));
  Box()->setPalette(pal);
  TWinControl::ColorChanged();
}
