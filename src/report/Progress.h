// Progress: the sessions of one patient over weeks, joined from what the report reads, and the
// figures the report shows of them.
//
// A session is known by its id where its records carry one (the task lines and the history lines
// written since sessions have an id: the start to the millisecond and the process), else by its
// start. The day files' closing entries give every session a host ran (start = the time of the
// "Zamknięcie" entry less the working time); a results history adds the exact start, the index
// and the reaction times of the sessions it holds (and stands alone for sessions whose day files
// are gone); the task files add the tasks, every answer given in each, and how the session ended.
// Records with one id are one session; records without an id whose starts lie within
// kSameSession of each other are one session. Where the sources overlap, the counts come from the
// day file, the working time and the index from the history, and the reaction times, the answers
// at the first try and the levels at the start and at the end from the tasks (the records' own
// LevelStart is the lowest level closed, LevelStop the last level closed).
//
// The tasks of a session that never closed (its task lines have no closing line, and neither the
// day files nor the history know it: the program was killed, or the session still runs) are
// kept apart: the session is listed as such and stays out of every figure. Task lines of the
// files written before sessions had an id have no closing line: theirs is the day file's closing
// entry, so they count as never closed when the day file of their start is there without it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "report/Inputs.h"
#include "report/SetsMode.h"

namespace trv::report {

inline constexpr double kSameSession = 3.0 / 86400.0;
// Words kept apart in the word counts; tasks of further words are counted in the sessions only.
inline constexpr std::size_t kMaxWords = 100000;
// Sessions listed with a word; the rest are counted.
inline constexpr std::size_t kListedSessions = 20;
inline constexpr int kMaxDays = 731;
// Task lines kept for the word figures; further ones are counted in their sessions only.
inline constexpr std::size_t kMaxWordRows = 2000000;
// A session of fewer tasks is drawn faint and left out of the trend lines.
inline constexpr int kFewTasks = 5;
inline constexpr int kMaxWeeks = 522;

struct Session {
  TDateTime start = 0;
  std::string id;  // SessionId, when its records carry one
  bool fromLog = false;
  bool fromResults = false;
  int tasksRecorded = 0;  // lines of the task files

  TDateTime workTime = 0;  // span
  int levelStart = 0;      // 0 when no level was closed
  int levelStop = 0;
  int correct = 0;
  int incorrect = 0;
  int total = 0;
  int timeExp = 0;
  bool userBreak = false;

  // Reaction times in seconds of the tasks answered in time: from the task lines, each task's
  // time from its start to its last answer (in files without the attempts, the time of the last
  // answer alone); or the history's figures when the session has no task lines.
  bool hasReaction = false;
  double meanReaction = 0;
  double minReaction = 0;
  double maxReaction = 0;
  int reactionCount = 0;  // the tasks behind meanReaction (0: the history's figure)
  // The first answers' times (tasks whose first answer was given and its time is known).
  int firstReactionCount = 0;
  double firstReactionMean = 0;

  // From the task lines: the tasks recorded there and those right at the first answer.
  int firstTryRight = 0;

  // How the session ended: from its closing task line; without one, kUser when the closing
  // entry or the history says the user ended it, else kNone (not recorded).
  trv::SessionEnd end = trv::SessionEnd::kNone;
  std::string endDetail;
  // Its tasks are those of a session that never closed: listed, out of every figure.
  bool unclosed = false;
  // Answered by trv-host's robot (its history says so) or, every task of it, by the
  // demonstration: listed apart and out of the figures unless they are asked for.
  bool robot = false;
  bool Counted() const { return !unclosed && !robot; }

  // The index: the history's Score, or, without one, the same rule over the session's tasks.
  bool hasScore = false;
  bool scoreFromTasks = false;
  double score = 0;
  int corrections = 0;  // known when fromResults or tasksRecorded > 0

  // Sets mode: levelStart and levelStop then hold the category's number (from the record or the
  // task lines), which is no level.
  SetsMode mode;

