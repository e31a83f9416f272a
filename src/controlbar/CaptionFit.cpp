/*
 * Finds font sizes for captions by measuring text on a canvas of its own, so the caller's font is
 * left unchanged. FirstOverflowingSize does the search; FillingSize steps back from its result,
 * and GrowTogether takes the smallest result over several captions. Both limits are strict: a text
 * exactly as wide as the box does not fit.
 */
#include "controlbar/CaptionFit.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/Font.h"

namespace trv {

namespace {

// Far beyond any screen: a caption that still fits here is taken as overflowing.
constexpr int kLargestSize = 1 << 14;

}  // namespace

bool CaptionFits(const TFont& font, const std::string& text, int points, int maxWidth, int maxHeight) {
  TCanvas measure;
  measure.Font() = font;
  measure.Font().SetSize(points);
  const TSize size = measure.TextExtent(text);
  return size.cx < maxWidth && size.cy < maxHeight;
}

int FirstOverflowingSize(const TFont& font, const std::string& text, int maxWidth, int maxHeight) {
  TCanvas measure;
  measure.Font() = font;
  auto fits = [&](int points) {
    measure.Font().SetSize(points);
    const TSize size = measure.TextExtent(text);
    return size.cx < maxWidth && size.cy < maxHeight;
  };
  int fitting = 0;  // the largest size known to fit (0: none yet)
  int over = 1;     // a size known, or about to be tested, not to fit
  // If 23 is the first size that overflows, 1, 2, 4, 8 and 16 fit and 32 does not, which brackets
  // the answer.
  while (over < kLargestSize && fits(over)) {
    fitting = over;
    over *= 2;
  }
  // Reached when 8192 still fits; the cap ends the search for a text that hardly grows.
  if (over >= kLargestSize) return kLargestSize;
  // Invariant: fitting fits or is 0, over does not. From 16 and 32 the tests go 24, 20, 22, 23 and
  // leave 23.
  while (over - fitting > 1) {
    const int mid = fitting + (over - fitting) / 2;
    if (fits(mid))
      fitting = mid;
    else
      over = mid;
  }
  return over;
}

int FillingSize(const TFont& font, const std::string& text, int maxWidth, int maxHeight) {
  return std::max(FirstOverflowingSize(font, text, maxWidth, maxHeight) - 1, 1);
}

std::array<int, 3> GrowTogether(const std::array<const TFont*, 3>& fonts,
                                const std::array<std::string, 3>& texts, int maxWidth, int maxHeight) {
  std::array<int, 3> sizes{};
  int first = kLargestSize + 1;
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] != nullptr)
      first = std::min(first, FirstOverflowingSize(*fonts[i], texts[i], maxWidth, maxHeight));
  // With first overflows at 12 and 15, the smaller is 12 and the sizes become 12 and 13.
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] != nullptr)
      sizes[i] = CaptionFits(*fonts[i], texts[i], first, maxWidth, maxHeight) ? first + 1 : first;
  return sizes;
}

}  // namespace trv
