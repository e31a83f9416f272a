// Fitting one task's words to their boxes, so that no word is cut at any screen size: the four
// word tiles share the largest font size, from the one the layout gives for their height
// (CDisplayPositions::WordFontSize) down, at which every tile's caption fits; the answer slot
// gets the largest at which its pattern with the dots fits and each of words fits in bold in its
// gap. margin pixels stay free on each side inside the frames. The boxes are the window's; the
// function only sets their font sizes.
#pragma once

#include <array>
#include <string>
#include <vector>

class TCleverLabel;

namespace trv {

void FitTaskWords(const std::array<TCleverLabel*, 4>& tiles, TCleverLabel& slot,
                  const std::vector<std::string>& words, const std::string& dots, int margin);

}  // namespace trv
