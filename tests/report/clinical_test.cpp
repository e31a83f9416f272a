// The report as a clinician reads it, from task files that keep every answer: accuracy at the
// first answer beside the final one, the words missed with the words chosen in their place, the
// words right at once every time, reaction times from the task's start, how each session ended,
// two sessions that started in the same second, a session that never closed, damaged inputs, and
// the sums by week and by month of a long history.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "report/Progress.h"
#include "report/ReportRun.h"
#include "report/ResultsReader.h"
#include "report/TaskFileReader.h"
#include "support/TaskLog.h"

namespace report_test {
namespace {

namespace fs = std::filesystem;
using trv::AnswerWay;
using trv::SessionEnd;

const trv::TDateTime kMonday = trv::EncodeDate(2026, 3, 2);

struct Answer {
  const char* word;  // UTF-8
  double seconds;    // from the task's start
};

// A task of the given attempts; the last one right makes the task right. No attempts: timed out.
trv::TaskEntry Task(trv::TDateTime start, const std::string& id, const char* rightWord,
                    const std::vector<Answer>& answers, double reaction) {
  trv::TaskEntry e;
  e.sessionStart = start;
  e.sessionId = id;
  e.time = start + 60 * trv::kOneSecond;
  e.level = 1;
  e.rightWord = trv::Utf8ToCp1250(rightWord);
  for (const Answer& a : answers)
    e.attempts.push_back({trv::Utf8ToCp1250(a.word), std::string(a.word) == rightWord,
                          a.seconds * trv::kOneSecond, AnswerWay::kKeyboard});
  e.correct = !e.attempts.empty() && e.attempts.back().right;
  e.timedOut = e.attempts.empty();
  e.givenWord = e.attempts.empty() ? "" : e.attempts.back().word;
  e.corrections = e.attempts.size() > 1 ? 1 : 0;
  e.reactionTime = reaction * trv::kOneSecond;
  e.tempo = 2;
  e.way = e.attempts.empty() ? AnswerWay::kNone : AnswerWay::kKeyboard;
  return e;
}

trv::TaskEntry End(trv::TDateTime start, const std::string& id, SessionEnd end,
                   const std::string& detail = "") {
  trv::TaskEntry e;
  e.sessionStart = start;
  e.sessionId = id;
  e.time = start + 120 * trv::kOneSecond;
  e.level = 1;
  e.end = end;
  e.endDetail = detail;
  return e;
}

std::string HistoryLine(trv::TDateTime start, const std::string& id, int correct, int incorrect, int timeExp,
                        double score) {
  char line[512];
  std::snprintf(
      line, sizeof line,
      "{\"DateTime\":%.17g,\"WorkTime\":%.17g,\"LevelStart\":1,\"LevelStop\":1,\"Correct\":%d,"
      "\"Incorrect\":%d,\"Total\":%d,\"TimeExp\":%d,\"Corrections\":1,\"Score\":%g,\"MinReaction\":1,"
      "\"MaxReaction\":9,\"MeanReaction\":1.33,\"UsrBreak\":false,\"SessionId\":\"%s\"}\n",
      start, 120 * trv::kOneSecond, correct, incorrect, correct + incorrect, timeExp, score, id.c_str());
  return line;
}

// Two sessions of two processes that started in the same second (their task lines interleave),
// and one of the next week that never closed (the program was killed):
//  A, 9:00:00.250: koń (kura at 3 s, koń at 8 s), kot (at once, 2 s), koń (kura at 2 s, kura at 5 s,
//     then shown), dom (timed out), ryba (at once, 5 s); the training time ran out.
//  B, 9:00:00.700: kot (at once, 3 s), koń (kura at 6 s, koń at 10 s); ended with Esc.
//  C, 9 March: kot and koń at once; no closing line.
// Worked out by hand:
//  A: 5 tasks, right at once 2 (40 %), right in the end 3 (60 %); in time 1, 2, 3, 5: to the
//     last answer 8 + 2 + 5 + 5 = 20 s over 4 = 5.0 s (2 to 8), to the first 3 + 2 + 2 + 5 = 12 s
//     over 4 = 3.0 s.
//  B: 2 tasks, right at once 1 (50 %), in the end 2 (100 %); 3 + 10 = 13 s over 2 = 6.5 s (3 to 10),
//     first 3 + 6 = 9 s over 2 = 4.5 s.
//  Together: 7 tasks, right at once 3 = 42.9 %, in the end 5 = 71.4 %.
//  Words: koń shown 3, never right at once (missed 3), right in the end 2, chosen in its place
//     kura 4 times (1 + 2 + 1); dom missed once (no answer); kot (2×) and ryba (1×) always right
//     at once. C's tasks count nowhere.
class ClinicalReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const trv::TDateTime a = kMonday + trv::EncodeTime(9, 0, 0, 250);
    const trv::TDateTime b = kMonday + trv::EncodeTime(9, 0, 0, 700);
    const trv::TDateTime c = kMonday + 7 + trv::EncodeTime(9, 0, 0, 0);
    const std::string idA = trv::SessionId(a, 100), idB = trv::SessionId(b, 200),
                      idC = trv::SessionId(c, 300);
    std::string monday = trv::TaskHeader();
    for (const trv::TaskEntry& e : {
             Task(a, idA, "koń", {{"kura", 3}, {"koń", 8}}, 5),
             Task(b, idB, "kot", {{"kot", 3}}, 3),
             Task(a, idA, "kot", {{"kot", 2}}, 2),
             Task(a, idA, "koń", {{"kura", 2}, {"kura", 5}}, 3),
             Task(b, idB, "koń", {{"kura", 6}, {"koń", 10}}, 4),
             End(b, idB, SessionEnd::kUser),
             Task(a, idA, "dom", {}, 61),
             Task(a, idA, "ryba", {{"ryba", 5}}, 5),
             End(a, idA, SessionEnd::kTrainingTime),
         })
      monday += trv::TaskLine(e);
    test_support::WriteFile(folder_ + "/2026-03-02.tasks.tsv", monday);
    test_support::WriteFile(folder_ + "/2026-03-09.tasks.tsv",
                            trv::TaskHeader() + trv::TaskLine(Task(c, idC, "kot", {{"kot", 2}}, 2)) +
                                trv::TaskLine(Task(c, idC, "koń", {{"koń", 2}}, 2)));
    // The history of both, in the order they ended; A's MeanReaction is the record's own figure.
    test_support::WriteFile(history_, HistoryLine(b, idB, 2, 0, 0, 50) + HistoryLine(a, idA, 3, 2, 1, 10));
  }

