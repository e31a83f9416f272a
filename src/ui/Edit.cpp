/*
 * The text lives in the QLineEdit alone, so the caption is read from and written to the widget,
 * and its textChanged signal raises OnChange. Changes of font, border, Ctl3D and auto-size all end
 * in AdjustHeight.
 */
#include "ui/Edit.h"

#include <QFontMetrics>
#include <QLineEdit>

#include "ui/QtColor.h"
#include "ui/QtText.h"

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit, false) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
  AdjustHeight();
  QObject::connect(Line(), &QLineEdit::textChanged, [this] {
    if (OnChange) RunGuarded([&] { OnChange(this); });
  });
}

QLineEdit* TEdit::Line() const { return static_cast<QLineEdit*>(Widget()); }

std::string TEdit::Caption() const { return trv::FromQString(Line()->text()); }

void TEdit::SetCaption(const std::string& text) {
  QString q = trv::ToQString(text);
  // setText moves the cursor to the end and clears the undo history, so an equal text is not set
  // again.
  if (q != Line()->text()) Line()->setText(q);
}

bool TEdit::ReadOnly() const { return Line()->isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly) { Line()->setReadOnly(readOnly); }

void TEdit::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  Line()->setFrame(style != bsNone);
  AdjustHeight();
}

void TEdit::SetCtl3D(bool ctl3D) {
  ctl3D_ = ctl3D;
  AdjustHeight();
}

void TEdit::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustHeight();
}

void TEdit::AdjustHeight() {
  if (!autoSize_) return;
  QFontMetrics m(Font().ToQFont());
  // A font 13 pixels high gives a height of 21 with Ctl3D and 19 without.
  SetHeight(m.height() + (ctl3D_ ? 8 : 6));
}

void TEdit::FontChanged() {
  TWinControl::FontChanged();
  AdjustHeight();
}

void TEdit::ColorChanged() {
  QPalette pal = Line()->palette();
  pal.setColor(QPalette::Base, trv::ToQColor(Color()));
  Line()->setPalette(pal);
  TWinControl::ColorChanged();
}
