// THelpPicture: a small drawing of one step of answering, shown by the help screen beside the
// step's text: a word tile in the yellow highlight (choose the word), a word going along an arrow
// into the empty slot (move it there), the GOTOWE button (confirm). Drawn as shapes and text in
// the task area's colours, fitted to the control's size; no picture file is read.
#pragma once

#include "ui/GraphicControl.h"

class THelpPicture : public TGraphicControl {
 public:
  enum Step { kChoose, kMove, kConfirm };
  // The colours the drawings share with the exercise window.
  static constexpr TColor kArea{125, 210, 164};
  static constexpr TColor kHighlight{241, 248, 7};
  static constexpr TColor kEdge{0, 0, 0};

  THelpPicture(TComponent* owner, Step step);
  const char* ClassName() const override { return "THelpPicture"; }

  Step PictureStep() const { return step_; }

 protected:
  void Paint() override;

 private:
  Step step_;
};
