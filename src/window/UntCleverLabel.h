// TCleverLabel: the box in which the exercise window shows a word: each of the four word tiles
// and the answer slot. A label with an opaque background (254, 253, 241), its caption centred
// both ways and not sized to its text, with up to two drawn frames and a sentence mode.
//
// Frames: an outer frame OuterWidth() + 1 pixels wide in the colour of the frame state (0 to
// 3), and inside it an inner frame InnerWidth() + 1 pixels wide in the inner colour; a width of
// 0 draws no frame.
//
// Sentence mode: the pattern is the sentence with "..." where the gap is, the full text the
// sentence with the right word in the gap. When the caption is the full text, or differs from
// the pattern while a control is linked, the painting shows the word that stands in the gap in
// bold between the unchanged parts of the pattern, the whole sentence centred; BoldLeft() and
// BoldRight() then give the bold word's horizontal extent. While the pattern or the full text is
// empty, painting makes the caption follow the linked control's caption.
//
// Fitting: FitFont sets the font size to the largest, from the size asked for down, at which the
// texts the box is to show fit inside its frames with a margin on either side and their line
// inside the frames' height: plain texts as drawn, and words in bold in the gap of a pattern
// with its other parts plain, as the sentence painting draws them.
//
// The linked control (a word tile whose word fills the gap) is not owned; when it is destroyed
// the box forgets it. The box knows nothing of the exercise; the window sets its texts and links.
#pragma once

#include <string>
#include <vector>

#include "ui/Label.h"

class TCleverLabel : public TLabel {
 public:
  explicit TCleverLabel(TComponent* owner);
  ~TCleverLabel() override;

  const char* ClassName() const override { return "TCleverLabel"; }

  // The setters below repaint the label when the value changes, and do nothing when it is the
  // value the label has.
  void SetOuterWidth(int width);
  void SetInnerWidth(int width);
  // Selects the outer frame's colour; values outside 0 to 3 are kept but draw with colour 0.
  void SetFrameState(int state);
  void SetPattern(const std::string& text);
  void SetFullText(const std::string& text);
  // 1: the caption becomes the pattern; 2: the caption becomes the full text; others change
  // nothing. Repaints.
  void ShowText(int which);
  // The caption becomes the pattern with every "..." replaced by control's caption (by nothing
  // for null), and control becomes the linked one (null unlinks).
  void Link(TControl* control);

  // Returns the size set (at least kMinFontSize). gapPattern holds "..." where the words go;
  // without gap words it is not used.
  int FitFont(int preferred, int margin, const std::vector<std::string>& plain,
              const std::string& gapPattern = {}, const std::vector<std::string>& gapWords = {});
  // The pixels that the frames take on each side.
  int FrameThickness() const;
  static constexpr int kMinFontSize = 6;

  int OuterWidth() const { return outerWidth_; }
  int InnerWidth() const { return innerWidth_; }
  int FrameState() const { return frameState_; }
  const std::string& Pattern() const { return pattern_; }
  const std::string& FullText() const { return fullText_; }
  TControl* Linked() const { return linked_; }
  TColor StateColor(int state) const;
  void SetStateColor(int state, TColor color);
  TColor InnerColor() const { return innerColor_; }
  void SetInnerColor(TColor color);
  // The bold word's extent from the last sentence painting (0 before any).
  int BoldLeft() const { return boldLeft_; }
  int BoldRight() const { return boldRight_; }

  static constexpr TColor kBackground{254, 253, 241};

 protected:
  void Paint() override;
  void Notification(TComponent* destroyed) override;

 private:
  void PaintSentence(const std::string& text, int penWidth);

  TColor stateColors_[4] = {{125, 210, 164}, {255, 0, 0}, {74, 148, 39}, {252, 233, 3}};
  TColor innerColor_{74, 148, 39};
  int outerWidth_ = 0;
  int innerWidth_ = 0;
  int frameState_ = 0;
  std::string pattern_;
  std::string fullText_;
  TControl* linked_ = nullptr;
  int boldLeft_ = 0;
  int boldRight_ = 0;
};
