/*
 * Turns mouse presses, timer ticks and the keys of an associated edit into bounded changes of one
 * number, and paints the two arrows. A press goes through ClickButton, which may move the focus
 * first; ticks and keys enter at Step, which rereads the edit's text, clamps, stores and writes
 * back before it raises OnClick. The two bounds may stand in either order. Focus changes and
 * handlers can destroy the control, so the press path checks its life token before it touches
 * members again.
 */
#include "ui/UpDown.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>

#include "ui/Panel.h"
#include "ui/QtColor.h"
#include "ui/Timer.h"

namespace {

int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

// The number a text holds when it is a whole decimal number with nothing after it.
bool ParseWhole(const std::string& text, long& out) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, blanks alone or a bare sign fail here, and out stays untouched on every failure.
  if (i >= text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
    // The cap stops a long row of digits from overflowing and still lies beyond the 16-bit bounds,
    // so 99999999999 ends as 1000000 and the caller's range check refuses it.
    if (v > 1000000) v = 1000000;
  }
  out = negative ? -v : v;
  return true;
}

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, new QWidget, true) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetBounds(0, 0, 17, 33);
}

TUpDown::~TUpDown() {
  if (associate_) {
    associate_->RemoveFreeNotification(this);
    // Another up-down may have bound itself to the edit since, and its link must stay.
    if (associate_->BoundUpDown() == this) associate_->SetBoundUpDown(nullptr);
  }
}

void TUpDown::SetMin(int v) { min_ = Clamp16(v); }

void TUpDown::SetMax(int v) { max_ = Clamp16(v); }

void TUpDown::ReadAssociate() {
  if (!associate_) return;
  long v;
  // With Min 100 and Max 0 the text 50 is still accepted, while 150 or 5x leaves position_ alone.
  if (ParseWhole(associate_->Caption(), v) && v >= std::min(min_, max_) && v <= std::max(min_, max_))
    position_ = static_cast<int>(v);
}

void TUpDown::WriteAssociate() {
  if (associate_) associate_->SetCaption(std::to_string(position_));
}

int TUpDown::Position() {
  ReadAssociate();
  return position_;
}

void TUpDown::SetPosition(int v) {
  position_ = std::clamp(Clamp16(v), std::min(min_, max_), std::max(min_, max_));
  WriteAssociate();
}

void TUpDown::SetAssociate(TWinControl* edit) {
  if (edit == associate_) return;
  if (associate_) {
    associate_->RemoveFreeNotification(this);
    if (associate_->BoundUpDown() == this) associate_->SetBoundUpDown(nullptr);
  }
  associate_ = edit;
  if (!edit) return;
  edit->FreeNotification(this);
  edit->SetBoundUpDown(this);
  SetBounds(edit->Left() + edit->Width(), edit->Top(), Width(), edit->Height());
  WriteAssociate();
}

void TUpDown::Notification(TComponent* destroyed) {
  if (destroyed == associate_) associate_ = nullptr;
}

void TUpDown::ClickButton(TUDBtnType button) {
  auto token = LifeToken();
  if (associate_ && associate_->CanFocus() && !associate_->Focused()) {
    associate_->SetFocus();
    if (!Alive(token)) return;
  }
  Step(button);
}

void TUpDown::Step(TUDBtnType button) {
  int before = Position();
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Near a limit the step is cut short: from 98 with an increment of 5 and a bound of 100 it lands
  // on 100, and the next one changes nothing and raises no OnClick.
  int after = std::clamp(before + (button == btNext ? increment_ : -increment_), lo, hi);
  if (after == before) return;
  SetPosition(after);
  if (OnClick) RunGuarded([&] { OnClick(this, button); });
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  auto token = LifeToken();
  TWinControl::MouseDown(button, shift, x, y);
  if (!Alive(token) || button != mbLeft || !Enabled()) return;
  const TUDBtnType half = y < Height() / 2 ? btNext : btPrev;
  // A box that the edit's exit check opens takes the release; it must not leave the button held.
  modalAtPress_ = QApplication::activeModalWidget();
  ClickButton(half);
  if (Alive(token)) StartRepeat(half);
}

void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) StopRepeat();
  TWinControl::MouseUp(button, shift, x, y);
}

void TUpDown::EnabledChanged() {
  if (!Enabled()) StopRepeat();
  TWinControl::EnabledChanged();
}

void TUpDown::VisibleChanged() {
  if (!Visible()) StopRepeat();
  TWinControl::VisibleChanged();
}

void TUpDown::StartRepeat(TUDBtnType button) {
  // A modal window that the click opened and left open makes this differ from the press, so no
  // repeat begins.
  if (QApplication::activeModalWidget() != modalAtPress_) return;
  if (!repeat_) {
    repeat_ = new TTimer(this);
    repeat_->SetEnabled(false);
    repeat_->OnTimer = [this](TObject*) { RepeatDue(); };
  }
  held_ = button;
  repeat_->SetInterval(kRepeatDelayMs);
  repeat_->SetEnabled(true);
}

void TUpDown::StopRepeat() {
  if (repeat_) repeat_->SetEnabled(false);
}

void TUpDown::RepeatDue() {
  if (!Enabled() || !Showing() || QApplication::activeModalWidget() != modalAtPress_) {
    StopRepeat();
    return;
  }
  // Only the first wait is the long one. The interval is set before Step because OnClick may
  // destroy this control, after which nothing here may be touched.
  repeat_->SetInterval(kRepeatIntervalMs);
  Step(held_);
}

void TUpDown::Paint() {
  TCanvas& c = Canvas();
  int half = Height() / 2;
  TRect parts[2] = {Rect(0, 0, Width(), half), Rect(0, half, Width(), Height())};
  for (int i = 0; i < 2; ++i) {
    TRect r = parts[i];
    c.Brush().SetColor(clBtnFace);
    c.FillRect(r);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    QPainter* p = c.Painter();
    if (!p) continue;
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    int s = std::max(1, std::min(r.Width(), r.Height()) / 4);
    QPolygon arrow;
    if (i == 0)
      arrow << QPoint(cx - s, cy + s / 2) << QPoint(cx + s, cy + s / 2) << QPoint(cx, cy - s / 2 - 1);
    else
      arrow << QPoint(cx - s, cy - s / 2) << QPoint(cx + s, cy - s / 2) << QPoint(cx, cy + s / 2 + 1);
    // Saving and restoring keeps the arrow's pen and brush from leaking into later drawing on this
    // canvas.
    p->save();
    p->setPen(Qt::NoPen);
    p->setBrush(trv::ToQColor(Enabled() ? clBlack : clGrayText));
    p->drawPolygon(arrow);
    p->restore();
  }
}
