// TGotowe: the "GOTOWE" (ready) button of the exercise window's task area, drawn as a pale
// yellow filled rectangle with a centred caption, sized and placed in proportion to its parent.
//
// The button owns nothing itself: its shape and its caption label are created with the button's
// owner, which destroys all three; they are children of the button, so they also go with it.
// The caption lies in front of the shape and receives the clicks: the exercise window sets the
// caption's OnClick (CaptionLabel()), not the button's.
//
// Fit() sizes the button to its parent: 1/7 of the parent's width, 1/19 of its height, its
// right edge half a button width from the parent's right edge and its bottom two button heights
// above the parent's bottom; the caption's font is fitted to the width. The window calls it on
// every resize and takes the fitted caption size as the basis of its own font size. Without a
// parent Fit() does nothing.
#pragma once

#include "ui/Panel.h"

class TLabel;
class TShape;

class TGotowe : public TPanel {
 public:
  // The parent is owner when owner is a windowed control.
  explicit TGotowe(TComponent* owner);

  const char* ClassName() const override { return "TGotowe"; }

  void Fit();
  // The caption's font size (points) from the last Fit().
  int CaptionFontSize() const;

  TLabel* CaptionLabel() const { return caption_; }
  TShape* FillShape() const { return shape_; }

  // The caption's font size may be lowered at most this many times to fit, and never below 1.
  static constexpr int kMaxFontSteps = 51;

 protected:
  void Resize() override;

 private:
  void FitFont();

  TLabel* caption_ = nullptr;
  TShape* shape_ = nullptr;
  float topFactor_ = 3.0f;
  float leftFactor_ = 1.5f;
  float widthShare_ = 0.14285715f;
  float heightShare_ = 0.05263158f;
};
