#include "ui/GroupBox.h"

#include <QGroupBox>

#include "ui/QtColor.h"
#include "ui/QtText.h"

TGroupBox::TGroupBox(TComponent* owner) : TGroupBox(owner, new QGroupBox) {}

TGroupBox::TGroupBox(TComponent* owner, QGroupBox* box) : TWinControl(owner, box, false) {
  box->setFocusPolicy(Qt::NoFocus);
  box->setAutoFillBackground(true);
  SetBounds(0, 0, 185, 105);
  ColorChanged();
}

QGroupBox* TGroupBox::Box() const { return static_cast<QGroupBox*>(Widget()); }

void TGroupBox::CaptionChanged() {
  Box()->setTitle(trv::ToQString(caption_));
  TWinControl::CaptionChanged();
}

void TGroupBox::ColorChanged() {
  QPalette pal = Box()->palette();
  pal.setColor(QPalette::Window, trv::ToQColor(Color()));
  Box()->setPalette(pal);
  TWinControl::ColorChanged();
}
