// Font sizes at which a caption fills a box, found by bisection on measured text extents.
//
// A caption fits at a size when its extent, measured with the font at that size (one line, its
// advance width and the font's height), is narrower than maxWidth and lower than maxHeight. The
// extent grows with the size, so the sizes that fit are 1 up to one less than the first that
// does not: a doubling search and a bisection find that first size with a few measurements
// where counting up from 1 measured every size.
#pragma once

#include <array>
#include <string>

class TFont;

namespace trv {

// Whether text fits at points with font's face and style.
bool CaptionFits(const TFont& font, const std::string& text, int points, int maxWidth, int maxHeight);

// The smallest size from 1 up at which text no longer fits (1 when it fits at no size).
int FirstOverflowingSize(const TFont& font, const std::string& text, int maxWidth, int maxHeight);

// The size the feedback caption is shown at: one less than the first size that overflows, and
// at least 1.
int FillingSize(const TFont& font, const std::string& text, int maxWidth, int maxHeight);

// The sizes of captions that grow together, one point at a time, until one of them no longer
// fits: each ends at the first size at which any of them overflows (m), or at m + 1 when it
// still fits at m. Null entries in texts are skipped and give 0.
std::array<int, 3> GrowTogether(const std::array<const TFont*, 3>& fonts,
                                const std::array<std::string, 3>& texts, int maxWidth, int maxHeight);

}  // namespace trv
