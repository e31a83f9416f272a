/*
 * Keeps the books of a session: task records gather in taskRecords, closing a level sums them into
 * levelResults, and FinishSession merges the levels into sessionResults. StartSession resets the
 * session's record, clocks and pause total first. The base PropertiesFromForm does nothing, and
 * the base LoadMaterial and DrawTask just return false. The task given to the constructor is held
 * by pointer, so it must outlive the scenario.
 */
#include "scenario/Cbasescenario.h"

#include "scenario/Results.h"

CBaseScenario::CBaseScenario(CBaseAktualneCw& task) : task_(&task) {
  ResetResults(sessionResults);
  sessionStart = trv::Now();
  sessionClock = trv::Monotonic();
}

void CBaseScenario::PropertiesFromForm() {}

bool CBaseScenario::LoadMaterial() { return false; }

bool CBaseScenario::DrawTask() { return false; }

void CBaseScenario::StartSession() {
  ResetSessionResults();
  // The record's time stamp and the session's are one value, so that whoever gets the record
  // can tell the session's id (trv::SessionId) from it.
  sessionStart = sessionResults.DateTime;
  sessionClock = trv::Monotonic();
  pauseTotal = 0;
  levelMark = kMarkNone;
  task_->Reset();
}

void CBaseScenario::AddTaskRecord(const CWyniki& record) { taskRecords.push_back(record); }

void CBaseScenario::AddPauseTime(trv::TDateTime span) {
  pauseTotal += span;
  task_->AddExcludedTime(span);
}

CBaseScenario::AnswerCounts CBaseScenario::CountAnswers() const {
  AnswerCounts counts;
  for (const CWyniki& w : taskRecords) {
    if (w.correct)
      ++counts.right;
    else
      ++counts.wrong;
  }
  return counts;
}

bool CBaseScenario::DecideLevel(int groupCount, CBaseProperties& settings) {
  const int total = static_cast<int>(taskRecords.size());
  // Counted before CloseLevel, which empties taskRecords.
  const int right = CountAnswers().right;
  const double p = right * 100.0 / (total < 1 ? 100 : total);
  CloseLevel();
  levelMark = kMarkStay;
  // With a threshold of 80, 19 right of 24 (79.17) is above 79 and moves up. levelMark says
  // kMarkUp even when LevelUp returns false at the top.
  if (p > settings.m_iProgWyzszy - 1) {
    levelMark = kMarkUp;
    return settings.LevelUp(groupCount);
  }
  if (p < settings.m_iProgNizszy) {
    levelMark = kMarkDown;
    return settings.LevelDown();
  }
  return true;
}

void CBaseScenario::CloseLevel() {
  if (taskRecords.empty()) return;
  TRN_RESULTS level = trv::SumTaskRecords(taskRecords);
  level.Score = trv::PerformanceIndex(level);
  levelResults.push_back(level);
  taskRecords.clear();
}

TRN_RESULTS CBaseScenario::SummariseTasks() const { return trv::SumTaskRecords(taskRecords); }

// Only closed levels are merged, so tasks still in taskRecords need CloseLevel first. The end
// value must be a trv::Monotonic() reading, because sessionClock is subtracted from it.
void CBaseScenario::FinishSession(trv::TDateTime end) {
  for (const TRN_RESULTS& level : levelResults) MergeResults(sessionResults, level);
  if (!levelResults.empty()) {
    const float k = static_cast<float>(levelResults.size());
    sessionResults.Score = sessionResults.Score / k;
    sessionResults.MeanReaction = sessionResults.MeanReaction / k;
  }
  sessionResults.PauseTime = pauseTotal;
  sessionResults.WorkTime = end - sessionClock;
  props_.Assign(settingsPanel ? settingsPanel->SnapshotText() : std::string());
  sessionResults.Props = props_.Slot();
  levelResults.clear();
}

void CBaseScenario::ResetSessionResults() {
  ResetResults(sessionResults);
  props_.Clear();
}
