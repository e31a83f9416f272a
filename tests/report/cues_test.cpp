// The report's figures of the cues: per week, the share right at the first try without a cue,
// right after a cue and right in the end, and which cue helped most; none of it without cues.
#include <gtest/gtest.h>

#include <string>

#include "platform/DateTime.h"
#include "report/Progress.h"
#include "report/ReportPage.h"

namespace {

using trv::report::ProgressBuilder;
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
  EXPECT_NE(page.find("Najbardziej pomogła podpowiedź: <b>pierwsze litery</b>"), std::string::npos);
  EXPECT_NE(page.find("mniej słów do wyboru: 2 z 3 (67%)"), std::string::npos);
  EXPECT_NE(
      page.find("<td>02.03.2026</td><td class=\"n\">4</td><td class=\"n\">25%</td><td class=\"n\">2</td>"
                "<td class=\"n\">50%</td><td class=\"n\">75%</td>"),
      std::string::npos);
}

TEST(CueFigures, WithoutCuesThePageHasNoSectionOfThem) {
  ProgressBuilder b(0, 0);
  b.AddTask(Task(2, true, 0, ""));
  b.AddTask(Task(3, false, 2, ""));
  const trv::report::ProgressFigures f = b.Build();
  EXPECT_TRUE(f.cueWeeks.empty());
  EXPECT_TRUE(f.cueHelp.empty());
  EXPECT_EQ(trv::report::ReportPage(f, {}, {}).find("Podpowiedzi"), std::string::npos);
}

}  // namespace
