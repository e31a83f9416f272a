#include "tools/PackRules.h"

#include "scenario/Cthisscenario.h"
#include "settings/Cthispanelcont.h"
#include "ui/Canvas.h"
#include "window/Cdisplaypositions.h"

namespace trv::pack {

CheckRules WindowRules() {
  CheckRules rules;
  const CDisplayPositions layout(kCheckedWidth, 0);
  const int dividerLeft = layout.DividerLeft();
  rules.tileRoom = CDisplayPositions::TextRoom(layout.Tile(dividerLeft).width);
  rules.slotRoom = CDisplayPositions::TextRoom(layout.Slot(dividerLeft).width);
  rules.screen = std::to_string(kCheckedWidth) + " x " + std::to_string(kCheckedHeight);
  rules.textWidth = [](const std::string& text, bool bold) {
    TCanvas canvas;
    canvas.Font().SetName(CDisplayPositions::kWordFont);
    canvas.Font().SetSize(CDisplayPositions::kWordFontSize);
    if (bold) canvas.Font().SetStyle(TFontStyles() << fsBold);
    return canvas.TextWidth(text);
  };
  rules.levels = CThisPanelCont::kHighestStartLevel;
  rules.categories = CThisPanelCont::Categories();
  rules.largestGroup = CThisScenario::kMarks - 1;
  return rules;
}

}  // namespace trv::pack
