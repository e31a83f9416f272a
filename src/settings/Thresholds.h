// The coupling of the two level thresholds of the settings panel: the percentage for a higher
// level and the one below which the level drops always stay at least kThresholdGap apart. The
// panel reads both numbers, applies one of these rules and shows the result; the rules themselves
// know nothing of controls.
#pragma once

#include <string>

namespace trv {

inline constexpr int kThresholdGap = 15;

struct Thresholds {
  int lower = 60;
  int higher = 80;
  bool operator==(const Thresholds&) const = default;
};

// The higher threshold was changed (an up-down click): the lower one gives way downwards.
Thresholds AfterHigherChanged(Thresholds t);
// The lower threshold was changed: the higher one gives way upwards.
Thresholds AfterLowerChanged(Thresholds t);
// v was accepted as the higher threshold: a lower one closer than the gap moves down to v - gap,
// then the rule of a changed lower threshold applies.
Thresholds HigherEntered(int v, Thresholds t);
// v was accepted as the lower threshold: a higher one closer than the gap moves up to v + gap,
// then the rule of a changed higher threshold applies.
Thresholds LowerEntered(int v, Thresholds t);
// The range of percentages that keeps the level: (lower + 1) "-" (higher - 1).
std::string CurrentRangeText(Thresholds t);

}  // namespace trv
