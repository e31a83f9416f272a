#include "ui/RadioButton.h"

#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/QtColor.h"
#include "ui/QtText.h"

namespace {

// A click anywhere on the control checks it, as on the original platform.
class WholeRadioButton : public QRadioButton {
 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, new WholeRadioButton, false) {
  SetTabStop(true);
  Button()->setAutoExclusive(false);
  Button()->setAutoFillBackground(true);
  SetBounds(0, 0, 113, 17);
  ColorChanged();
  QObject::connect(Button(), &QRadioButton::clicked, [this] {
    if (checked_) {
      QSignalBlocker block(Button());
      Button()->setChecked(true);
      return;
    }
    SetChecked(true);
  });
}

QRadioButton* TRadioButton::Button() const { return static_cast<QRadioButton*>(Widget()); }

void TRadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  {
    QSignalBlocker block(Button());
    Button()->setChecked(checked);
  }
  if (!checked) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (p->Controls(i) != this) p->Controls(i)->RadioSiblingChecked(this);
  Click();
}

void TRadioButton::RadioSiblingChecked(TControl* checked) { SetChecked(false); }

void TRadioButton::CaptionChanged() {
  Button()->setText(trv::ToQString(caption_));
  TWinControl::CaptionChanged();
}

void TRadioButton::ColorChanged() {
  QPalette pal = Button()->palette();
  pal.setColor(QPalette::Window, trv::ToQColor(Color()));
  Button()->setPalette(pal);
  TWinControl::ColorChanged();
}
