// What the report reads, one record type per source:
//   ClosingEntry  the two closing entries a session leaves in the module's day log
//                 ("Zamknięcie: ..." and "Ustawienia: ..."), written by every host's sessions;
//   TaskRow       one line of a task file (<day>.tasks.tsv, see support/TaskLog.h);
//   ResultsLine   one line of a results history: the JSON object trv-host writes per session,
//                 with or without its readable twins (DateTimeIso, WorkTimeSeconds, ...).
// Times are local date-times and spans in days, as the module counts them; texts are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "report/SetsMode.h"
#include "support/TaskLog.h"

namespace trv::report {

// The levels and task counts of a session, as its results entry and its record give them:
// LevelStart is the lowest level closed (100 when none was), LevelStop the last one closed (0).
struct SessionCounts {
  int levelStart = 100;
  int levelStop = 0;
  int correct = 0;
  int incorrect = 0;
  int total = 0;
  int timeExp = 0;
};

struct ClosingEntry {
  TDateTime closedAt = 0;  // the date of the day file and the time of the "Zamknięcie" entry
  TDateTime workTime = 0;  // "CzasPracy", whole seconds
  int screens = 0;         // "Ekranow"
  bool userBreak = false;
  bool hasResults = false;  // the "Ustawienia" entry that follows was found
  SessionCounts counts;
  SetsMode mode;  // of the entry's "Props=" text
};

enum class Way { kUnknown, kNone, kKeyboard, kMouse, kDemonstration };

// One answer confirmed in a task (files with the attempts' columns).
struct AttemptRow {
  std::string word;
  bool right = false;
  double seconds = 0;  // from the task's start
  Way way = Way::kUnknown;
};

// A line of a task file: a task, or (end != kNone) the last line of a session, which says why it
// ended and holds no task.
struct TaskRow {
  TDateTime sessionStart = 0;
  TDateTime time = 0;
  int level = 0;
  int category = 0;
  std::string rightWord;
  std::string givenWord;
  bool correct = false;
  bool timedOut = false;
  int corrections = 0;
  double reactionSeconds = 0;
  double excludedSeconds = 0;
  int tempo = 0;
  Way way = Way::kUnknown;
  std::string sessionId;  // empty in files written before sessions had an id
  // The attempts: known when hasAttempts (the file has their columns). Without them, the first
  // answer was right exactly when the task was right without a correction.
  bool hasAttempts = false;
  std::vector<AttemptRow> attempts;
  std::string cues;  // the cue letters given, in order ("lf"); empty when none or not recorded
  trv::SessionEnd end = trv::SessionEnd::kNone;
  std::string endDetail;

  // Right at the first try unaided: a task with a cue never is, whatever its first answer.
  bool FirstTryRight() const {
    if (!cues.empty()) return false;
    if (hasAttempts) return !attempts.empty() && attempts.front().right;
    return correct && corrections == 0 && !timedOut;
  }
};

struct ResultsLine {
  TDateTime start = 0;  // DateTime, or DateTimeIso when DateTime is missing
  TDateTime workTime = 0;
  TDateTime pauseTime = 0;
  SessionCounts counts;
  int corrections = 0;
  double score = 0;
  double minReaction = 60;
  double maxReaction = 0;
  double meanReaction = 0;
  bool userBreak = false;
  SetsMode mode;          // of Props
  std::string sessionId;  // SessionId, in lines written since sessions have an id
  bool robot = false;     // "Robot": a session that trv-host's robot answered
};

}  // namespace trv::report
