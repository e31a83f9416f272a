// The performance index of a group of tasks (a level, a session), the one rule that the module's
// results record (Score) and the progress report both use. In 32-bit real arithmetic:
//   (correct/total - 0.5) / (1 + corrections/total * 0.2 + timeExp/total * 0.8) * 200,
// 100 for every task right without a correction and in time, 0 for half right, -100 for none;
// 0 when total is 0 or less.
#pragma once

namespace trv {

float PerformanceIndex(int correct, int total, int corrections, int timeExp);

}  // namespace trv
