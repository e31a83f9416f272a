// TPanel: a windowed container that paints itself: its colour, an outer and an inner bevel
// (each none, lowered, raised or a plain space, BevelWidth pixels wide, the outer one outside
// the inner one) and its caption, centred vertically and aligned by Alignment (centred by
// default). A new panel is 185 x 41, button-face coloured, with a raised outer bevel 1 pixel
// wide and no inner bevel. A class derived from it may override Paint() (calling TPanel::Paint
// first keeps the panel's own drawing).
#pragma once

#include "ui/WinControl.h"

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  const char* ClassName() const override { return "TPanel"; }

  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel b);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel b);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int w);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

 protected:
  void Paint() override;

 private:
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  TAlignment alignment_ = taCenter;
};

// Draws a 3-D frame width pixels wide just inside r (top and left edges in top, bottom and
// right in bottom) and shrinks r by it.
void Frame3D(TCanvas& canvas, TRect& r, TColor top, TColor bottom, int width);