  double Share() const { return total > 0 ? 100.0 * correct / total : 0; }
  // Right at the first answer, in percent of the tasks in the task lines; -1 without them.
  double FirstTryShare() const { return tasksRecorded > 0 ? 100.0 * firstTryRight / tasksRecorded : -1; }
  bool Few() const { return total < kFewTasks; }
  // The levels and counts of a results entry or record (no level closed: 0 and 0).
  void TakeCounts(const SessionCounts& c);
  double Minutes() const { return workTime * 1440.0; }
};

struct WordFigures {
  std::string word;
  int shown = 0;
  int right = 0;          // right in the end (perhaps after corrections)
  int firstTryRight = 0;  // right at the first answer
  int missed = 0;         // not right at the first answer
  // The words chosen in its place, most often first (ties: alphabetically), with how often.
  std::vector<std::pair<std::string, int>> chosen;
  std::vector<int> missedIn;  // numbers of the sessions (from 1), at most kListedSessions
  int missedSessions = 0;     // in how many sessions the word was missed
};

struct PeriodMinutes {
  TDateTime first = 0;  // the day, or the Monday of the week
  double minutes = 0;
  int sessions = 0;
};

// The answers of one week (by the Monday) in the light of the cues: right at the first try with
// no cue, right after a cue, and right in the end (after corrections too).
struct CueWeek {
  TDateTime first = 0;
  int tasks = 0;
  int firstTryNoCue = 0;
  int cued = 0;       // tasks with a cue
  int cuedRight = 0;  // of those, answered right
  int right = 0;
};

// One cue as the last one given before the answer: how often, and how often the answer was right.
struct CueHelp {
  char cue = 0;  // h, l or f
  int last = 0;
  int right = 0;
};

struct ProgressFigures {
  std::vector<Session> sessions;         // by start
  std::vector<WordFigures> missed;       // most often missed first (ties: the word's order)
  std::vector<WordFigures> alwaysRight;  // every time right at the first answer, most often shown first
  // Every day from the first session's to the last's, when they lie less than kMaxDays apart;
  // every week (Monday to Sunday) likewise, when less than kMaxWeeks weeks apart.
  std::vector<PeriodMinutes> days;
  std::vector<PeriodMinutes> weeks;
  // Only when some task (of a counted session) had a cue: the weeks that had tasks, in order, and
  // the three cues.
  std::vector<CueWeek> cueWeeks;
  std::vector<CueHelp> cueHelp;
  long long tasks = 0;    // task lines counted (of closed sessions)
  bool wordsCut = false;  // more than kMaxWords words or kMaxWordRows lines
};

// Gathers the records and works the figures out. from and to (days, inclusive; 0 for no bound)
// keep the sessions that started on those days.
class ProgressBuilder {
 public:
  ProgressBuilder(TDateTime from, TDateTime to) : from_(from), to_(to) {}
  // The robot's and the demonstration's sessions count in the figures too.
  void CountRobot(bool count) { countRobot_ = count; }

  bool InRange(TDateTime start) const;
  void AddClosing(const ClosingEntry& entry);
  void AddResults(const ResultsLine& line);
  void AddTask(const TaskRow& row);
  // A day whose day file was found: a session of that day that left task lines without an id
  // and no closing entry never closed.
  void AddLogDay(TDateTime day) { logDays_.insert(day); }

  ProgressFigures Build();

 private:
  // One task as the word figures need it.
  struct WordRow {
    std::string word;
    bool right = false, firstRight = false;
    std::vector<std::string> chosen;  // the wrong words picked, in order
  };
  struct TaskSums {
    int tasks = 0, correct = 0, timeExp = 0, corrections = 0, inTime = 0, firstRight = 0, shown = 0;
    double reactionSum = 0, reactionMin = 0, reactionMax = 0;
    int firstTimes = 0;
    double firstTimeSum = 0;
    int levelFirst = 0, levelLast = 0;
    int categoryFirst = 0, categoryLast = 0;  // from 1 in sets mode
    TDateTime firstTime = 0, lastTime = 0;
    bool closed = false;  // its closing line was read
    trv::SessionEnd end = trv::SessionEnd::kNone;
    std::string endDetail;
    std::vector<WordRow> rows;
    CueWeek cues;  // its tasks' figures for the cues' section (first left 0)
    CueHelp cueHelp[3] = {{'h'}, {'l'}, {'f'}};
  };
  struct WordSums {
    int shown = 0, right = 0, firstRight = 0;
    std::map<std::string, int> chosen;
    std::vector<TDateTime> missedStarts;  // distinct, at most kListedSessions
    int missedStartsCount = 0;
    TDateTime lastMissedStart = -1;
  };
  using TaskKey = std::pair<TDateTime, std::string>;  // the start, the id

  // The steps of Build, in order.
  std::vector<Session> SessionsOfClosings() const;
  void JoinResults(std::vector<Session>& sessions) const;
  std::map<TaskKey, std::pair<TDateTime, bool>> JoinTasks(std::vector<Session>& sessions) const;
  void TakeTasks(Session& s, const TaskKey& key, const TaskSums& t, bool alone) const;
  long long SumWords(const std::map<TaskKey, std::pair<TDateTime, bool>>& joinedStart, ProgressFigures& out);
  void ListWords(const std::map<TDateTime, int>& numberOf, ProgressFigures& out) const;

  TDateTime from_, to_;
  std::vector<ClosingEntry> closings_;
  std::vector<ResultsLine> results_;
  std::map<TaskKey, TaskSums> tasks_;
  std::map<std::string, WordSums> words_;
  std::size_t wordRows_ = 0;
  std::set<TDateTime> logDays_;
  bool countRobot_ = false;
  bool wordsCut_ = false;
};

// The index of a session's tasks by the module's rule (support/PerformanceIndex.h).
double TaskIndex(int correct, int total, int corrections, int timeExp);

// One sentence that says what the session's index means.
std::string ExplainIndex(const Session& s);

// How the session ended, in plain Polish ("–" when not recorded).
std::string EndText(trv::SessionEnd end, const std::string& detail);

}  // namespace trv::report
