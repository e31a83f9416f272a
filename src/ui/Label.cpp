#include "ui/Label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "ui/QtColor.h"
#include "ui/QtText.h"

namespace {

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

TSize TLabel::TextSize() const {
  QFontMetrics m(Font().ToQFont());
  std::vector<std::string> lines = Lines(caption_.empty() ? std::string(" ") : caption_);
  int w = 0;
  for (const std::string& l : lines) w = std::max(w, m.horizontalAdvance(trv::ToQString(WithoutShortcut(l))));
  return {w, m.height() * static_cast<int>(lines.size())};
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  TSize s = TextSize();
  int x = Left();
  if (alignment_ == taRightJustify) x += Width() - s.cx;
  SetBounds(x, Top(), s.cx, s.cy);
}

void TLabel::CaptionChanged() {
  AdjustBounds();
  TGraphicControl::CaptionChanged();
}

void TLabel::FontChanged() {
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
  if (!p || caption_.empty()) return;
  QFont f = Font().ToQFont();
  QFontMetrics m(f);
  std::vector<std::string> lines = Lines(caption_);
  int lineHeight = m.height();
  int blockHeight = lineHeight * static_cast<int>(lines.size());
  int y = 0;
  if (layout_ == tlCenter) y = (Height() - blockHeight) / 2;
  if (layout_ == tlBottom) y = Height() - blockHeight;
  p->save();
  p->setFont(f);
  p->setPen(trv::ToQColor(Enabled() ? Font().Color() : clGrayText));
  for (const std::string& line : lines) {
    QString shown = trv::ToQString(line);
    int w = m.horizontalAdvance(trv::ToQString(WithoutShortcut(line)));
    int x = 0;
    if (alignment_ == taCenter) x = (Width() - w) / 2;
    if (alignment_ == taRightJustify) x = Width() - w;
    p->drawText(QRect(x, y, w + lineHeight, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                shown);
    y += lineHeight;
  }
  p->restore();
}
