// TGraphicControl: a control without a window of its own (labels, shapes, pictures, speed
// buttons). It never takes the keyboard focus, paints itself in Paint(), and always lies below
// its windowed siblings.
#pragma once

#include "ui/Control.h"

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  const char* ClassName() const override { return "TGraphicControl"; }
};