  trv::report::ProgressFigures Figures() {
    trv::report::ProgressBuilder builder(0, 0);
    std::vector<trv::report::ResultsLine> lines;
    trv::report::ReadResultsFile(history_, lines, notes_);
    for (const auto& l : lines) builder.AddResults(l);
    trv::report::ReadTaskFiles(
        folder_, [&](const trv::report::TaskRow& row) { builder.AddTask(row); }, notes_);
    return builder.Build();
  }

  std::string Page() {
    trv::report::ReportRequest r;
    r.logFolder = folder_;
    r.results = {history_};
    r.out = dir_ / "report.html";
    std::string error;
    EXPECT_TRUE(trv::report::MakeReport(r, notes_, error)) << error;
    return test_support::ReadWholeFile(r.out);
  }

  test_support::TempDir dir_{"trv-clinical"};
  std::string folder_ = dir_ / "Log/trv_Zirwantelos";
  std::string history_ = dir_ / "history.jsonl";
  trv::report::Notes notes_;
};

TEST_F(ClinicalReport, TheFiguresWorkedOutByHand) {
  const trv::report::ProgressFigures f = Figures();
  EXPECT_TRUE(notes_.Lines().empty()) << notes_.Lines().front();
  ASSERT_EQ(f.sessions.size(), 3u);
  const trv::report::Session &a = f.sessions[0], &b = f.sessions[1], &c = f.sessions[2];
  EXPECT_EQ(a.id, trv::SessionId(kMonday + trv::EncodeTime(9, 0, 0, 250), 100));
  EXPECT_EQ(b.id, trv::SessionId(kMonday + trv::EncodeTime(9, 0, 0, 700), 200));
  struct Expected {
    const trv::report::Session& s;
    int tasks, firstRight, correct, total;
    double mean, min, max, first;
    SessionEnd end;
    double score;
  } cases[] = {
      {a, 5, 2, 3, 5, 5.0, 2, 8, 3.0, SessionEnd::kTrainingTime, 10},
      {b, 2, 1, 2, 2, 6.5, 3, 10, 4.5, SessionEnd::kUser, 50},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.s.id);
    EXPECT_FALSE(e.s.unclosed);
    EXPECT_EQ(e.s.tasksRecorded, e.tasks);
    EXPECT_EQ(e.s.firstTryRight, e.firstRight);
    EXPECT_EQ(e.s.correct, e.correct);
    EXPECT_EQ(e.s.total, e.total);
    EXPECT_DOUBLE_EQ(e.s.meanReaction, e.mean);
    EXPECT_DOUBLE_EQ(e.s.minReaction, e.min);
    EXPECT_DOUBLE_EQ(e.s.maxReaction, e.max);
    EXPECT_DOUBLE_EQ(e.s.firstReactionMean, e.first);
    EXPECT_EQ(e.s.end, e.end);
    EXPECT_DOUBLE_EQ(e.s.score, e.score);
  }
  EXPECT_TRUE(c.unclosed);
  EXPECT_EQ(c.tasksRecorded, 2);

  ASSERT_EQ(f.missed.size(), 2u);
  EXPECT_EQ(f.missed[0].word, "koń");
  EXPECT_EQ(f.missed[0].shown, 3);
  EXPECT_EQ(f.missed[0].missed, 3);
  EXPECT_EQ(f.missed[0].right, 2);
  const std::vector<std::pair<std::string, int>> kura = {{"kura", 4}};
  EXPECT_EQ(f.missed[0].chosen, kura);
  EXPECT_EQ(f.missed[0].missedIn, (std::vector<int>{1, 2}));
  EXPECT_EQ(f.missed[1].word, "dom");
  EXPECT_EQ(f.missed[1].missed, 1);
  EXPECT_TRUE(f.missed[1].chosen.empty());
  ASSERT_EQ(f.alwaysRight.size(), 2u);
  EXPECT_EQ(f.alwaysRight[0].word, "kot");
  EXPECT_EQ(f.alwaysRight[0].shown, 2) << "C's tasks count nowhere";
  EXPECT_EQ(f.alwaysRight[1].word, "ryba");
  EXPECT_EQ(f.tasks, 7);
}

