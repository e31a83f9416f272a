// TAnswerMark: the large mark beside the answer slot once an answer is judged: a tick for a right
// answer, a cross for a wrong one, drawn as strokes (no font glyph) in a dark colour edged in
// white, so that it stands out on the task area and on the picture alike. Square; the strokes
// fill it less a margin.
#pragma once

#include "ui/GraphicControl.h"

class TAnswerMark : public TGraphicControl {
 public:
  enum Kind { kTick, kCross };
  static constexpr TColor kTickColour{0, 110, 0};
  static constexpr TColor kCrossColour{190, 0, 0};

  explicit TAnswerMark(TComponent* owner);
  const char* ClassName() const override { return "TAnswerMark"; }

  Kind MarkKind() const { return kind_; }
  void SetKind(Kind kind);

 protected:
  void Paint() override;

 private:
  Kind kind_ = kTick;
};
