// CDisplayPositions: the per-task layout of the exercise window, made afresh for every task
// presented. Given the window's width (and height where needed) it says where the picture, the
// question, the answer slot, the word tiles and their highlight frames go; it knows no control,
// the window applies the figures.
//
// Every division of integers and every conversion of a real to an integer truncates toward
// zero. dividerLeft is the left edge of the window's divider line, trunc(0.65 * width).
#pragma once

class CDisplayPositions {
 public:
  struct Square {
    int left = 0;
    int top = 0;
    int side = 0;
  };
  struct Span {
    int left = 0;
    int width = 0;
  };

  // The answer slot and the word tiles show their words in Arial (at 28 points before they are
  // fitted), inside an inner frame 2 pixels wide.
  static constexpr const char* kWordFont = "Arial";
  static constexpr int kWordFontSize = 28;
  static constexpr int kWordInnerFrame = 2;

  CDisplayPositions() = default;
  explicit CDisplayPositions(int width) : width(width) {}

  // The left edge of the divider line: trunc(0.65 * width).
  int DividerLeft() const { return static_cast<int>(0.65 * width); }
  // Where the picture ends up: side trunc(0.45 * height), top height / 5, centred left of the
  // divider (dividerLeft / 2 - side / 2).
  Square Picture(int height, int dividerLeft) const;
  // The question's top: two question heights above the picture's top (height / 5).
  int QuestionTop(int height, int questionHeight) const;
  // The answer slot runs across the left part: its frame from width / 20 to width / 20 short of
  // the divider, the slot itself 7 pixels inside the frame on each side.
  Span SlotFrame(int dividerLeft) const;
  Span Slot(int dividerLeft) const;
  // The tiles fill nine tenths of the right part; their frames reach 7 pixels beyond each side.
  Span TileFrame(int dividerLeft) const;
  Span Tile(int dividerLeft) const;

  // The font size (points) the words of the tiles and the slot start from before they are fitted
  // to their boxes: 28, growing with boxes taller than the 64 pixels of a 768-line screen in
  // proportion to their height, up to 40.
  static int WordFontSize(int boxHeight);

  // The room kept free on each side of a word inside its box's frame (margin, in pixels).
  int width = 640;
  int margin = 8;
};
