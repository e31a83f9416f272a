/*
 * Paints a panel from the outside in: Paint fills the client area, then passes one rectangle
 * through the outer and inner bevels, each shrinking it, and places the caption in what remains.
 * The setters store a value and invalidate the control, leaving all drawing to Paint.
 */
#include "ui/Panel.h"

#include <QWidget>

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new QWidget, true) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetOpaquePaint(true);
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelInner(TPanelBevel b) {
  bevelInner_ = b;
  Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel b) {
  bevelOuter_ = b;
  Invalidate();
}

void TPanel::SetBevelWidth(int w) {
  bevelWidth_ = w < 1 ? 1 : w;
  Invalidate();
}

void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void Frame3D(TCanvas& canvas, TRect& r, TColor top, TColor bottom, int width) {
  TBrush saved = canvas.Brush();
  // Each pass draws a ring one pixel thick and moves r inward, stopping early once r has no area
  // left.
  for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
    canvas.Brush().SetColor(top);
    // The top and left edges stop one pixel short, leaving the top-right and bottom-left corners
    // to the bottom colour.
    canvas.FillRect(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1));
    canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
    canvas.Brush().SetColor(bottom);
    canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
    canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  canvas.Brush() = saved;
}

namespace {

void BevelColors(TPanelBevel bevel, TColor face, TColor& top, TColor& bottom) {
  switch (bevel) {
    case bvLowered:
      top = clBtnShadow;
      bottom = clBtnHighlight;
      break;
    case bvSpace:
      // A space is drawn in the panel's own colour, so it shows no edge but still takes up its
      // width.
      top = bottom = face;
      break;
    default:
      top = clBtnHighlight;
      bottom = clBtnShadow;
      break;
  }
}

}  // namespace

void TPanel::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  TColor top, bottom;
  // SetColor also turns a clear brush solid again, which matters because the caption step below
  // sets bsClear.
  c.Brush().SetColor(Color());
  c.FillRect(r);
  if (bevelOuter_ != bvNone) {
    BevelColors(bevelOuter_, Color(), top, bottom);
    Frame3D(c, r, top, bottom, bevelWidth_);
  }
  if (bevelInner_ != bvNone) {
    BevelColors(bevelInner_, Color(), top, bottom);
    Frame3D(c, r, top, bottom, bevelWidth_);
  }
  if (caption_.empty()) return;
  c.Font() = Font();
  c.Brush().SetStyle(bsClear);
  int w = c.TextWidth(caption_), h = c.TextHeight(caption_);
  int x = r.Left;
  // With r from 1 to 184 and a caption 63 wide, x is 1 + (183 - 63) / 2 = 61.
  if (alignment_ == taCenter) x = r.Left + (r.Width() - w) / 2;
  if (alignment_ == taRightJustify) x = r.Right - w;
  c.TextOut(x, r.Top + (r.Height() - h) / 2, caption_);
}
