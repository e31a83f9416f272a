/*
 * Measures a caption line by line and draws it from those measurements. Measure() fills a cache
 * that TextSize(), and through it AdjustBounds(), shares with Paint(). A caption or font change
 * must clear measuredValid_ before a size is asked for, or the label would keep the old text's
 * dimensions. Shortcut marks stay in the cached lines for drawing but are left out of the widths.
 */
#include "ui/Label.h"

#include <QPainter>
#include <QWidget>
#include <vector>

#include "ui/QtColor.h"
#include "ui/QtText.h"

namespace {

// CR LF counts as one break, and so does a lone CR or LF. The last line is added even when empty,
// so the result holds at least one line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (ch == '\n' || ch == '\r') {
      lines.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  lines.push_back(line);
  return lines;
}

// Drops each mark and keeps the character after it: "Save && E&xit" becomes "Save & Exit". An '&'
// at the very end has nothing to mark and stays.
std::string WithoutShortcut(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  AdjustBounds();
  SetOpaquePaint(!transparent_);
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout l) {
  layout_ = l;
  Invalidate();
}

void TLabel::SetTransparent(bool t) {
  transparent_ = t;
  SetOpaquePaint(!t);
  Invalidate();
}

const TLabel::Measured& TLabel::Measure() const {
  if (measuredValid_) return measured_;
  measured_.font = Font().ToQFont();
  measured_.lines = Lines(caption_);
  measured_.widths.clear();
  for (const std::string& l : measured_.lines)
    measured_.widths.push_back(TCanvas::Extent(Font(), WithoutShortcut(l)).cx);
  measured_.lineHeight = TCanvas::Extent(Font(), " ").cy;
  measuredValid_ = true;
  return measured_;
}

TSize TLabel::TextSize() const {
  const Measured& m = Measure();
  if (caption_.empty()) return {TCanvas::Extent(Font(), " ").cx, m.lineHeight};
  int w = 0;
  for (int width : m.widths) w = std::max(w, width);
  return {w, m.lineHeight * static_cast<int>(m.lines.size())};
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  TSize s = TextSize();
  int x = Left();
  // Width() is still the old width here: for a label at 10, 65 wide, a text of 40 moves the left
  // edge to 35 and the right edge stays at 75.
  if (alignment_ == taRightJustify) x += Width() - s.cx;
  SetBounds(x, Top(), s.cx, s.cy);
}

void TLabel::CaptionChanged() {
  measuredValid_ = false;
  AdjustBounds();
  TGraphicControl::CaptionChanged();
}

void TLabel::FontChanged() {
  measuredValid_ = false;
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  if (!transparent_) {
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
  }
  c.Font() = Font();
  QPainter* p = c.Painter();
  // Comes after the fill, because a label that is not transparent is declared opaque and must
  // cover its area even without text.
  if (!p || caption_.empty()) return;
  const Measured& m = Measure();
  const std::vector<std::string>& lines = m.lines;
  int lineHeight = m.lineHeight;
  int blockHeight = lineHeight * static_cast<int>(lines.size());
  int y = 0;
  if (layout_ == tlCenter) y = (Height() - blockHeight) / 2;
  if (layout_ == tlBottom) y = Height() - blockHeight;
  p->save();
  p->setFont(m.font);
  p->setPen(trv::ToQColor(Enabled() ? Font().Color() : clGrayText));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    QString shown = trv::ToQString(line);
    const int w = m.widths[i];
    int x = 0;
    if (alignment_ == taCenter) x = (Width() - w) / 2;
    if (alignment_ == taRightJustify) x = Width() - w;
    // The extra lineHeight leaves room beyond the measured width; as the text is left-aligned, it
    // does not shift.
    p->drawText(QRect(x, y, w + lineHeight, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                shown);
    y += lineHeight;
  }
  p->restore();
}
