// TSpeedButton: a button without a window of its own: it never takes the focus. A left press
// and a release over it make a click: OnMouseDown on the press, then on the release OnMouseUp
// and after it OnClick. Both presses of a double click count, so it gives two clicks and an
// OnDblClick between them. It paints a
// raised face (sunken while pressed) in its colour with its caption centred; a derived class
// may paint itself instead (override Paint()). A new speed button is 23 x 22 on the button
// face colour.
#pragma once

#include "ui/GraphicControl.h"

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);

  const char* ClassName() const override { return "TSpeedButton"; }

  bool Pressed() const { return pressed_; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool ClicksOnRelease() const override { return false; }

 private:
  bool pressed_ = false;
};
