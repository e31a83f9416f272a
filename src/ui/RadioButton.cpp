/*
 * Wraps a QRadioButton but keeps the state in checked_ and applies the one-choice rule itself.
 * Mouse clicks and arrow keys both lead to SetChecked, which updates the widget, unchecks the
 * siblings through RadioSiblingChecked and then raises Click.
 */
#include "ui/RadioButton.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/QtColor.h"
#include "ui/QtText.h"
#include "ui/VirtualKeys.h"

namespace {

// A click anywhere on the control checks it, as on the original platform.
class WholeRadioButton : public QRadioButton {
 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, new WholeRadioButton, false) {
  SetTabStop(false);
  // Qt's own exclusivity would uncheck sibling widgets without updating their checked_.
  Button()->setAutoExclusive(false);
  Button()->setAutoFillBackground(true);
  SetBounds(0, 0, 113, 17);
  ColorChanged();
  QObject::connect(Button(), &QRadioButton::clicked, [this] {
    // Qt has already toggled the widget when clicked arrives, so a click on a checked button has
    // switched it off; it is put back without raising Click.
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
  SetTabStop(checked);
  {
    QSignalBlocker block(Button());
    Button()->setChecked(checked);
  }
  // Unchecking ends here, so a sibling told to uncheck neither notifies the group again nor raises
  // Click.
  if (!checked) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (p->Controls(i) != this) p->Controls(i)->RadioSiblingChecked(this);
  // Comes last, so a click handler finds the siblings already told to uncheck.
  Click();
}

void TRadioButton::RadioSiblingChecked(TControl* checked) { SetChecked(false); }

TRadioButton* TRadioButton::Neighbour(bool forward) const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  std::vector<TRadioButton*> group;
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    // This button joins the group whatever its name or state, so the find below succeeds; the
    // others must match the exact class name, which the cast relies on.
    if (c == this || (std::string_view(c->ClassName()) == "TRadioButton" && c->Visible() && c->Enabled()))
      group.push_back(static_cast<TRadioButton*>(c));
  }
  const auto n = static_cast<std::ptrdiff_t>(group.size());
  if (n < 2) return nullptr;
  const std::ptrdiff_t at = std::find(group.begin(), group.end(), this) - group.begin();
  // Adding n before the second remainder keeps the index from going negative: from position 0 of 3
  // going back, (-1 % 3 + 3) % 3 is 2, the last button.
  return group[static_cast<std::size_t>(((at + (forward ? 1 : -1)) % n + n) % n)];
}

void TRadioButton::KeyDown(unsigned short& key, TShiftState shift) {
  // The base class sees the key first and may change it, in which case the arrow handling is
  // skipped.
  TWinControl::KeyDown(key, shift);
  if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT) return;
  const bool forward = key == VK_DOWN || key == VK_RIGHT;
  key = 0;
  TRadioButton* next = Neighbour(forward);
  if (!next) return;
  // The token is taken before SetFocus because code run by the focus change may destroy next; it
  // is checked only if still alive.
  auto token = next->LifeToken();
  next->SetFocus();
  if (Alive(token)) next->SetChecked(true);
}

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
