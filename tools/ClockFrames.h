// The clock's tiles and frames as the control bar's clock uses them: the rectangle of each of its
// 8 tiles (fractions of the clock's side) and the frame that tile t shows at step s (0 to 60).
// The clock asks for the bitmap "std\clock_" + t + "_" + FF + ".bmp", FF the frame in two
// upper-case hexadecimal digits; 80 different names in all.
#pragma once

#include <cstdio>
#include <string>

namespace trv {

struct ClockTile {
  float x0, y0, x1, y1;
};

inline constexpr float kClockC0 = 0.16145833f, kClockC1 = 0.83854169f, kClockC2 = 0.16666667f;
inline constexpr float kClockXm = (kClockC0 + kClockC1) / 2, kClockYm = (kClockC2 + kClockC1) / 2;

inline constexpr ClockTile kClockTiles[8] = {{0, 0, 1, kClockC2},                        // top band
                                             {0, kClockC1, 1, 1},                        // bottom band
                                             {0, kClockC2, kClockC0, kClockC1},          // left band
                                             {kClockC1, kClockC2, 1, kClockC1},          // right band
                                             {kClockC0, kClockC2, kClockXm, kClockYm},   // inner top-left
                                             {kClockXm, kClockC2, kClockC1, kClockYm},   // inner top-right
                                             {kClockC0, kClockYm, kClockXm, kClockC1},   // inner bottom-left
                                             {kClockXm, kClockYm, kClockC1, kClockC1}};  // inner bottom-right

inline int ClockFrame(int tile, int step) {
  if (step >= 60) return tile == 0 || tile >= 4 ? 60 : 0;
  switch (tile) {
    case 4:
      return step < 16 ? step : 16;
    case 5:
      return step <= 45 ? 0 : step;
    case 6:
      return step <= 15 ? 0 : (step < 31 ? step : 31);
    case 7:
      if (step <= 30) return 0;
      if (step <= 49) return step;
      if (step == 50) return 49;
      return step <= 55 ? 51 : 56;
    default:
      return 0;
  }
}

// "clock_t_FF.bmp", the bitmap's name inside the archive's "std" folder.
inline std::string ClockFileName(int tile, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "clock_%d_%02X.bmp", tile, frame);
  return name;
}

}  // namespace trv
