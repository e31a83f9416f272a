/*
 * Turns left presses and releases into clicks and paints the face to match. pressed_ links the
 * two: MouseDown sets it, MouseUp clears it, and Paint reads it after each Invalidate.
 */
#include "ui/SpeedButton.h"

#include "ui/Panel.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  SetOpaquePaint(true);
  SetColor(clBtnFace);
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    pressed_ = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Worked out before pressed_ is cleared below; a release outside the button makes no click.
  const bool click = button == mbLeft && pressed_ && ClientRect().Contains(Point(x, y));
  if (button == mbLeft) {
    pressed_ = false;
    Invalidate();
  }
  // The inherited MouseUp may run a handler that destroys or disables the button, so the token is
  // checked before any member is used.
  auto token = LifeToken();
  TGraphicControl::MouseUp(button, shift, x, y);
  if (click && Alive(token) && Enabled()) Click();
}

void TSpeedButton::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  c.Brush().SetColor(Color());
  c.FillRect(r);
  Frame3D(c, r, pressed_ ? clBtnShadow : clBtnHighlight, pressed_ ? clBtnShadow : cl3DDkShadow, 1);
  c.Font() = Font();
  c.Brush().SetStyle(bsClear);
  int w = c.TextWidth(caption_), h = c.TextHeight(caption_);
  // The caption moves one pixel right and down while pressed.
  int shift = pressed_ ? 1 : 0;
  c.TextOut((Width() - w) / 2 + shift, (Height() - h) / 2 + shift, caption_);
}
