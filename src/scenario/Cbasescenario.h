// CBaseScenario: the part of a training scenario that every exercise module shares. It keeps the
// session's results record for the host, the session clock and pause total, the records of the
// tasks answered on the current level, the records of the levels closed so far, and the level
// rule that runs when a level's material is used up.
//
// A module derives from it (CThisScenario) and fills in the three virtual operations, in this
// slot order: PropertiesFromForm, LoadMaterial, DrawTask; the base versions do nothing (false).
// StartSession, after them, may be extended by the module.
//
// The current task is owned by the derived scenario and passed to the constructor; it must
// outlive this object (a member of the derived class does). settingsPanel is not owned.
#pragma once

#include <vector>

#include "platform/DateTime.h"
#include "platform/LowText.h"
#include "records/ScriptRecords.h"
#include "scenario/Cbaseaktualnecw.h"
#include "scenario/Cbaseproperties.h"
#include "scenario/Cwyniki.h"
#include "scenario/SettingsLink.h"

class CBaseScenario {
 public:
  struct AnswerCounts {
    int right = 0;
    int wrong = 0;
  };

  // Pending level-change marks (levelMark).
  static constexpr char kMarkNone = 0;
  static constexpr char kMarkStay = 'C';
  static constexpr char kMarkUp = 'N';
  static constexpr char kMarkDown = 'P';

  explicit CBaseScenario(CBaseAktualneCw& task);
  virtual ~CBaseScenario() = default;
  CBaseScenario(const CBaseScenario&) = delete;
  CBaseScenario& operator=(const CBaseScenario&) = delete;

  virtual void PropertiesFromForm();  // slot 1: read the settings panel into the settings record
  virtual bool LoadMaterial();        // slot 2: true when the material was read
  virtual bool DrawTask();            // slot 3: true when a task was drawn into the current task
  // A new session: sessionResults reset (the host's numbers kept), sessionStart and
  // sessionClock now, pauseTotal
  // 0, no level mark, the current task reset. A module that keeps draw state of its own
  // overrides it, calls this version first and then resets its own state.
  virtual void StartSession();

  void AddTaskRecord(const CWyniki& record);
  // pauseTotal and the current task's excludedTime both grow by span.
  void AddPauseTime(trv::TDateTime span);
  AnswerCounts CountAnswers() const;

  // Closes the current level and applies the level rule to settings.m_iPoziom within a list of
  // groupCount groups. With p the percentage of right answers among taskRecords (0 when there
  // are none): p > m_iProgWyzszy - 1 moves up (mark 'N'), else p < m_iProgNizszy moves down
  // ('P'), else the level stays ('C'). The mark is set even when the move is impossible; the
  // result is then false (the training ends), otherwise true.
  bool DecideLevel(int groupCount, CBaseProperties& settings);

  // taskRecords become one level record (with its performance index) appended to levelResults,
  // and taskRecords is emptied. Does nothing when there are no task records.
  void CloseLevel();
  // A new record summing taskRecords without an index; the scenario is not changed. With no task
  // records it is the reset record.
  TRN_RESULTS SummariseTasks() const;
  // Completes sessionResults from levelResults (merged; Score and MeanReaction averaged over the
  // levels), PauseTime = pauseTotal, WorkTime = now - sessionClock, Props = the settings
  // snapshot (empty without a settings panel); then empties levelResults. The second form ends
  // the working time at end (a reading of trv::Monotonic()) instead of now.
  void FinishSession() { FinishSession(trv::Monotonic()); }
  void FinishSession(trv::TDateTime end);
  // ResetResults on sessionResults, and the snapshot text freed.
  void ResetSessionResults();
  // Closes the session whose working time ended at end (a reading of trv::Monotonic()): the
  // last level closed and sessionResults completed; the day log's closing entry with the figures
  // at this moment; the record completed once more (which adds no task but renews the pause time
  // and the settings snapshot), its Percent 99 from 3 tasks on (else 0) and UsrBreak userBreak;
  // then the day log's results entry. Returns sessionResults, the record for the host.
  TRN_RESULTS& CloseSession(trv::TDateTime end, bool userBreak);

  CBaseAktualneCw& CurrentTask() { return *task_; }

  TRN_RESULTS sessionResults{};
  trv::CSettingsLink* settingsPanel = nullptr;
  std::vector<CWyniki> taskRecords;
  char levelMark = kMarkNone;
  std::vector<TRN_RESULTS> levelResults;
  trv::TDateTime sessionStart = 0;  // date and time: the session's time stamp
  trv::TDateTime sessionClock = 0;  // the monotonic clock at the start: spans count from it
  trv::TDateTime pauseTotal = 0;    // span

 private:
  CBaseAktualneCw* task_;
  trv::LowText props_;  // the text sessionResults.Props refers to
};
