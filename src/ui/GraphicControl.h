// TGraphicControl: a control without a window of its own (labels, shapes, pictures, speed
// buttons). It never takes the keyboard focus, paints itself in Paint(), and always lies below
// its windowed siblings. It draws its text with its own Font() on its canvas, so a change of
// font only repaints it: the Qt widget's font and palette are left alone (no Qt widget inside
// reads them, and setting them costs more than the painting).
#pragma once

#include "ui/Control.h"

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  const char* ClassName() const override { return "TGraphicControl"; }

 protected:
  void FontChanged() override;
};
