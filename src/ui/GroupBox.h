// TGroupBox: a windowed container drawn as a titled frame, as the original platform draws it: the
// engraved frame runs along the box's edges, its top line at half the caption's height, and the
// caption (in the box's font, on the box's colour) interrupts that line 8 pixels from the left.
// Children are placed relative to the box's top-left corner, so a row at the top of 16 lies
// inside the frame, below its caption. A new group box is 185 x 105 and takes its parent's
// colour.
#pragma once

#include "ui/WinControl.h"

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  const char* ClassName() const override { return "TGroupBox"; }

  // The top line of the frame: half the height of a line of the box's font.
  int FrameTop() const;

 protected:
  void Paint() override;
  void CaptionChanged() override;
};
