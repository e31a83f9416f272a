// ControlButton: the control bar's speed button (no keyboard focus; click, mouse-down and
// mouse-up events). It paints itself: its face colour (Color()) inside a 3-pixel rim, its
// caption centred in its caption font (Font(), whose colour is the caption colour), and over it
// an unfilled border borderWidth pixels wide in borderColor. It has no pressed look of its own;
// whoever owns it decides what a press shows (the bar changes the face colour).
//
// A new ControlButton is 100 x 20 on the platform's button-face colour, with a black border one
// pixel wide.
#pragma once

#include "ui/SpeedButton.h"

class ControlButton : public TSpeedButton {
 public:
  explicit ControlButton(TComponent* owner);

  const char* ClassName() const override { return "ControlButton"; }

  // The control when it is a ControlButton, else null (no RTTI: the class name decides).
  static ControlButton* From(TObject* object);

  int borderWidth = 1;
  TColor borderColor = clBlack;

 protected:
  void Paint() override;
};
