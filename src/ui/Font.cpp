/*
 * Holds font values and turns them into a Qt font on request. The height in pixels is the only
 * stored size; points are converted to and from it at the screen's resolution. The setters and
 * Assign call OnChange only when a value really differs.
 */
#include "ui/Font.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>
#include <cstdint>

#include "ui/QtText.h"
#include "ui/Screen.h"

namespace {

int ScreenPpi() {
  // Falls back to 96 while there is no Screen or its value is not positive, so Size never divides
  // by zero.
  int ppi = Screen ? Screen->PixelsPerInch() : 96;
  return ppi > 0 ? ppi : 96;
}

}  // namespace

// The product is formed in 64 bits, and half the divisor is added to the magnitudes before
// dividing. For 8 points at 96 per inch, (8 * 96 + 36) / 72 gives 11.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  bool negative = (p < 0) != (c < 0);
  std::int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  std::int64_t q = (ap + ac / 2) / ac;
  return static_cast<int>(negative ? -q : q);
}

TFont::TFont() = default;

TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), style_(other.style_), color_(other.color_) {}

TFont& TFont::operator=(const TFont& other) {
  Assign(other);
  return *this;
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, ScreenPpi()); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPpi(), 72)); }

void TFont::SetHeight(int pixels) {
  if (pixels == height_) return;
  height_ = pixels;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::Assign(const TFont& other) {
  if (&other == this) return;
  // The comparison has to come before the copying, which would make the two fonts equal.
  bool same = SameValues(other);
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  if (!same) Changed();
}

bool TFont::SameValues(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ && color_ == other.color_;
}

namespace trv {

std::string DrawnFaceName(const std::string& name) {
  struct Substitute {
    const char* name;
    const char* face;
  };
  static constexpr Substitute kSubstitutes[] = {{"MS Sans Serif", "Liberation Sans"}};
  for (const Substitute& s : kSubstitutes)
    if (QString::fromLatin1(s.name).compare(ToQString(name), Qt::CaseInsensitive) == 0) return s.face;
  return name;
}

}  // namespace trv

QFont TFont::ToQFont() const {
  QFont f(trv::ToQString(trv::DrawnFaceName(name_)));
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  int pixels = 11;
  if (height_ < 0) {
    pixels = -height_;
  } else if (height_ > 0) {
    // Qt takes a character size, not a cell height, so the ratio is measured at 1000 pixels. If
    // the cell measures 1150 there, a height of 23 becomes 20.
    QFont probe = f;
    probe.setPixelSize(1000);
    QFontMetricsF m(probe);
    double cell = m.ascent() + m.descent();
    pixels = cell > 0 ? static_cast<int>(std::lround(height_ * 1000.0 / cell)) : height_;
  }
  // Qt accepts only pixel sizes above zero.
  f.setPixelSize(pixels < 1 ? 1 : pixels);
  f.setBold(style_.Contains(fsBold));
  f.setItalic(style_.Contains(fsItalic));
  f.setUnderline(style_.Contains(fsUnderline));
  f.setStrikeOut(style_.Contains(fsStrikeOut));
  return f;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}
