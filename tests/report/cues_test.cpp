// The report's figures of the cues: per week, the share right at the first try without a cue,
// right after a cue and right in the end, and which cue helped most; none of it without cues.
#include <gtest/gtest.h>

#include <string>

#include "platform/DateTime.h"
#include "report/Progress.h"
#include "report/ReportPage.h"
#include "report/TaskFileReader.h"
#include "support/TaskLog.h"

namespace {

using trv::report::ProgressBuilder;
using trv::report::TaskColumns;
using trv::report::TaskRow;

TaskRow Task(int day, bool correct, int corrections, const std::string& cues) {
  TaskRow r;
  r.sessionStart = trv::EncodeDate(2026, 3, day) + trv::EncodeTime(10, 0, 0, 0);
  r.time = r.sessionStart + 60 * trv::kOneSecond;
  r.level = 1;
  r.rightWord = "kot";
  r.correct = correct;
  r.corrections = corrections;
  r.reactionSeconds = 3;
  r.cues = cues;
  return r;
}

TEST(CueFigures, CountEachWeekAndTheCueThatCameLast) {
  ProgressBuilder b(0, 0);
  // Week of Monday 2 March: right at once, right after a correction, right after l, wrong after f.
  b.AddTask(Task(2, true, 0, ""));
  b.AddTask(Task(3, true, 1, ""));
  b.AddTask(Task(4, true, 0, "l"));
  b.AddTask(Task(4, false, 2, "lf"));
  // Week of Monday 9 March: right after f twice (once after l before it), wrong at once.
  b.AddTask(Task(9, true, 0, "f"));
  b.AddTask(Task(10, true, 0, "lf"));
  b.AddTask(Task(10, false, 2, ""));
  const trv::report::ProgressFigures f = b.Build();
  ASSERT_EQ(f.cueWeeks.size(), 2u);
  const trv::report::CueWeek& w1 = f.cueWeeks[0];
  EXPECT_EQ(w1.first, trv::EncodeDate(2026, 3, 2));
  EXPECT_EQ(w1.tasks, 4);
  EXPECT_EQ(w1.firstTryNoCue, 1);
  EXPECT_EQ(w1.cued, 2);
  EXPECT_EQ(w1.cuedRight, 1);
  EXPECT_EQ(w1.right, 3);
  const trv::report::CueWeek& w2 = f.cueWeeks[1];
  EXPECT_EQ(w2.tasks, 3);
  EXPECT_EQ(w2.firstTryNoCue, 0);
  EXPECT_EQ(w2.cued, 2);
  EXPECT_EQ(w2.cuedRight, 2);
  ASSERT_EQ(f.cueHelp.size(), 3u);
  // h never came; l came last once (right), f three times (two right).
  EXPECT_EQ(f.cueHelp[0].last, 0);
  EXPECT_EQ(f.cueHelp[1].last, 1);
  EXPECT_EQ(f.cueHelp[1].right, 1);
  EXPECT_EQ(f.cueHelp[2].last, 3);
  EXPECT_EQ(f.cueHelp[2].right, 2);

  const std::string page = trv::report::ReportPage(f, {}, {});
  EXPECT_NE(page.find("<h2>Podpowiedzi</h2>"), std::string::npos);
  EXPECT_NE(page.find("pacjent od razu, bez podpowiedzi, wybrał właściwe słowo"), std::string::npos);
  EXPECT_NE(page.find("Najbardziej pomogła podpowiedź: <b>pierwsze litery</b>"), std::string::npos);
  EXPECT_NE(page.find("mniej słów do wyboru: 2 z 3 (67%)"), std::string::npos);
  EXPECT_NE(
      page.find("<td>02.03.2026</td><td class=\"n\">4</td><td class=\"n\">25%</td><td class=\"n\">2</td>"
                "<td class=\"n\">50%</td><td class=\"n\">75%</td>"),
      std::string::npos);
}

// From the lines the module writes: the cues from the help column (0 when none), the first try
// from the attempts, a file of the earlier 13 columns without cues, and a session that never
// closed left out like its other figures.
TEST(CueFigures, ReadFromTheTaskFilesHelpColumnOfClosedSessionsOnly) {
  const trv::TDateTime monday = trv::EncodeDate(2026, 3, 2) + trv::EncodeTime(9, 0, 0, 0);
  auto entry = [&](trv::TDateTime start, const char* word, std::vector<trv::TaskAttempt> attempts,
                   const std::string& cues) {
    trv::TaskEntry e;
    e.sessionStart = start;
    e.sessionId = trv::SessionId(start, 4711);
    e.time = start + 30 * trv::kOneSecond;
    e.level = 1;
    e.rightWord = word;
    e.givenWord = attempts.empty() ? "" : attempts.back().word;
    e.correct = !attempts.empty() && attempts.back().right;
    e.corrections = static_cast<int>(attempts.size()) - 1;
    e.way = trv::AnswerWay::kKeyboard;
    e.attempts = std::move(attempts);
    e.cues = cues;
    return e;
  };
  const trv::TDateTime s = trv::kOneSecond;
  const auto key = trv::AnswerWay::kKeyboard;
  std::vector<trv::TaskEntry> closed = {
      entry(monday, "kot", {{"kura", false, 4 * s, key}, {"kot", true, 9 * s, key}}, "l:6"),
      entry(monday, "dom", {{"dom", true, 3 * s, key}}, ""),
      entry(monday, "ser", {{"ser", true, 8 * s, key}}, "h:2 f:5"),
      entry(monday, "lis", {{"las", false, 3 * s, key}, {"lis", true, 5 * s, key}}, ""),
  };
  trv::TaskEntry end = entry(monday, "", {}, "");
  end.rightWord.clear();
  end.end = trv::SessionEnd::kTrainingTime;
  // A later session of the same week that wrote no closing line.
  const trv::TaskEntry unclosed = entry(monday + 1, "jeż", {{"jeż", true, 2 * s, key}}, "f:1");

  TaskColumns columns;
  ASSERT_TRUE(columns.Read(trv::TaskHeader().substr(0, trv::TaskHeader().size() - 1)));
  ProgressBuilder b(0, 0);
  for (const trv::TaskEntry& e : {closed[0], closed[1], closed[2], closed[3], end, unclosed}) {
    std::string line = trv::TaskLine(e);
    line.pop_back();
    TaskRow row;
    std::string why;
    ASSERT_TRUE(columns.Row(line, row, why)) << why << ": " << line;
    b.AddTask(row);
  }
  // The earlier files' columns: right without a correction, no cue column.
  TaskColumns old;
  ASSERT_TRUE(old.Read(
      "początek sesji\tczas zadania\tpoziom\tkategoria\tprawidłowe słowo\todpowiedź\twynik\t"
      "przekroczony czas\tpoprawki\tczas reakcji [s]\tczas wyłączony [s]\ttempo\tsposób odpowiedzi"));
  TaskRow oldRow;
  std::string why;
  ASSERT_TRUE(
      old.Row("2026-03-03 10:00:00\t2026-03-03 10:00:09\t1\t\tpies\tpies\tdobrze\tnie\t0\t"
              "4,000\t5,000\t2\tklawiatura",
              oldRow, why))
      << why;
  EXPECT_TRUE(oldRow.cues.empty());
  b.AddTask(oldRow);

  const trv::report::ProgressFigures f = b.Build();
  ASSERT_EQ(f.cueWeeks.size(), 1u);
  const trv::report::CueWeek& w = f.cueWeeks[0];
  EXPECT_EQ(w.tasks, 5) << "the unclosed session's task left out";
  EXPECT_EQ(w.firstTryNoCue, 2) << "dom, and pies of the earlier file; not lis, right only at the second";
  EXPECT_EQ(w.cued, 2);
  EXPECT_EQ(w.cuedRight, 2);
  EXPECT_EQ(w.right, 5);
  ASSERT_EQ(f.cueHelp.size(), 3u);
  EXPECT_EQ(f.cueHelp[0].last, 0) << "h came before f";
  EXPECT_EQ(f.cueHelp[1].last, 1);
  EXPECT_EQ(f.cueHelp[2].last, 1) << "the unclosed session's f left out";
  // The session's own first-try figure, as the headline and the word lists take it: ser, right
  // at its first answer after two cues, is not right at the first try.
  bool found = false;
  for (const trv::report::Session& session : f.sessions) {
    if (session.start != monday) continue;
    found = true;
    EXPECT_EQ(session.tasksRecorded, 4);
    EXPECT_EQ(session.firstTryRight, 1);
  }
  EXPECT_TRUE(found);
  for (const trv::report::WordFigures& word : f.alwaysRight) EXPECT_NE(word.word, "ser");
}

TEST(CueFigures, WithoutCuesThePageHasNoSectionOfThem) {
  ProgressBuilder b(0, 0);
  b.AddTask(Task(2, true, 0, ""));
  b.AddTask(Task(3, false, 2, ""));
  const trv::report::ProgressFigures f = b.Build();
  EXPECT_TRUE(f.cueWeeks.empty());
  EXPECT_TRUE(f.cueHelp.empty());
  const std::string page = trv::report::ReportPage(f, {}, {});
  for (const char* cue : {"Podpowied", "podpowied"}) EXPECT_EQ(page.find(cue), std::string::npos) << cue;
  EXPECT_NE(page.find("pacjent od razu wybrał właściwe słowo"), std::string::npos);
}

}  // namespace