TEST_F(ClinicalReport, ThePageSaysWhatTheFiguresMean) {
  const std::string page = Page();
  for (const char* expected : {
           "<div class=\"head\">Dobrze za pierwszym razem<b>42,9%</b>3 z 7 zadań</div>",
           "<div>Dobrze ostatecznie (z poprawkami)<b>71,4%</b></div>",
           "<div>Sesje<b>2</b></div>",
           "<td>koń</td><td class=\"n\">3</td><td class=\"n\">3</td><td class=\"n\">2</td><td>koń → kura "
           "4×</td>",
           "<h2>Słowa zawsze dobrze za pierwszym razem</h2>\n<p>kot (2×), ryba (1×).</p>",
           "<td class=\"n\">40,0%</td><td class=\"n\">60,0%</td><td class=\"n\">5,0 (2,0–8,0)<br>1.: "
           "3,0</td>",
           "<td>Minął czas treningu.</td>",
           "<td class=\"n\">50,0%</td><td class=\"n\">100,0%</td><td class=\"n\">6,5 (3,0–10,0)<br>1.: "
           "4,5</td>",
           "<td>Zakończona klawiszem Esc (pacjent albo terapeuta).</td>",
           "<h3>Sesje niezamknięte</h3>",
           "<li>nr 3, 09.03.2026, 9:00 (zadania: 2)</li>",
       })
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  // The week's trend: A alone (B has fewer than 5 tasks), 2 of its 5 tasks right at once, with the
  // 5 tasks behind the point.
  const std::size_t trend = page.find("aria-label=\"Trafność tygodniowo\"");
  ASSERT_NE(trend, std::string::npos);
  const std::string chart = page.substr(trend, page.find("</svg>", trend) - trend);
  EXPECT_NE(chart.find(">5</text>"), std::string::npos) << chart;
  std::size_t points = 0;
  for (std::size_t k = chart.find("<circle"); k != std::string::npos; k = chart.find("<circle", k + 1))
    ++points;
  EXPECT_EQ(points, 2u) << "one week: its first-answer and its final share";
  EXPECT_NE(chart.find(">02.03</text>"), std::string::npos) << chart;
  // The record's MeanReaction (1.33, below its MinReaction) is not on the page.
  EXPECT_EQ(page.find("1,3 ("), std::string::npos);
}

