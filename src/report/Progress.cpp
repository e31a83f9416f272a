#include "report/Progress.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "report/TextTools.h"

namespace trv::report {

namespace {

TDateTime DayOf(TDateTime t) { return std::floor(t + 0.5 * kOneMillisecond); }

// Monday of the week of day (1899-12-30, day 0, was a Saturday).
TDateTime MondayOf(TDateTime day) {
  const long long d = static_cast<long long>(DayOf(day));
  const long long weekday = ((d + 5) % 7 + 7) % 7;  // 0 Monday ... 6 Sunday
  return static_cast<TDateTime>(d - weekday);
}

// The session of sessions (sorted by start) nearest to start within kSameSession for which
// free(i) holds, or -1.
template <typename Free>
int Nearest(const std::vector<Session>& sessions, TDateTime start, Free free) {
  auto it = std::lower_bound(sessions.begin(), sessions.end(), start - kSameSession,
                             [](const Session& s, TDateTime t) { return s.start < t; });
  int best = -1;
  double bestGap = 0;
  for (; it != sessions.end() && it->start <= start + kSameSession; ++it) {
    const int i = static_cast<int>(it - sessions.begin());
    const double gap = std::fabs(it->start - start);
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
  if (total <= 0) return 0;
  const float share = static_cast<float>(correct) / static_cast<float>(total);
  const float correctionLoad = static_cast<float>(corrections) / static_cast<float>(total) * 0.2f;
  const float timeLoad = static_cast<float>(timeExp) / static_cast<float>(total) * 0.8f;
  return (share - 0.5f) / (1.0f + correctionLoad + timeLoad) * 200.0f;
}

std::string ExplainIndex(const Session& s) {
  if (!s.hasScore) return "Brak danych o zadaniach.";
  std::string text;
  if (s.score >= 99.95)
    return "Wszystko dobrze, bez poprawek, w czasie.";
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
  if (!lowered.empty()) text += "; wskaźnik obniżają " + lowered;
  return text + ".";
}

void Session::TakeCounts(const SessionCounts& c) {
  levelStart = c.levelStart == 100 ? 0 : c.levelStart;
  levelStop = c.levelStop;
  correct = c.correct;
  incorrect = c.incorrect;
  total = c.total;
  timeExp = c.timeExp;
}

bool ProgressBuilder::InRange(TDateTime start) const {
  const TDateTime day = DayOf(start);
  return (from_ <= 0 || day >= from_) && (to_ <= 0 || day <= to_);
}

void ProgressBuilder::AddClosing(const ClosingEntry& entry) { closings_.push_back(entry); }

void ProgressBuilder::AddResults(const ResultsLine& line) { results_.push_back(line); }

void ProgressBuilder::AddTask(const TaskRow& row) {
  if (!InRange(row.sessionStart)) return;
  ++taskCount_;
  CueWeek& week = cueWeeks_[MondayOf(row.sessionStart)];
  ++week.tasks;
  week.right += row.correct ? 1 : 0;
  if (row.cues.empty()) {
    week.firstTryNoCue += row.correct && row.corrections == 0 ? 1 : 0;
  } else {
    anyCue_ = true;
    ++week.cued;
    week.cuedRight += row.correct ? 1 : 0;
    for (CueHelp& help : cueHelp_) {
      if (help.cue != row.cues.back()) continue;
      ++help.last;
      help.right += row.correct ? 1 : 0;
    }
  }
  TaskSums& t = tasks_[row.sessionStart];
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
  if (!row.timedOut) {
    t.reactionMin = t.inTime == 0 ? row.reactionSeconds : std::min(t.reactionMin, row.reactionSeconds);
    t.reactionMax = t.inTime == 0 ? row.reactionSeconds : std::max(t.reactionMax, row.reactionSeconds);
    t.reactionSum += row.reactionSeconds;
    ++t.inTime;
  }

  auto word = words_.find(row.rightWord);
  if (word == words_.end()) {
    if (words_.size() >= kMaxWords) {
      wordsCut_ = true;
      return;
    }
    word = words_.emplace(row.rightWord, WordSums{}).first;
  }
  WordSums& w = word->second;
  ++w.shown;
  if (row.correct) {
    ++w.right;
  } else if (w.lastMissedStart != row.sessionStart) {
    w.lastMissedStart = row.sessionStart;
    ++w.missedStartsCount;
    if (w.missedStarts.size() < kListedSessions) w.missedStarts.push_back(row.sessionStart);
  }
}

ProgressFigures ProgressBuilder::Build() {
  ProgressFigures out;
  std::vector<Session>& sessions = out.sessions;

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

  std::vector<Session> alone;
  std::set<TDateTime> aloneStarts;
  for (const ResultsLine& r : results_) {
    const int i = Nearest(sessions, r.start, [](int) { return true; });
    // The same history line read twice (two files, or a copy) stays one session.
    if (i >= 0 && sessions[static_cast<std::size_t>(i)].fromResults) continue;
    const auto seen = aloneStarts.lower_bound(r.start - kSameSession);
    if (i < 0 && seen != aloneStarts.end() && *seen <= r.start + kSameSession) continue;
    Session fresh;
    const bool known = i >= 0;
    if (!known) aloneStarts.insert(r.start);
    Session& s = known ? sessions[static_cast<std::size_t>(i)] : fresh;
    s.fromResults = true;
    s.start = r.start;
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

  std::vector<Session> taskOnly;
  std::map<TDateTime, int> sessionOfStart;  // task start -> index into sessions, or -1 - k into taskOnly
  for (const auto& [start, t] : tasks_) {
    const int i = Nearest(sessions, start,
                          [&](int k) { return sessions[static_cast<std::size_t>(k)].tasksRecorded == 0; });
    Session fresh;
    Session& s = i >= 0 ? sessions[static_cast<std::size_t>(i)] : fresh;
    s.tasksRecorded = t.tasks;
    // The record's LevelStart is the lowest level closed and its LevelStop the last closed one;
    // the task lines say where the session really began and where it stopped.
    s.levelStart = t.levelFirst;
    s.levelStop = t.levelLast;
    if (t.categoryLast > 0) {
      s.mode.sets = true;
      s.levelStart = t.categoryFirst;
      s.levelStop = t.categoryLast;
    }
    if (t.inTime > 0) {
      s.hasReaction = true;
      s.meanReaction = t.reactionSum / t.inTime;
      s.minReaction = t.reactionMin;
      s.maxReaction = t.reactionMax;
    } else {
      s.hasReaction = false;
    }
    if (!s.fromResults) {
      s.corrections = t.corrections;
      if (!s.fromLog) {
        // Tasks of a session that left no closing entry (it may still be running).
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
    if (i < 0) taskOnly.push_back(s);
    sessionOfStart[start] = i >= 0 ? i : -1 - static_cast<int>(taskOnly.size() - 1);
  }
  // Where each task start went, by the start of the session it joined.
  std::map<TDateTime, TDateTime> joinedStart;
  for (const auto& [start, index] : sessionOfStart)
    joinedStart[start] = index >= 0 ? sessions[static_cast<std::size_t>(index)].start
                                    : taskOnly[static_cast<std::size_t>(-1 - index)].start;
  sessions.insert(sessions.end(), taskOnly.begin(), taskOnly.end());

  std::erase_if(sessions, [&](const Session& s) { return !InRange(s.start); });
  SortByStart(sessions);
  std::map<TDateTime, int> numberOf;
  for (std::size_t i = 0; i < sessions.size(); ++i) numberOf[sessions[i].start] = static_cast<int>(i) + 1;

  for (const auto& [word, w] : words_) {
    WordFigures f;
    f.word = word;
    f.shown = w.shown;
    f.right = w.right;
    f.missed = w.shown - w.right;
    f.missedSessions = w.missedStartsCount;
    for (const TDateTime start : w.missedStarts) {
      const auto joined = joinedStart.find(start);
      const auto number = joined == joinedStart.end() ? numberOf.end() : numberOf.find(joined->second);
      if (number != numberOf.end()) f.missedIn.push_back(number->second);
    }
    (f.missed > 0 ? out.missed : out.alwaysRight).push_back(std::move(f));
  }
  std::stable_sort(out.missed.begin(), out.missed.end(), [](const WordFigures& a, const WordFigures& b) {
    return a.missed != b.missed ? a.missed > b.missed : a.shown > b.shown;
  });
  std::stable_sort(out.alwaysRight.begin(), out.alwaysRight.end(),
                   [](const WordFigures& a, const WordFigures& b) { return a.shown > b.shown; });

  if (!sessions.empty()) {
    const TDateTime firstDay = DayOf(sessions.front().start);
    const TDateTime lastDay = DayOf(sessions.back().start);
    const bool days = lastDay - firstDay < kMaxDays;
    const bool weeks = (lastDay - MondayOf(firstDay)) / 7 < kMaxWeeks;
    for (TDateTime d = firstDay; days && d <= lastDay; d += 1) out.days.push_back({d, 0, 0});
    for (TDateTime w = MondayOf(firstDay); weeks && w <= lastDay; w += 7) out.weeks.push_back({w, 0, 0});
    for (const Session& s : sessions) {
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
  if (anyCue_) {
    for (auto& [monday, week] : cueWeeks_) {
      week.first = monday;
      out.cueWeeks.push_back(week);
    }
    out.cueHelp.assign(std::begin(cueHelp_), std::end(cueHelp_));
  }
  out.tasks = taskCount_;
  out.wordsCut = wordsCut_;
  return out;
}

}  // namespace trv::report
