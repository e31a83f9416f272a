/*
 * Each rule takes the pair by value and returns it with the gap restored, without clamping either
 * number to 0 or 100.
 */
#include "settings/Thresholds.h"

#include <algorithm>

namespace trv {

Thresholds AfterHigherChanged(Thresholds t) {
  // With 60 and a new higher of 70, lower becomes min(60, 55) = 55.
  t.lower = std::min(t.lower, t.higher - kThresholdGap);
  return t;
}

Thresholds AfterLowerChanged(Thresholds t) {
  t.higher = std::max(t.higher, t.lower + kThresholdGap);
  return t;
}

Thresholds HigherEntered(int v, Thresholds t) {
  t.higher = v;
  if (v < t.lower + kThresholdGap) t.lower = v - kThresholdGap;
  return AfterLowerChanged(t);
}

Thresholds LowerEntered(int v, Thresholds t) {
  t.lower = v;
  if (v > t.higher - kThresholdGap) t.higher = v + kThresholdGap;
  return AfterHigherChanged(t);
}

// Thresholds 60 and 80 give "61-79".
std::string CurrentRangeText(Thresholds t) {
  return std::to_string(t.lower + 1) + "-" + std::to_string(t.higher - 1);
}

}  // namespace trv
