/*
 * Answers for the screen's size, resolution and pointer, and keeps the list of forms. Sizes and
 * pointer fall back to stored or fixed values while no Qt application exists. The pointer uses
 * Qt's stack of override cursors, and overridden_ records whether this object has an entry on it.
 */
#include "ui/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui/Form.h"
#include "ui/QtCursor.h"

TScreen::TScreen() : TComponent(nullptr) {}

TScreen::~TScreen() {
  // Takes back the entry this object pushed; without an application there is no stack to restore.
  if (overridden_ && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

int TScreen::Width() const {
  if (width_ > 0) return width_;
  if (QGuiApplication::instance())
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().width();
  return 1024;
}

int TScreen::Height() const {
  if (height_ > 0) return height_;
  if (QGuiApplication::instance())
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().height();
  return 768;
}

void TScreen::SetSize(int w, int h) {
  // Both sizes are fixed or neither: SetSize(800, 0) clears both.
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  } else {
    width_ = height_ = 0;
  }
}

int TScreen::PixelsPerInch() const { return ppi_; }

void TScreen::SetPixelsPerInch(int ppi) {
  if (ppi > 0) ppi_ = ppi;
}

TCursor TScreen::Cursor() const { return cursor_; }

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  // Without an application the value is only remembered, not shown.
  if (!QGuiApplication::instance()) return;
  if (cursor == crDefault) {
    if (overridden_) QGuiApplication::restoreOverrideCursor();
    overridden_ = false;
    return;
  }
  QCursor shape(trv::QtCursorShape(cursor));
  // Changing the top entry instead of pushing another keeps at most one entry, so a single restore
  // brings the controls' own pointers back.
  if (overridden_)
    QGuiApplication::changeOverrideCursor(shape);
  else
    QGuiApplication::setOverrideCursor(shape);
  overridden_ = true;
}

int TScreen::FormCount() const { return static_cast<int>(forms_.size()); }

TCustomForm* TScreen::Forms(int i) const {
  if (i < 0 || i >= FormCount()) return nullptr;
  return forms_[i];
}

TCustomForm* TScreen::ActiveForm() const {
  TCustomForm* last = nullptr;
  QWidget* active = QApplication::instance() ? QApplication::activeWindow() : nullptr;
  for (TCustomForm* f : forms_) {
    if (!f->Visible()) continue;
    if (active && f->Widget() == active) return f;
    // Forms stand in the order they were added, so the fallback is the visible form added last.
    last = f;
  }
  return last;
}

void TScreen::AddForm(TCustomForm* form) {
  // Null and forms already listed are ignored, so RemoveForm has at most one entry to erase.
  if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
  auto it = std::find(forms_.begin(), forms_.end(), form);
  if (it != forms_.end()) forms_.erase(it);
}
