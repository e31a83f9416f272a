// Filling TRN_RESULTS records (see records/ScriptRecords.h) from task records: the record of one
// closed level, the merge of level records into the session record, and the reset between
// sessions. Reaction times are counted in whole seconds of each task's span (SecondsOf).
#pragma once

#include <vector>

#include "records/ScriptRecords.h"
#include "scenario/Cwyniki.h"

// Start values: DateTime now, LevelStart 100, MinReaction 60, every other count, time and index
// 0, both text slots empty. HostArg1, HostArg2, Percent and UsrBreak are left as they are.
void ResetResults(TRN_RESULTS& r);

namespace trv {

// A freshly reset record summing tasks in order: counts, WorkTime (sum of reaction times),
// PauseTime (sum of excluded times), LevelStart the first task's level and LevelStop the last's,
// minimum and maximum reaction of the tasks answered in time, and MeanReaction the sum of the
// right answers given in time divided by the number of answers given in time. No index is
// computed. An empty list gives the reset record (LevelStart 100).
TRN_RESULTS SumTaskRecords(const std::vector<CWyniki>& tasks);

// The performance index of a summed level (support/PerformanceIndex.h) from its Correct, Total,
// Corrections and TimeExp.
float PerformanceIndex(const TRN_RESULTS& level);

}  // namespace trv

// Adds the level record into the session record: spans and counts summed, Score and MeanReaction
// summed (the caller divides by the number of levels), the lowest LevelStart, the last
// LevelStop, the extreme reactions; when the session's minimum then lies above its maximum the
// minimum becomes 1.
void MergeResults(TRN_RESULTS& session, const TRN_RESULTS& level);
