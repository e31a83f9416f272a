/*
 * Turns the records of answered tasks into totals in two stages: SumTaskRecords folds the tasks of
 * one level into a fresh record, and MergeResults folds such a record into a running session
 * record. The session must have gone through ResetResults first, because its high LevelStart and
 * MinReaction let the first smaller value win. Order matters in both stages, as LevelStop comes
 * from whatever was added last.
 */
#include "scenario/Results.h"

#include "support/Mytime.h"
#include "support/PerformanceIndex.h"

void ResetResults(TRN_RESULTS& r) {
  r.DateTime = trv::Now();
  r.WorkTime = 0;
  r.PauseTime = 0;
  r.LevelStart = 100;
  r.LevelStop = 0;
  r.Correct = 0;
  r.Incorrect = 0;
  r.Total = 0;
  r.TimeExp = 0;
  r.Pauses = 0;
  r.Presentations = 0;
  r.Corrections = 0;
  r.Score = 0;
  r.MinReaction = 60.0f;
  r.MaxReaction = 0;
  r.MeanReaction = 0;
  r.Script = 0;
  r.Props = 0;
}

TRN_RESULTS trv::SumTaskRecords(const std::vector<CWyniki>& tasks) {
  // The braces zero the members that ResetResults leaves untouched, so no field of the result is
  // indeterminate.
  TRN_RESULTS r{};
  ResetResults(r);
  if (tasks.empty()) return r;
  r.LevelStart = tasks.front().level;
  for (const CWyniki& w : tasks) {
    r.WorkTime += w.reactionTime;
    r.PauseTime += w.excludedTime;
    const float s = static_cast<float>(SecondsOf(w.reactionTime));
    if (w.correct) {
      ++r.Correct;
      if (w.timeExceeded == 0) r.MeanReaction += s;
    } else {
      ++r.Incorrect;
    }
    if (w.timeExceeded == 0) {
      if (s < r.MinReaction) r.MinReaction = s;
      if (s > r.MaxReaction) r.MaxReaction = s;
    }
    ++r.Total;
    r.Pauses += w.pauseCount;
    r.Corrections += w.corrections;
    r.Presentations += w.presentations;
    r.TimeExp += w.timeExceeded;
    r.LevelStop = w.level;
  }
  // Relies on timeExceeded being 0 or 1. Right in 4 s, wrong in 6 s and one timed out give 3 - 1 =
  // 2 and a mean of 4 / 2 = 2 s. When every task timed out the division is skipped and the mean
  // stays 0.
  const int inTime = r.Total - r.TimeExp;
  if (inTime != 0) r.MeanReaction = r.MeanReaction / static_cast<float>(inTime);
  return r;
}

float trv::PerformanceIndex(const TRN_RESULTS& level) {
  return PerformanceIndex(level.Correct, level.Total, level.Corrections, level.TimeExp);
}

void MergeResults(TRN_RESULTS& session, const TRN_RESULTS& level) {
  session.WorkTime += level.WorkTime;
  session.PauseTime += level.PauseTime;
  if (level.LevelStart < session.LevelStart) session.LevelStart = level.LevelStart;
  session.LevelStop = level.LevelStop;
  session.Correct += level.Correct;
  session.Incorrect += level.Incorrect;
  session.Total += level.Total;
  session.TimeExp += level.TimeExp;
  session.Pauses += level.Pauses;
  session.Presentations += level.Presentations;
  session.Corrections += level.Corrections;
  session.Score += level.Score;
  session.MeanReaction += level.MeanReaction;
  if (level.MinReaction < session.MinReaction) session.MinReaction = level.MinReaction;
  if (level.MaxReaction > session.MaxReaction) session.MaxReaction = level.MaxReaction;
  // With no answer in time so far, the reset values 60 and 0 are still here, and 60 > 0 turns the
  // minimum into 1.
  if (session.MinReaction > session.MaxReaction) session.MinReaction = 1.0f;
}
