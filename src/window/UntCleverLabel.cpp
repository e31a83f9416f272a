/*
 * Draws a text box with up to two nested frames whose text can be a sentence with one bold word.
 * The property setters ask for repainting only when a value changes. Paint lets the base label
 * draw, adds the frames, then compares the caption with the pattern and the full text to decide
 * whether PaintSentence covers the plain caption. FitFont measures with the same frames and the
 * same plain and bold parts, so a change to the drawing must be matched there.
 */
#include "window/UntCleverLabel.h"

#include <algorithm>

#include "platform/Cp1250.h"
#include "support/Text.h"

namespace {

// PaintSentence counts on the three characters of this mark in its length formula, so the two
// change together.
const std::string kGap = "...";

using trv::ReplaceAll;

}  // namespace

TCleverLabel::TCleverLabel(TComponent* owner) : TLabel(owner) {
  SetAutoSize(false);
  // PaintSentence wipes the plain caption with Color(), which blends in because the label is
  // opaque and keeps its own colour.
  SetTransparent(false);
  SetAlignment(taCenter);
  SetLayout(tlCenter);
  SetParentColor(false);
  SetColor(kBackground);
}

TCleverLabel::~TCleverLabel() {
  // Ends the registration, so that a control that outlives the box does not notify a destroyed
  // object.
  if (linked_) linked_->RemoveFreeNotification(this);
}

void TCleverLabel::SetOuterWidth(int width) {
  if (outerWidth_ == width) return;
  outerWidth_ = width;
  Invalidate();
}

void TCleverLabel::SetInnerWidth(int width) {
  if (innerWidth_ == width) return;
  innerWidth_ = width;
  Invalidate();
}

void TCleverLabel::SetFrameState(int state) {
  if (frameState_ == state) return;
  frameState_ = state;
  Repaint();
}

void TCleverLabel::SetPattern(const std::string& text) {
  if (pattern_ == text) return;
  pattern_ = text;
  Invalidate();
}

void TCleverLabel::SetFullText(const std::string& text) {
  if (fullText_ == text) return;
  fullText_ = text;
  Invalidate();
}

void TCleverLabel::ShowText(int which) {
  if (which == 1) SetCaption(pattern_);
  if (which == 2) SetCaption(fullText_);
  Repaint();
}

void TCleverLabel::Link(TControl* control) {
  // Set before the check for the same control, so that linking it again still picks up a changed
  // pattern or word.
  SetCaption(ReplaceAll(pattern_, kGap, control ? control->Caption() : std::string()));
  if (control == linked_) return;
  if (linked_) linked_->RemoveFreeNotification(this);
  linked_ = control;
  if (linked_) linked_->FreeNotification(this);
}

TColor TCleverLabel::StateColor(int state) const {
  return state >= 0 && state < 4 ? stateColors_[state] : stateColors_[0];
}

void TCleverLabel::SetStateColor(int state, TColor color) {
  if (state < 0 || state >= 4) return;
  if (stateColors_[state] == color) return;
  stateColors_[state] = color;
  Invalidate();
}

void TCleverLabel::SetInnerColor(TColor color) {
  if (innerColor_ == color) return;
  innerColor_ = color;
  Invalidate();
}

int TCleverLabel::FrameThickness() const {
  // Widths 2 and 1 give 3 + 2 + 1 = 6 pixels a side; with neither frame the result is still 1.
  return (outerWidth_ ? outerWidth_ + 1 : 0) + (innerWidth_ ? innerWidth_ + 1 : 0) + 1;
}

int TCleverLabel::FitFont(int preferred, int margin, const std::vector<std::string>& plain,
                          const std::string& gapPattern, const std::vector<std::string>& gapWords) {
  const int frame = FrameThickness();
  const int room = Width() - 2 * (frame + margin);
  const int roomHeight = Height() - 2 * frame;
  const std::size_t gap = gapPattern.find(kGap);
  const std::string prefix = gap == std::string::npos ? gapPattern : gapPattern.substr(0, gap);
  const std::string suffix = gap == std::string::npos ? "" : gapPattern.substr(gap + kGap.size());
  TCanvas measure;
  auto fits = [&](int size) {
    TFont font = Font();
    font.SetSize(size);
    font.SetStyle(font.Style() >> fsBold);
    measure.Font() = font;
    if (measure.TextHeight("Ág"_cp) > roomHeight) return false;
    for (const std::string& text : plain)
      if (measure.TextWidth(text) > room) return false;
    if (gapWords.empty()) return true;
    // Measured before the font turns bold, since only the word is drawn bold. With 50 pixels here,
    // a word of 35 is too wide for a room of 80.
    const int rest = measure.TextWidth(prefix) + measure.TextWidth(suffix);
    font.SetStyle(font.Style() << fsBold);
    measure.Font() = font;
    for (const std::string& word : gapWords)
      if (rest + measure.TextWidth(word) > room) return false;
    return true;
  };
  // The smallest size is accepted untested, so the loop ends even when nothing fits. Asked for 9
  // where 7 is the first to fit, it tries 9, 8 and 7.
  int size = std::max(preferred, kMinFontSize);
  while (size > kMinFontSize && !fits(size)) --size;
  Font().SetSize(size);
  return size;
}

