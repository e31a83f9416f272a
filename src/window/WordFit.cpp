/*
 * Picks one shared font size for the word tiles and a separate one for the answer slot, by having
 * each box's FitFont lower the size until its texts fit.
 */
#include "window/WordFit.h"

#include <algorithm>

#include "support/Text.h"
#include "window/Cdisplaypositions.h"
#include "window/UntCleverLabel.h"

namespace trv {

void FitTaskWords(const std::array<TCleverLabel*, 4>& tiles, TCleverLabel& slot,
                  const std::vector<std::string>& words, const std::string& dots, int margin) {
  // One size for the four tiles, so that no size singles a word out.
  int tileSize = CDisplayPositions::WordFontSize(tiles[0]->Height());
  for (TCleverLabel* tile : tiles)
    tileSize = std::min(tileSize, tile->FitFont(tileSize, margin, {tile->Caption()}));
  // A second pass is needed because FitFont left the earlier tiles at the size that suited them,
  // before a later tile lowered it.
  for (TCleverLabel* tile : tiles) tile->Font().SetSize(tileSize);

  const std::string gapPattern = ReplaceAll(slot.Pattern(), dots, "...");
  slot.FitFont(CDisplayPositions::WordFontSize(slot.Height()), margin, {ReplaceAll(gapPattern, "...", dots)},
               gapPattern, words);
}

}  // namespace trv
