#include "report/Progress.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "report/TextTools.h"
#include "support/PerformanceIndex.h"

namespace trv::report {

namespace {

// Half of kOneMillisecond is added before the floor, so a start that a subtraction left a hair
// under midnight counts to the new day: 44999.9999999999 gives 45000.
TDateTime DayOf(TDateTime t) { return std::floor(t + 0.5 * kOneMillisecond); }

// Monday of the week of day (1899-12-30, day 0, was a Saturday).
TDateTime MondayOf(TDateTime day) {
  const long long d = static_cast<long long>(DayOf(day));
  // Day 45000 gives 45005 % 7 = 2, a Wednesday, so its Monday is 44998. The added 7 and the second
  // % are for days before day 0, where % leaves a negative remainder.
  const long long weekday = ((d + 5) % 7 + 7) % 7;  // 0 Monday ... 6 Sunday
  return static_cast<TDateTime>(d - weekday);
}

// The session of sessions (sorted by start) nearest to start within kSameSession for which
// free(i) holds, or -1.
template <typename Free>
int Nearest(const std::vector<Session>& sessions, TDateTime start, Free free) {
  // Needs sessions in order of start: the binary search skips to the first one inside the window
  // and the loop stops at the first one past it. Both ends of the window count as inside.
  auto it = std::lower_bound(sessions.begin(), sessions.end(), start - kSameSession,
                             [](const Session& s, TDateTime t) { return s.start < t; });
  int best = -1;
  double bestGap = 0;
  for (; it != sessions.end() && it->start <= start + kSameSession; ++it) {
    const int i = static_cast<int>(it - sessions.begin());
    const double gap = std::fabs(it->start - start);
    // The strict < keeps the earlier session when two lie equally near.
    if (free(i) && (best < 0 || gap < bestGap)) {
      best = i;
      bestGap = gap;
    }
  }
  return best;
}

void SortByStart(std::vector<Session>& sessions) {
  std::stable_sort(sessions.begin(), sessions.end(),
                   [](const Session& a, const Session& b) { return a.start < b.start; });
}

}  // namespace

double TaskIndex(int correct, int total, int corrections, int timeExp) {
  return PerformanceIndex(correct, total, corrections, timeExp);
}

std::string ExplainIndex(const Session& s) {
  if (s.total <= 0) return "Brak zadań: wskaźnika nie ma.";
  if (!s.hasScore) return "Brak danych o zadaniach.";
  std::string text;
  if (s.correct == s.total)
    text = s.score >= 99.95 ? "Wszystko dobrze, bez poprawek, w czasie" : "Wszystko dobrze";
  else if (s.score > 0.05)
    text = "Ponad połowa dobrze";
  else if (s.score >= -0.05)
    text = "Połowa dobrze";
  else
    text = "Mniej niż połowa dobrze";
  std::string lowered;
  if (s.corrections > 0) lowered = "poprawki (" + std::to_string(s.corrections) + ")";
  if (s.timeExp > 0)
    lowered += (lowered.empty() ? "" : " i ") + std::string("odpowiedzi po czasie (") +
               std::to_string(s.timeExp) + ")";
  if (!lowered.empty() && s.score < 99.95) text += "; wskaźnik obniżają " + lowered;
  return text + ".";
}

std::string EndText(trv::SessionEnd end, const std::string& detail) {
  std::string text;
  switch (end) {
    case trv::SessionEnd::kTrainingTime:
      return "Minął czas treningu.";
    case trv::SessionEnd::kUser:
      return "Zakończona klawiszem Esc (pacjent albo terapeuta).";
    case trv::SessionEnd::kNoMaterial:
      text = "Skończył się materiał do ćwiczeń";
      break;
    case trv::SessionEnd::kError:
      text = "Przerwana przez błąd programu";
      break;
    case trv::SessionEnd::kNone:
      return "–";
  }
  return text + (detail.empty() ? "." : " (" + detail + ").");
}

void Session::TakeCounts(const SessionCounts& c) {
  // A levelStart of 100 becomes the 0 that Session uses for no level closed; left in, it would
  // stretch the scale of the level chart.
  levelStart = c.levelStart == 100 ? 0 : c.levelStart;
  levelStop = c.levelStop;
  correct = c.correct;
  incorrect = c.incorrect;
  total = c.total;
  timeExp = c.timeExp;
}

bool ProgressBuilder::InRange(TDateTime start) const {
  const TDateTime day = DayOf(start);
  // Whole days are compared, so a session late on the last chosen day is still in.
  return (from_ <= 0 || day >= from_) && (to_ <= 0 || day <= to_);
}

// Stored whatever its day: a history line may still move the start, so Build applies the range
// after the joining.
void ProgressBuilder::AddClosing(const ClosingEntry& entry) { closings_.push_back(entry); }

void ProgressBuilder::AddResults(const ResultsLine& line) { results_.push_back(line); }

void ProgressBuilder::AddTask(const TaskRow& row) {
  if (!InRange(row.sessionStart)) return;
  TaskSums& t = tasks_[{row.sessionStart, row.sessionId}];
  if (row.end != trv::SessionEnd::kNone) {
    t.closed = true;
    t.end = row.end;
    t.endDetail = row.endDetail;
    return;
  }
  if (t.tasks == 0) {
    t.levelFirst = row.level;
    t.categoryFirst = row.category;
    t.firstTime = row.time;
  }
  ++t.tasks;
  t.levelLast = row.level;
  t.categoryLast = row.category;
  t.lastTime = row.time;
  t.correct += row.correct ? 1 : 0;
  t.timeExp += row.timedOut ? 1 : 0;
  t.corrections += row.corrections;
  t.shown += row.way == Way::kDemonstration ? 1 : 0;
  const bool firstRight = row.FirstTryRight();
  t.firstRight += firstRight ? 1 : 0;
  ++t.cues.tasks;
  t.cues.right += row.correct ? 1 : 0;
  t.cues.firstTryNoCue += firstRight ? 1 : 0;
  if (!row.cues.empty()) {
    ++t.cues.cued;
    t.cues.cuedRight += row.correct ? 1 : 0;
    for (CueHelp& help : t.cueHelp) {
      if (help.cue != row.cues.back()) continue;
      ++help.last;
      help.right += row.correct ? 1 : 0;
    }
  }
  if (!row.timedOut) {
    // From the task's start to its last answer; without the attempts, the last answer's own time.
    const double seconds =
        row.hasAttempts && !row.attempts.empty() ? row.attempts.back().seconds : row.reactionSeconds;
    t.reactionMin = t.inTime == 0 ? seconds : std::min(t.reactionMin, seconds);
    t.reactionMax = t.inTime == 0 ? seconds : std::max(t.reactionMax, seconds);
    t.reactionSum += seconds;
    ++t.inTime;
  }
  if (row.hasAttempts && !row.attempts.empty()) {
    t.firstTimeSum += row.attempts.front().seconds;
    ++t.firstTimes;
  } else if (!row.hasAttempts && firstRight) {
    t.firstTimeSum += row.reactionSeconds;
    ++t.firstTimes;
  }
  if (wordRows_ >= kMaxWordRows) {
    wordsCut_ = true;
    return;
  }
  ++wordRows_;
  WordRow w{row.rightWord, row.correct, firstRight, {}};
  if (row.hasAttempts) {
    for (const AttemptRow& a : row.attempts)
      if (!a.right && !a.word.empty()) w.chosen.push_back(a.word);
  } else if (!row.correct && !row.givenWord.empty() && row.givenWord != row.rightWord) {
    w.chosen.push_back(row.givenWord);
  }
  t.rows.push_back(std::move(w));
}

// The sessions of the day files' closing entries, by start.
std::vector<Session> ProgressBuilder::SessionsOfClosings() const {
  std::vector<Session> sessions;
  for (const ClosingEntry& c : closings_) {
    Session s;
    s.start = c.closedAt - c.workTime;
    s.fromLog = true;
    s.workTime = c.workTime;
    s.userBreak = c.userBreak;
    s.total = c.screens;
    s.mode = c.mode;
    if (c.hasResults) s.TakeCounts(c.counts);
    sessions.push_back(s);
  }
  SortByStart(sessions);
  return sessions;
}

// The history's lines joined to the sessions of the day files (the nearest start within
// kSameSession), or sessions of their own; the same line read twice stays one session.
void ProgressBuilder::JoinResults(std::vector<Session>& sessions) const {
  std::vector<Session> alone;
  std::set<TDateTime> aloneStarts;  // of history lines without an id
  std::set<std::string> ids;        // of history lines with one
  for (const ResultsLine& r : results_) {
    // The same history line read twice (two files, or a copy) stays one session; two sessions that
    // started in the same second are two when their ids say so.
    if (!r.sessionId.empty() && !ids.insert(r.sessionId).second) continue;
    if (r.sessionId.empty()) {
      const int seen = Nearest(sessions, r.start, [&](int k) {
        const Session& x = sessions[static_cast<std::size_t>(k)];
        return x.fromResults && x.id.empty();
      });
      if (seen >= 0) continue;
      const auto lone = aloneStarts.lower_bound(r.start - kSameSession);
      if (lone != aloneStarts.end() && *lone <= r.start + kSameSession) continue;
    }
    const int i =
        Nearest(sessions, r.start, [&](int k) { return !sessions[static_cast<std::size_t>(k)].fromResults; });
    Session fresh;
    const bool known = i >= 0;
    if (!known && r.sessionId.empty()) aloneStarts.insert(r.start);
    Session& s = known ? sessions[static_cast<std::size_t>(i)] : fresh;
    s.fromResults = true;
    s.start = r.start;
    s.id = r.sessionId;
    s.robot = r.robot;
    s.workTime = r.workTime;
    s.corrections = r.corrections;
    s.hasScore = true;
    s.score = r.score;
    if (r.mode.sets) s.mode = r.mode;
    if (!s.fromLog) {
      s.TakeCounts(r.counts);
      s.userBreak = r.userBreak;
    }
    if (r.counts.total - r.counts.timeExp > 0) {
      s.hasReaction = true;
      s.meanReaction = r.meanReaction;
      s.minReaction = r.minReaction;
      s.maxReaction = r.maxReaction;
    }
    if (!known) alone.push_back(s);
  }
  sessions.insert(sessions.end(), alone.begin(), alone.end());
  SortByStart(sessions);
}

// The figures of the task lines of key into s, the session they joined (alone: one of their own).
void ProgressBuilder::TakeTasks(Session& s, const TaskKey& key, const TaskSums& t, bool alone) const {
  const TDateTime start = key.first;
  const std::string& id = key.second;
  if (!id.empty()) s.id = id;
  s.tasksRecorded = t.tasks;
  s.firstTryRight = t.firstRight;
  if (t.tasks > 0 && t.shown == t.tasks) s.robot = true;
  if (t.closed) {
    s.end = t.end;
    s.endDetail = t.endDetail;
  }
  // A session of which nothing but its tasks is known and that wrote no closing line.
  s.unclosed = alone && !t.closed && (!id.empty() || logDays_.count(DayOf(start)) > 0);
  if (t.tasks > 0) {
    // The record's LevelStart is the lowest level closed and its LevelStop the last closed one;
    // the task lines say where the session really began and where it stopped.
    s.levelStart = t.levelFirst;
    s.levelStop = t.levelLast;
    if (t.categoryLast > 0) {
      s.mode.sets = true;
      s.levelStart = t.categoryFirst;
      s.levelStop = t.categoryLast;
    }
    s.hasReaction = t.inTime > 0;
    s.reactionCount = t.inTime;
    if (t.inTime > 0) {
      s.meanReaction = t.reactionSum / t.inTime;
      s.minReaction = t.reactionMin;
      s.maxReaction = t.reactionMax;
    }
    s.firstReactionCount = t.firstTimes;
    s.firstReactionMean = t.firstTimes > 0 ? t.firstTimeSum / t.firstTimes : 0;
  }
  if (!s.fromResults) {
    s.corrections = t.corrections;
    if (!s.fromLog) {
      // Tasks of a session that left no closing entry.
      s.start = start;
      s.correct = t.correct;
      s.incorrect = t.tasks - t.correct;
      s.total = t.tasks;
      s.timeExp = t.timeExp;
      s.workTime = std::max(0.0, t.lastTime - start);
    }
    s.hasScore = s.total > 0;
    s.scoreFromTasks = true;
    s.score = TaskIndex(s.correct, s.total, s.corrections, s.timeExp);
  }
}

// The task files' sessions joined to the sessions known so far (by id, else by the nearest
// start), or sessions of their own; returns where each task key went: the start of the session
// it joined and whether that session counts.
std::map<ProgressBuilder::TaskKey, std::pair<TDateTime, bool>> ProgressBuilder::JoinTasks(
    std::vector<Session>& sessions) const {
  std::map<std::string, int> sessionOfId;
  for (std::size_t k = 0; k < sessions.size(); ++k)
    if (!sessions[k].id.empty()) sessionOfId[sessions[k].id] = static_cast<int>(k);

  std::vector<Session> taskOnly;
  // task key -> index into sessions, or -1 - k into taskOnly
  std::map<TaskKey, int> sessionOfKey;
  for (auto& [key, t] : tasks_) {
    const TDateTime start = key.first;
    const std::string& id = key.second;
    int i = -1;
    if (const auto same = sessionOfId.find(id); !id.empty() && same != sessionOfId.end()) i = same->second;
    if (i < 0)
      i = Nearest(sessions, start, [&](int k) {
        const Session& x = sessions[static_cast<std::size_t>(k)];
        return x.tasksRecorded == 0 && !x.unclosed && (x.id.empty() || id.empty());
      });
    if (i >= 0 && sessions[static_cast<std::size_t>(i)].tasksRecorded > 0) i = -1;  // its tasks are in
    Session fresh;
    Session& s = i >= 0 ? sessions[static_cast<std::size_t>(i)] : fresh;
    TakeTasks(s, key, t, i < 0);
    if (i < 0) taskOnly.push_back(s);
    sessionOfKey[key] = i >= 0 ? i : -1 - static_cast<int>(taskOnly.size() - 1);
  }
  for (Session& s : sessions)
    if (s.end == trv::SessionEnd::kNone && s.userBreak) s.end = trv::SessionEnd::kUser;
  // Where each task key went, by the start of the session it joined.
  std::map<TaskKey, const Session*> joined;
  for (const auto& [key, index] : sessionOfKey)
    joined[key] = index >= 0 ? &sessions[static_cast<std::size_t>(index)]
                             : &taskOnly[static_cast<std::size_t>(-1 - index)];
  if (countRobot_)
    for (std::vector<Session>* list : {&sessions, &taskOnly})
      for (Session& s : *list) s.robot = false;
  std::map<TaskKey, std::pair<TDateTime, bool>> joinedStart;  // start, counted
  for (const auto& [key, session] : joined) joinedStart[key] = {session->start, session->Counted()};
  sessions.insert(sessions.end(), taskOnly.begin(), taskOnly.end());
  return joinedStart;
}

// The words and the cues of the tasks of sessions that closed and count, summed into words_ and
// out's cue figures; returns the number of those tasks.
long long ProgressBuilder::SumWords(const std::map<TaskKey, std::pair<TDateTime, bool>>& joinedStart,
                                    ProgressFigures& out) {
  long long taskCount = 0;
  std::map<TDateTime, CueWeek> cueWeeks;  // by Monday
  CueHelp cueHelp[3] = {{'h'}, {'l'}, {'f'}};
  bool anyCue = false;
  for (const auto& [key, t] : tasks_) {
    const auto& [joinedAt, counted] = joinedStart.at(key);
    if (!counted || !InRange(joinedAt)) continue;
    taskCount += t.tasks;
    if (t.tasks > 0) {
      CueWeek& week = cueWeeks[MondayOf(joinedAt)];
      week.tasks += t.cues.tasks;
      week.firstTryNoCue += t.cues.firstTryNoCue;
      week.cued += t.cues.cued;
      week.cuedRight += t.cues.cuedRight;
      week.right += t.cues.right;
      anyCue = anyCue || t.cues.cued > 0;
      for (std::size_t c = 0; c < 3; ++c) {
        cueHelp[c].last += t.cueHelp[c].last;
        cueHelp[c].right += t.cueHelp[c].right;
      }
    }
    for (const WordRow& row : t.rows) {
      auto word = words_.find(row.word);
      if (word == words_.end()) {
        if (words_.size() >= kMaxWords) {
          wordsCut_ = true;
          continue;
        }
        word = words_.emplace(row.word, WordSums{}).first;
      }
      WordSums& w = word->second;
      ++w.shown;
      w.right += row.right ? 1 : 0;
      w.firstRight += row.firstRight ? 1 : 0;
      for (const std::string& c : row.chosen)
        if (w.chosen.size() < 1000 || w.chosen.count(c)) ++w.chosen[c];
      if (!row.firstRight && w.lastMissedStart != joinedAt) {
        w.lastMissedStart = joinedAt;
        ++w.missedStartsCount;
        if (w.missedStarts.size() < kListedSessions) w.missedStarts.push_back(joinedAt);
      }
    }
  }
  if (anyCue) {
    for (auto& [monday, week] : cueWeeks) {
      week.first = monday;
      out.cueWeeks.push_back(week);
    }
    out.cueHelp.assign(std::begin(cueHelp), std::end(cueHelp));
  }
  return taskCount;
}

// The words' figures into out: the missed ones (most missed first) and the ones always right.
void ProgressBuilder::ListWords(const std::map<TDateTime, int>& numberOf, ProgressFigures& out) const {
  for (const auto& [word, w] : words_) {
    WordFigures f;
    f.word = word;
    f.shown = w.shown;
    f.right = w.right;
    f.firstTryRight = w.firstRight;
    f.missed = w.shown - w.firstRight;
    f.missedSessions = w.missedStartsCount;
    f.chosen.assign(w.chosen.begin(), w.chosen.end());
    std::stable_sort(f.chosen.begin(), f.chosen.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const TDateTime start : w.missedStarts)
      if (const auto number = numberOf.find(start); number != numberOf.end())
        f.missedIn.push_back(number->second);
    (f.missed > 0 ? out.missed : out.alwaysRight).push_back(std::move(f));
  }
  std::stable_sort(out.missed.begin(), out.missed.end(), [](const WordFigures& a, const WordFigures& b) {
    return a.missed != b.missed ? a.missed > b.missed : a.shown > b.shown;
  });
  std::stable_sort(out.alwaysRight.begin(), out.alwaysRight.end(),
                   [](const WordFigures& a, const WordFigures& b) { return a.shown > b.shown; });
}

namespace {

// The minutes and sessions of each day and each week from the first session to the last (none
// when the span is too long to show).
void CountPeriods(const std::vector<Session>& sessions, ProgressFigures& out) {
  if (!sessions.empty()) {
    const TDateTime firstDay = DayOf(sessions.front().start);
    const TDateTime lastDay = DayOf(sessions.back().start);
    const bool days = lastDay - firstDay < kMaxDays;
    const bool weeks = (lastDay - MondayOf(firstDay)) / 7 < kMaxWeeks;
    for (TDateTime d = firstDay; days && d <= lastDay; d += 1) out.days.push_back({d, 0, 0});
    for (TDateTime w = MondayOf(firstDay); weeks && w <= lastDay; w += 7) out.weeks.push_back({w, 0, 0});
    for (const Session& s : sessions) {
      if (!s.Counted()) continue;
      if (days) {
        PeriodMinutes& day = out.days[static_cast<std::size_t>(DayOf(s.start) - firstDay)];
        day.minutes += s.Minutes();
        ++day.sessions;
      }
      if (weeks) {
        PeriodMinutes& week =
            out.weeks[static_cast<std::size_t>((MondayOf(s.start) - MondayOf(firstDay)) / 7)];
        week.minutes += s.Minutes();
        ++week.sessions;
      }
    }
  }
}

}  // namespace

ProgressFigures ProgressBuilder::Build() {
  ProgressFigures out;
  std::vector<Session>& sessions = out.sessions;
  sessions = SessionsOfClosings();
  JoinResults(sessions);
  const std::map<TaskKey, std::pair<TDateTime, bool>> joinedStart = JoinTasks(sessions);

  std::erase_if(sessions, [&](const Session& s) { return !InRange(s.start); });
  SortByStart(sessions);
  std::map<TDateTime, int> numberOf;
  for (std::size_t i = 0; i < sessions.size(); ++i) numberOf[sessions[i].start] = static_cast<int>(i) + 1;

  const long long taskCount = SumWords(joinedStart, out);
  ListWords(numberOf, out);
  CountPeriods(sessions, out);
  out.tasks = taskCount;
  out.wordsCut = wordsCut_;
  return out;
}

}  // namespace trv::report
