/*
 * Maps a clock step to each tile's frame, reusing a frame while the tile stays unchanged, and
 * names its bitmap.
 */
#include "support/ClockFrames.h"

#include <algorithm>
#include <cstdio>

namespace trv {

int ClockFrame(int step, int tile) {
  if (step >= kClockSteps) return tile >= 1 && tile <= 3 ? 0 : kClockSteps;
  switch (tile) {
    case 4:
      return std::min(step, 16);
    case 5:
      return step <= 45 ? 0 : step;
    case 6:
      return step <= 15 ? 0 : std::min(step, 31);
    case 7:
      // Steps 49 and 50 share frame 49, 51 to 55 share 51, and 56 to 59 share 56.
      if (step <= 30) return 0;
      if (step <= 49) return step;
      if (step == 50) return 49;
      if (step <= 55) return 51;
      return 56;
    default:
      return 0;
  }
}

std::string ClockFileName(int tile, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "clock_%d_%02X.bmp", tile, static_cast<unsigned>(frame));
  return name;
}

}  // namespace trv
