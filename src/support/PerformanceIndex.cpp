/*
 * Turns answer counts into one score, which positive corrections and timeExp pull towards 0.
 */
#include "support/PerformanceIndex.h"

namespace trv {

float PerformanceIndex(int correct, int total, int corrections, int timeExp) {
  if (total <= 0) return 0.0f;
  const float n = static_cast<float>(total);
  const float share = static_cast<float>(correct) / n;
  const float correctionLoad = static_cast<float>(corrections) / n * 0.2f;
  const float timeLoad = static_cast<float>(timeExp) / n * 0.8f;
  // For 8 of 10 correct, 5 corrections and timeExp 0: 0.3 / 1.1 * 200, about 54.5.
  return (share - 0.5f) / (1.0f + correctionLoad + timeLoad) * 200.0f;
}

}  // namespace trv
