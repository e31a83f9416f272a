// The clock face's rule, shared by the control bar's clock and the tool that draws its bitmaps
// (tools/make-clock): the rectangle of each of the face's 8 tiles (fractions of its side) and
// the frame that tile t shows at step s (0 to 60). The clock asks for the bitmap
// "std\clock_" + t + "_" + FF + ".bmp", FF the frame in two upper-case hexadecimal digits; 80
// different names in all.
#pragma once

#include <string>

namespace trv {

inline constexpr int kClockTileCount = 8;
inline constexpr int kClockSteps = 60;

struct ClockTile {
  float x0, y0, x1, y1;
};

inline constexpr float kClockC0 = 0.16145833f;  // 31/192
inline constexpr float kClockC1 = 0.83854169f;  // 161/192
inline constexpr float kClockC2 = 0.16666667f;  // 1/6
inline constexpr float kClockXm = (kClockC0 + kClockC1) / 2, kClockYm = (kClockC2 + kClockC1) / 2;

// 0 top band, 1 bottom band, 2 left band, 3 right band, then the inner quarters: 4 top-left,
// 5 top-right, 6 bottom-left, 7 bottom-right.
inline constexpr ClockTile kClockTiles[kClockTileCount] = {{0, 0, 1, kClockC2},
                                                           {0, kClockC1, 1, 1},
                                                           {0, kClockC2, kClockC0, kClockC1},
                                                           {kClockC1, kClockC2, 1, kClockC1},
                                                           {kClockC0, kClockC2, kClockXm, kClockYm},
                                                           {kClockXm, kClockC2, kClockC1, kClockYm},
                                                           {kClockC0, kClockYm, kClockXm, kClockC1},
                                                           {kClockXm, kClockYm, kClockC1, kClockC1}};

// The frame of tile (0 to 7) at step (0 to 60; more counts as 60).
int ClockFrame(int step, int tile);
// "clock_<tile>_<FF>.bmp": the bitmap of a tile's frame, inside the archive's "std" folder.
std::string ClockFileName(int tile, int frame);

}  // namespace trv
