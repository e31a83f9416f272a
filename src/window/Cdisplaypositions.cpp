/*
 * Turns the window's width, its height and the divider's position into pixel positions by plain
 * arithmetic, reading no member but width.
 */
#include "window/Cdisplaypositions.h"

#include <algorithm>

CDisplayPositions::Square CDisplayPositions::Picture(int height, int dividerLeft) const {
  const int side = static_cast<int>(0.45 * height);
  return {dividerLeft / 2 - side / 2, height / 5, side};
}

int CDisplayPositions::QuestionTop(int height, int questionHeight) const {
  // On a small screen the question's place would lie above the window: it stays on it.
  return std::max(0, height / 5 - 2 * questionHeight);
}

CDisplayPositions::Span CDisplayPositions::SlotFrame(int dividerLeft) const {
  return {width / 20, dividerLeft - width / 10};
}

CDisplayPositions::Span CDisplayPositions::Slot(int dividerLeft) const {
  return {width / 20 + 7, dividerLeft - width / 10 - 14};
}

CDisplayPositions::Span CDisplayPositions::TileFrame(int dividerLeft) const {
  const int right = width - dividerLeft;
  // For width 1024 and dividerLeft 665, right is 359: the frame starts at 675 and is 337 wide, the
  // tile inside it at 682 and 323 wide.
  return {static_cast<int>(dividerLeft + 0.05 * right - 7), static_cast<int>(0.9 * right + 14)};
}

CDisplayPositions::Span CDisplayPositions::Tile(int dividerLeft) const {
  const int right = width - dividerLeft;
  return {static_cast<int>(dividerLeft + 0.05 * right), static_cast<int>(0.9 * right)};
}

// The product comes before the division: 28 * 80 / 64 gives 35, while 80 / 64 taken first would
// truncate to 1.
int CDisplayPositions::WordFontSize(int boxHeight) { return std::clamp(28 * boxHeight / 64, 28, 40); }
