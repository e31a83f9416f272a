/*
 * Draws a titled frame in one opaque pass: background, two offset outlines, then the caption over
 * the top line. A caption change only repaints, since the frame's position depends on the font
 * alone.
 */
#include "ui/GroupBox.h"

#include <QWidget>

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new QWidget, true) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetOpaquePaint(true);
  SetBounds(0, 0, 185, 105);
}

int TGroupBox::FrameTop() const {
  TCanvas measure;
  measure.Font() = Font();
  return measure.TextHeight("0") / 2;
}

void TGroupBox::Paint() {
  TCanvas& c = Canvas();
  const int w = Width(), h = Height();
  c.Brush().SetColor(Color());
  c.FillRect(Rect(0, 0, w, h));
  // The engraved frame: a light outline one pixel right of and below a dark one.
  const int top = FrameTop();
  auto outline = [&c](int left, int top, int right, int bottom, TColor color) {
    c.Brush().SetColor(color);
    c.FillRect(Rect(left, top, right, top + 1));
    c.FillRect(Rect(left, bottom - 1, right, bottom));
    c.FillRect(Rect(left, top, left + 1, bottom));
    c.FillRect(Rect(right - 1, top, right, bottom));
  };
  // The dark outline goes second and wins where they cross. With a frame top of 6 at 185 x 105,
  // light starts at (1, 7), dark at (0, 6).
  outline(1, top + 1, w, h, clBtnHighlight);
  outline(0, top, w - 1, h - 1, clBtnShadow);
  if (caption_.empty()) return;
  c.Font() = Font();
  if (!Enabled()) c.Font().SetColor(clGrayText);
  // The outlines left their own colour in the brush.
  c.Brush().SetColor(Color());
  c.TextOut(8, 0, caption_);
}

void TGroupBox::CaptionChanged() {
  Invalidate();
  TWinControl::CaptionChanged();
}