// The robot's sessions (the history says so) and the demonstration's (every task answered by it)
// stand apart and out of the figures, unless they are asked for.
TEST(RobotSessions, StandApartUnlessAskedFor) {
  test_support::TempDir dir("trv-robot");
  const std::string folder = dir / "Log/trv_Zirwantelos";
  const trv::TDateTime patient = kMonday + trv::EncodeTime(9, 0, 0, 0),
                       robot = kMonday + trv::EncodeTime(10, 0, 0, 0),
                       shown = kMonday + trv::EncodeTime(11, 0, 0, 0);
  const std::string idP = trv::SessionId(patient, 1), idR = trv::SessionId(robot, 2),
                    idS = trv::SessionId(shown, 3);
  trv::TaskEntry demo = Task(shown, idS, "kot", {{"kot", 1}}, 1);
  demo.way = AnswerWay::kDemonstration;
  test_support::WriteFile(folder + "/2026-03-02.tasks.tsv",
                          trv::TaskHeader() +
                              trv::TaskLine(Task(patient, idP, "koń", {{"kura", 3}, {"koń", 8}}, 5)) +
                              trv::TaskLine(End(patient, idP, SessionEnd::kUser)) +
                              trv::TaskLine(Task(robot, idR, "kot", {{"kot", 1}}, 1)) +
                              trv::TaskLine(End(robot, idR, SessionEnd::kTrainingTime)) +
                              trv::TaskLine(demo) + trv::TaskLine(End(shown, idS, SessionEnd::kUser)));
  std::string robotLine = HistoryLine(robot, idR, 1, 0, 0, 100);
  robotLine.insert(robotLine.size() - 2, ",\"Robot\":true");
  test_support::WriteFile(dir / "h.jsonl", HistoryLine(patient, idP, 1, 0, 0, 5) + robotLine);
  for (const bool withRobot : {false, true}) {
    SCOPED_TRACE(withRobot);
    trv::report::ReportRequest r;
    r.logFolder = folder;
    r.results = {dir / "h.jsonl"};
    r.out = dir / "r.html";
    r.page.withRobot = withRobot;
    trv::report::Notes notes;
    std::string error;
    ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
    const std::string page = test_support::ReadWholeFile(r.out);
    EXPECT_NE(page.find(withRobot ? "<div>Sesje<b>3</b></div>" : "<div>Sesje<b>1</b></div>"),
              std::string::npos);
    EXPECT_NE(page.find(withRobot ? "<b>66,7%</b>2 z 3 zadań" : "<b>0,0%</b>0 z 1 zadań"), std::string::npos);
    EXPECT_EQ(
        page.find("Sesje robota i pokazu</h3><p>Sesje, w których odpowiadał robot programu albo tryb pokazu "
                  "(nr 2, 3)") != std::string::npos,
        !withRobot);
    EXPECT_EQ(page.find("kot (") != std::string::npos, withRobot)
        << "the robot's words count only when asked";
  }
}

// The way an index is explained: all right is never "more than half", and no tasks is no index.
TEST(ExplainIndex, SaysWhatTheSessionWas) {
  trv::report::Session s;
  s.hasScore = true;
  const struct {
    int correct, total, corrections, timeExp;
    double score;
    const char* text;
  } cases[] = {
      {10, 10, 0, 0, 100, "Wszystko dobrze, bez poprawek, w czasie."},
      {18, 18, 18, 0, 85.7, "Wszystko dobrze; wskaźnik obniżają poprawki (18)."},
      {0, 0, 0, 0, 0, "Brak zadań: wskaźnika nie ma."},
      {3, 4, 0, 0, 50, "Ponad połowa dobrze."},
      {1, 4, 1, 1, -40,
       "Mniej niż połowa dobrze; wskaźnik obniżają poprawki (1) i odpowiedzi po czasie (1)."},
  };
  for (const auto& c : cases) {
    s.correct = c.correct;
    s.total = c.total;
    s.corrections = c.corrections;
    s.timeExp = c.timeExp;
    s.score = c.score;
    EXPECT_EQ(trv::report::ExplainIndex(s), c.text);
  }
}

