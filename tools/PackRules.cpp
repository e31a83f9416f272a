/*
 * Fills a CheckRules with the limits of the exercise window, so that a check measures words as the
 * window would. WindowRules lays the window out at the checked size, makes one label for a tile
 * and one for the slot, and wraps both in functions that give the font size a set of words needs.
 * The remaining limits are copied from the settings and scenario classes, so a change there
 * reaches the check without an edit here.
 */
#include "tools/PackRules.h"

#include <algorithm>
#include <memory>

#include "scenario/Cthisscenario.h"
#include "settings/Cthispanelcont.h"
#include "settings/Thresholds.h"
#include "support/DotsPattern.h"
#include "task/TaskModel.h"
#include "window/Cdisplaypositions.h"
#include "window/UntCleverLabel.h"

namespace trv::pack {

namespace {

// A word box as the window makes it, with the bounds it has at the checked screen size.
std::shared_ptr<TCleverLabel> WordBox(int width, int height) {
  auto box = std::make_shared<TCleverLabel>(nullptr);
  box->Font().SetName(CDisplayPositions::kWordFont);
  box->SetOuterWidth(0);
  box->SetInnerWidth(CDisplayPositions::kWordInnerFrame);
  box->SetAutoSize(false);
  box->SetBounds(0, 0, width, height);
  return box;
}

// The search goes on after the inserted text, so a replacement that contains the searched string
// is not replaced again. from must not be empty: an empty string is found at every position and
// the loop would not end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

CheckRules WindowRules() {
  CheckRules rules;
  const CDisplayPositions layout(kCheckedWidth);
  const int dividerLeft = layout.DividerLeft();
  // A word box is a twelfth of the screen high: 768 / 12 = 64 pixels.
  const int height = kCheckedHeight / 12;
  const int margin = layout.margin;
  rules.wordFontSize = CDisplayPositions::WordFontSize(height);
  // Whole-number arithmetic, multiplied first: a size of 22 would give 66 / 4 = 16.
  rules.smallFontSize = rules.wordFontSize * 3 / 4;
  rules.screen = std::to_string(kCheckedWidth) + " x " + std::to_string(kCheckedHeight);
  const std::shared_ptr<TCleverLabel> tile = WordBox(layout.Tile(dividerLeft).width, height);
  const std::shared_ptr<TCleverLabel> slot = WordBox(layout.Slot(dividerLeft).width, height);
  const int preferred = rules.wordFontSize;
  // As the window fits them: the four tiles share the smallest size any of them needs; the slot
  // fits its pattern with the dots and each word in bold in its gap.
  rules.tileFontSize = [tile, preferred, margin](const std::vector<std::string>& words) {
    // Each word starts from the smallest size so far, so the result can only fall: words that need
    // 18, 14 and 16 give 14. Without words it is the preferred size.
    int size = preferred;
    for (const std::string& word : words) {
      tile->SetCaption(word);
      size = std::min(size, tile->FitFont(size, margin, {word}));
    }
    return size;
  };
  rules.slotFontSize = [slot, preferred, margin](const CCwZirwantelos& item) {
    const std::string dots = trv::DotsPattern(item.m_sName);
    const std::string full = item.m_sBefore + "  " + item.m_sName + "  " + item.m_sAfter;
    const std::string pattern = TaskModel::SlotPattern(full, item.m_sName, dots);
    // The gap is also measured with three dots in place of the word's own dots, whatever their
    // number.
    const std::string gapPattern = ReplaceAll(pattern, dots, "...");
    std::vector<std::string> words = item.m_vsWord;
    words.push_back(item.m_sName);
    return slot->FitFont(preferred, margin, {pattern}, gapPattern, words);
  };
  rules.levels = CThisPanelCont::kHighestStartLevel;
  rules.categories = CThisPanelCont::Categories();
  // One less than the number of items drawn, so a group of kMarks items is already over the limit.
  rules.largestGroup = CThisScenario::kMarks - 1;
  rules.drawnItems = CThisScenario::kMarks;
  rules.lowerThreshold = trv::Thresholds{}.lower;
  rules.higherThreshold = trv::Thresholds{}.higher;
  rules.pictureSide = layout.Picture(kCheckedHeight, dividerLeft).side;
  return rules;
}

}  // namespace trv::pack
