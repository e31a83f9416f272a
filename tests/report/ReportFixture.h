// The report tests' fixture: 30 sessions of one patient over six weeks (Monday 2 February to
// Friday 13 March 2026), written as the module and trv-host leave them: the day files with their
// closing entries (Windows-1250, CR LF), the task files (the module's own task lines, cut to the
// columns of the files written before sessions had an id), and a results history of the last ten sessions,
// half of its lines with the readable twins. Sessions 1, 14 and 25 are written out by hand below (the tests
// check their figures worked out by hand); the others follow a rule that lets accuracy grow and the level
// climb. Session 6 has no task lines, session 14 runs past midnight. Starts lie 0, 300 or 600 ms after their
// second (session 25: 600 ms), as a real clock's do: the day files and the task lines hold whole seconds, the
// history the exact start.
#pragma once

#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "support/TaskLog.h"

namespace report_test {

struct FixtureTask {
  std::string word;  // UTF-8
  bool correct;
  bool timedOut;
  int corrections;
  double reaction;  // seconds
  double excluded;  // seconds
  int level;
  trv::AnswerWay way = trv::AnswerWay::kKeyboard;
};

struct FixtureSession {
  trv::TDateTime start = 0;
  std::vector<FixtureTask> tasks;
  bool userBreak = false;
  bool taskLines = true;  // its tasks are in the task files
  bool history = false;   // it is in the results history
  bool twins = false;     // its history line has the readable twins
  double score = 0;       // the history's Score
  double extraWork = 0;   // seconds of the working time beyond the tasks (with history only)

  // 3 s of instruction, the tasks, 4 s of ending, in whole seconds (what the day file holds).
  int WorkSeconds() const;
};

std::vector<FixtureSession> FixtureSessions();

// The header and a line of the task files written before sessions had an id and the attempts
// were kept: the first 13 columns (the fixture's task files are such files).
std::string OldTaskHeader();
std::string OldTaskLine(const trv::TaskEntry& e);

// Writes the fixture's files below dataFolder: Log/trv_Zirwantelos/<day>.log and .tasks.tsv, and
// trv-host-history.jsonl. Returns the module's log folder.
std::string WriteFixture(const std::string& dataFolder, const std::vector<FixtureSession>& sessions);

}  // namespace report_test