// Damaged inputs, each with what the page (or its notes) says.
TEST(DamagedInputs, EachIsSkippedOrMendedWithANote) {
  const trv::TDateTime start = kMonday + trv::EncodeTime(10, 0, 0, 0);
  const std::string id = trv::SessionId(start, 9);
  const std::string task = trv::TaskLine(Task(start, id, "kot", {{"kot", 2}}, 2));
  const std::string end = trv::TaskLine(End(start, id, SessionEnd::kNoMaterial, "brak poziomu 3"));
  const std::string good = HistoryLine(start, id, 1, 0, 0, 100);
  const struct {
    const char* label;
    std::string tasks;    // the day's task file
    std::string history;  // the history file
    const char* said;     // on the page
    int sessions;         // on the page
  } cases[] = {
      {"a damaged header, then the fresh one", "pocz\xff tek\tczas\n" + task + trv::TaskHeader() + task + end,
       "", "2026-03-02.tasks.tsv: wiersze bez nagłówka z kolumnami zadań przed nimi pominięte (2)", 1},
      {"an older header, then the current one",
       "początek sesji\tczas zadania\tprawidłowe słowo\twynik\n2026-03-02 08:00:00\t2026-03-02 "
       "08:00:05\tkot\t"
       "dobrze\n" +
           trv::TaskHeader() + task + end,
       "", "Skończył się materiał do ćwiczeń (brak poziomu 3).", 2},
      {"attempts that do not add up",
       trv::TaskHeader() + task.substr(0, task.rfind("\t1\tdobrze\t")) +
           "\t2\tdobrze\tkot\tdobrze\t2,000\tklawiatura\t0\t\n" + end,
       "", "nieczytelne próby, wiersz pominięty", 1},
      {"an unknown end", trv::TaskHeader() + task + task.substr(0, task.size() - 1) + "wybuch\n", "",
       "nieznany koniec sesji, wiersz pominięty", 0},
      {"Correct above Total", "",
       "{\"DateTime\":46083.5,\"Correct\":17,\"Incorrect\":0,\"Total\":16,\"TimeExp\":0}\n" + good,
       "liczby zadań się nie zgadzają (dobrze 17 + źle 0 zamiast 16, po czasie 0)", 1},
      {"Correct + Incorrect not Total", "",
       "{\"DateTime\":46083.5,\"Correct\":5,\"Incorrect\":2,\"Total\":9,\"TimeExp\":0}\n" + good,
       "liczby zadań się nie zgadzają (dobrze 5 + źle 2 zamiast 9, po czasie 0)", 1},
      {"more timeouts than tasks", "",
       "{\"DateTime\":46083.5,\"Correct\":0,\"Incorrect\":2,\"Total\":2,\"TimeExp\":3}\n",
       "liczby zadań się nie zgadzają (dobrze 0 + źle 2 zamiast 2, po czasie 3)", 0},
      {"a negative time", "", "{\"DateTime\":46083.5,\"WorkTime\":-0.01,\"Total\":0}\n" + good,
       "ujemny czas (WorkTime)", 1},
      {"a date in 1899", "", "{\"DateTime\":1e-300,\"Total\":0}\n" + good, "data sesji 1899 spoza lat 2000–",
       1},
      {"a date after next year", "", "{\"DateTime\":80000,\"Total\":0}\n" + good,
       "data sesji 2119 spoza lat 2000–", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test_support::TempDir dir("trv-damaged");
    const std::string folder = dir / "Log/trv_Zirwantelos";
    fs::create_directories(folder);
    if (!c.tasks.empty()) test_support::WriteFile(folder + "/2026-03-02.tasks.tsv", c.tasks);
    trv::report::ReportRequest r;
    r.logFolder = folder;
    if (!c.history.empty()) {
      test_support::WriteFile(dir / "h.jsonl", c.history);
      r.results = {dir / "h.jsonl"};
    }
    r.out = dir / "r.html";
    trv::report::Notes notes;
    std::string error;
    ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
    const std::string page = test_support::ReadWholeFile(r.out);
    EXPECT_NE(page.find(c.said), std::string::npos) << c.said << "\n" << page.substr(page.find("<h2>Sesje"));
    EXPECT_NE(page.find("<div>Sesje<b>" + std::to_string(c.sessions) + "</b></div>"), std::string::npos);
    EXPECT_EQ(page.find("106,3"), std::string::npos);
  }
}

// History lines only: 2 sessions a day of 10 tasks, 7 right at once and 8 in the end.
std::string LongHistory(trv::TDateTime first, int days, int step) {
  std::string out;
  for (int d = 0; d < days; d += step)
    for (const int hour : {9, 15}) {
      const trv::TDateTime start = first + d + trv::EncodeTime(hour, 0, 0, 0);
      char line[256];
      std::snprintf(
          line, sizeof line,
          "{\"DateTime\":%.17g,\"WorkTime\":%.17g,\"LevelStart\":2,\"LevelStop\":3,\"Correct\":8,"
          "\"Incorrect\":2,\"Total\":10,\"TimeExp\":1,\"Score\":40,\"MinReaction\":1,\"MaxReaction\":4,"
          "\"MeanReaction\":2}\n",
          start, 600 * trv::kOneSecond);
      out += line;
    }
  return out;
}

// Up to 40 sessions a row each; more are summed by week; more than 40 weeks, by month.
TEST(LongHistories, AreSummedByWeekThenByMonth) {
  const struct {
    const char* label;
    trv::TDateTime first;
    int days, step;
    const char* header;
    const char* row;  // one row, worked out by hand
  } cases[] = {
      // 20 days: 40 sessions, one a row.
      {"forty sessions", kMonday, 20, 1, "<th>Nr</th>", "<td class=\"n\">40</td><td>21.03.2026, 15:00</td>"},
      // 30 days from Monday 2 March: the week of 9 March holds 14 sessions, 140 tasks, 112 right,
      // 14 timed out, 140 minutes.
      {"sixty sessions", kMonday, 30, 1, "<th>Okres</th>",
       "<td class=\"n\">09.03.26</td><td>09.03.2026 – 15.03.2026</td><td class=\"n\">14</td><td "
       "class=\"n\">140,0</td><td>2 → 3</td><td class=\"n\">140 (14)</td><td class=\"n\">–</td><td "
       "class=\"n\">80,0%</td>"},
      // Ten years from 2 March 2016, every other day: April 2016 has the sessions of 15 days (those
      // 30, 32, ... 58 days after 2 March), 30 sessions, 300 tasks.
      {"ten years", trv::EncodeDate(2016, 3, 2), 3652, 2, "<th>Okres</th>",
       "<td class=\"n\">04.16</td><td>04.2016</td><td class=\"n\">30</td><td class=\"n\">300,0</td><td>2 → "
       "3</td><td class=\"n\">300 (30)</td>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test_support::TempDir dir("trv-long");
    test_support::WriteFile(dir / "h.jsonl", LongHistory(c.first, c.days, c.step));
    trv::report::ReportRequest r;
    r.logFolder = dir / "none";
    r.results = {dir / "h.jsonl"};
    r.out = dir / "r.html";
    r.page.made = kMonday + 4000;
    trv::report::Notes notes;
    std::string error;
    ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
    const std::string page = test_support::ReadWholeFile(r.out);
    EXPECT_NE(page.find(c.header), std::string::npos);
    EXPECT_NE(page.find(c.row), std::string::npos) << c.row;
    EXPECT_LT(page.size(), 2u << 20);
    // The history's own mean reaction (its MeanReaction, 2) is not shown; its range is.
    EXPECT_NE(page.find("<td class=\"n\">– (1,0–4,0)†</td>"), std::string::npos);
    EXPECT_EQ(page.find("2,0 (1,0"), std::string::npos);
  }
}

// A day file of 1 GB (20,000 sessions, then a hole): read up to its bound, said so, and the page
// stays small and opens.
TEST(LongHistories, AGigabyteDayFileIsReadUpToItsBound) {
  test_support::TempDir dir("trv-huge");
  const std::string folder = dir / "Log/trv_Zirwantelos";
  fs::create_directories(folder);
  std::string day;
  for (int i = 0; i < 20000; ++i) {
    const std::string at = trv::FormatLongTime(trv::EncodeTime(1, 0, 0, 0) + 4 * i * trv::kOneSecond);
    day += at + " > Zamknięcie: Ekranow=4;CzasPracy=0:00:03;Percent=99;UsrBreak=0;Props=Script=;\r\n"_cp +
           at + " > Ustawienia: LevelStart=1;LevelStop=1;Correct=3;Incorrect=1;Total=4;TimeExp=0;\r\n";
  }
  const std::string path = folder + "/2026-03-02.log";
  test_support::WriteFile(path, day);
  fs::resize_file(path, std::uintmax_t{1} << 30);
  trv::report::ReportRequest r;
  r.logFolder = folder;
  r.out = dir / "r.html";
  trv::report::Notes notes;
  std::string error;
  ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  const std::string page = test_support::ReadWholeFile(r.out);
  EXPECT_NE(page.find("2026-03-02.log: plik większy niż 32 MB; przeczytano tylko jego początek"),
            std::string::npos);
  EXPECT_NE(page.find("<div>Sesje<b>20\u202F000</b></div>"), std::string::npos) << page.substr(0, 3000);
  EXPECT_LT(page.size(), 2u << 20);
}

}  // namespace
}  // namespace report_test
