// TLabel: a text without a window of its own.
//
// With AutoSize (the default) the label takes the size of its caption in its font whenever the
// caption or the font changes: as wide as its widest line, one font height per line ('\n'
// breaks lines; an empty caption measures as one blank); a right-justified label keeps its
// right edge, any other its left edge. Alignment places the lines horizontally, Layout the block
// vertically. A label that is not Transparent fills itself with its colour (by default its
// parent's). '&' marks the next character as the shortcut (underlined, not shown as '&'); "&&"
// shows one '&'. A disabled label draws its text grey. A class derived from it may override
// Paint() and call TLabel::Paint() for the plain label. The caption's lines are measured once per
// caption and font, not at every painting.
#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "ui/GraphicControl.h"

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  const char* ClassName() const override { return "TLabel"; }

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);

  // The size the caption takes in the label's font.
  TSize TextSize() const;

 protected:
  void Paint() override;
  void CaptionChanged() override;
  void FontChanged() override;
  void AdjustBounds();

 private:
  // The caption's lines in the label's font, measured: the lines, each one's advance width
  // (shortcut marks left out) and the line height.
  struct Measured {
    QFont font;
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineHeight = 0;
  };
  const Measured& Measure() const;

  mutable Measured measured_;
  mutable bool measuredValid_ = false;
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool transparent_ = false;
};
