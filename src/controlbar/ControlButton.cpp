/*
 * Paints a flat button in layers: face, caption, then border, so a thick border lies over the
 * face's edge.
 */
#include "controlbar/ControlButton.h"

#include <cstring>

ControlButton::ControlButton(TComponent* owner) : TSpeedButton(owner) {
  // Only the face inside a 3-pixel margin is filled; the bar shows through the margin.
  SetOpaquePaint(false);
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 100, 20);
}

ControlButton* ControlButton::From(TObject* object) {
  // Compares the exact name, so a derived class reporting another name gives null; a match is what
  // justifies the static_cast.
  if (object == nullptr || std::strcmp(object->ClassName(), "ControlButton") != 0) return nullptr;
  return static_cast<ControlButton*>(object);
}

void ControlButton::Paint() {
  TCanvas& c = Canvas();
  const int w = Width(), h = Height();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(Rect(3, 3, w - 3, h - 3));
  c.Font() = Font();
  c.TextOut((w - c.TextWidth(caption_)) / 2, (h - c.TextHeight(caption_)) / 2, caption_);
  // Without the clear brush, Rectangle would fill over the face and caption.
  c.Brush().SetStyle(bsClear);
  c.Pen().SetStyle(psSolid);
  c.Pen().SetColor(borderColor);
  c.Pen().SetWidth(borderWidth);
  // A wide pen draws on both sides of its line, so a width of 4 moves the outline in by 2.
  const int b = borderWidth / 2;
  c.Rectangle(b, b, w - b, h - b);
}