void TCleverLabel::Notification(TComponent* destroyed) {
  TLabel::Notification(destroyed);
  if (destroyed == linked_) linked_ = nullptr;
}

void TCleverLabel::Paint() {
  // The caption follows the linked control before anything is drawn, so the box never shows a
  // stale word for one painting.
  if ((pattern_.empty() || fullText_.empty()) && linked_ && Caption() != linked_->Caption())
    SetCaption(linked_->Caption());

  TLabel::Paint();
  const int w1 = outerWidth_, w2 = innerWidth_;
  TCanvas& c = Canvas();
  c.Brush().SetStyle(bsClear);
  int penWidth = 1;
  if (w1 != 0) {
    c.Pen().SetStyle(psSolid);
    c.Pen().SetColor(StateColor(frameState_));
    c.Pen().SetWidth(w1 + 1);
    // The pen is centred on the outline, hence the inset by half: with w1 = 2 a 3-pixel pen along
    // x = 1 covers pixels 0 to 2.
    c.Rectangle(w1 / 2, w1 / 2, Width() - w1 / 2, Height() - w1 / 2);
    penWidth = w1 + 1;
  }
  if (w2 != 0) {
    c.Pen().SetStyle(psSolid);
    c.Pen().SetColor(innerColor_);
    c.Pen().SetWidth(w2 + 1);
    c.Rectangle(w2 / 2 + w1 + 1, w2 / 2 + w1 + 1, Width() - w1 - w2 / 2 - 1, Height() - w1 - w2 / 2 - 1);
    penWidth = w2 + 1;
  }

  if (pattern_.empty() || fullText_.empty()) return;
  if (Caption() == pattern_) return;
  if (Caption() == fullText_)
    PaintSentence(fullText_, penWidth);
  else if (linked_)
    PaintSentence(Caption(), penWidth);
}

void TCleverLabel::PaintSentence(const std::string& text, int penWidth) {
  const std::size_t gap = pattern_.find(kGap);
  // A pattern without a gap has no word to embolden: the plain caption stays.
  if (gap == std::string::npos) return;
  const std::string prefix = pattern_.substr(0, gap);
  const std::string suffix = pattern_.substr(gap + kGap.size());
  const std::string plain = ReplaceAll(pattern_, kGap, "");

  // The word stands in text where the gap stands in the pattern: from one character before the
  // gap, as many characters as text is longer than the pattern without its gap, plus one.
  const long long length = static_cast<long long>(text.size()) - static_cast<long long>(pattern_.size()) + 4;
  // For the pattern "Ala ... kota" and the text "Ala ma kota", length is 11 - 12 + 4 = 3 and from
  // is 3, which cuts out " ma", trimmed to "ma". A gap at the very start has no character before
  // it, so the cut begins at 0 and the extra character comes after the word.
  const std::size_t from = gap == 0 ? 0 : gap - 1;
  std::string word;
  if (length > 0 && from < text.size())
    word = trv::TrimSpaces(text.substr(from, static_cast<std::size_t>(length)));

  TCanvas measure;
  measure.Font() = Font();
  TFont bold = Font();
  bold.SetStyle(bold.Style() << fsBold);
  const int plainWidth = measure.TextWidth(plain);
  measure.Font() = bold;
  const int wordWidth = measure.TextWidth(word);
  const int total = plainWidth + wordWidth;

  const int w1 = outerWidth_, w2 = innerWidth_;
  // The fill must remove the plain caption without touching the frames. With both widths 2 the
  // inner frame covers pixels 3 to 5, penWidth is 3, shrink is 2, and the fill starts at 4 + 2 =
  // 6.
  const int shrink = penWidth / 2 + 1;
  TCanvas& c = Canvas();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(Rect(w2 / 2 + w1 + 1 + shrink, w2 / 2 + w1 + 1 + shrink, Width() - w1 - w2 / 2 - 1 - shrink,
                  Height() - w1 - w2 / 2 - 1 - shrink));
  c.Brush().SetStyle(bsClear);

  int x = (Width() - total) / 2;
  c.Font() = Font();
  c.TextOut(x, (Height() - c.TextHeight(prefix)) / 2, prefix);
  x += c.TextWidth(prefix);
  c.Font() = bold;
  boldLeft_ = x;
  c.TextOut(x, (Height() - c.TextHeight(word)) / 2, word);
  x += c.TextWidth(word);
  boldRight_ = x;
  c.Font() = Font();
  c.TextOut(x, (Height() - c.TextHeight(suffix)) / 2, suffix);
}
