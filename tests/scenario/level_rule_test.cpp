/*
 * Tests the decision taken at the end of a level, without archive or panel: answer records go into
 * a base scenario, DecideLevel turns their share of right answers into a mark and a step, and the
 * settings record holds the resulting level. Settings count levels from 0, while the answer
 * records count them from 1. The step itself is tested first, then the rule by a table, then the
 * counters.
 */
#include <gtest/gtest.h>

#include "scenario/Cbasescenario.h"
#include "scenario/Cthisproperties.h"

namespace {

CWyniki Task(bool correct, int level = 1) {
  CWyniki w;
  w.correct = correct;
  w.level = level;
  w.reactionTime = 5 * trv::kOneSecond;
  return w;
}

// The right answers come first, so right = 3 and total = 5 give three right and two wrong.
void AddTasks(CBaseScenario& s, int right, int total, int level = 1) {
  for (int i = 0; i < total; ++i) s.AddTaskRecord(Task(i < right, level));
}

TEST(CBaseProperties, LevelStepsStopAtBothEnds) {
  CThisProperties p;
  p.m_iPoziom = 0;
  EXPECT_FALSE(p.LevelDown());
  EXPECT_EQ(p.m_iPoziom, 0);
  EXPECT_TRUE(p.LevelUp(3));
  EXPECT_TRUE(p.LevelUp(3));
  EXPECT_FALSE(p.LevelUp(3));
  EXPECT_EQ(p.m_iPoziom, 2);
  EXPECT_FALSE(p.LevelUp(0));  // no groups: nowhere to go
  EXPECT_TRUE(p.LevelDown());
  EXPECT_EQ(p.m_iPoziom, 1);
}

// A false result means the training ends, and the level then stays where it was.
struct RuleCase {
  const char* what;
  int right, total;
  int lower, upper;
  int level, groups;
  char mark;
  bool result;
  int levelAfter;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class LevelRule : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelRule, MovesByTheShareOfRightAnswers) {
  const RuleCase& c = GetParam();
  CBaseAktualneCw task;
  CBaseScenario s(task);
  CThisProperties settings;
  settings.m_iProgNizszy = c.lower;
  settings.m_iProgWyzszy = c.upper;
  settings.m_iPoziom = c.level;
  AddTasks(s, c.right, c.total, c.level + 1);
  EXPECT_EQ(s.DecideLevel(c.groups, settings), c.result) << c.what;
  EXPECT_EQ(s.levelMark, c.mark) << c.what;
  EXPECT_EQ(settings.m_iPoziom, c.levelAfter) << c.what;
  // The records are used up by the decision, so the next level starts its count from zero.
  EXPECT_TRUE(s.taskRecords.empty()) << c.what;
  EXPECT_EQ(s.levelResults.size(), c.total > 0 ? 1u : 0u) << c.what;
}

// The two thresholds differ in strictness: 19 of 24 (79.2 %) already passes an upper threshold of
// 80 while 79.0 % does not, but 59.9 % falls below a lower one of 60. No answers count as 0 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRule,
    testing::Values(RuleCase{"79.2% goes up", 19, 24, 60, 80, 1, 5, 'N', true, 2},
                    RuleCase{"79.0% stays", 79, 100, 60, 80, 1, 5, 'C', true, 1},
                    RuleCase{"80% goes up", 8, 10, 60, 80, 1, 5, 'N', true, 2},
                    RuleCase{"60.0% stays", 6, 10, 60, 80, 1, 5, 'C', true, 1},
                    RuleCase{"59.9% goes down", 599, 1000, 60, 80, 1, 5, 'P', true, 0},
                    RuleCase{"up from the top level ends", 10, 10, 60, 80, 4, 5, 'N', false, 4},
                    RuleCase{"down from level 0 ends", 0, 10, 60, 80, 0, 5, 'P', false, 0},
                    RuleCase{"empty level drops", 0, 0, 60, 80, 2, 5, 'P', true, 1},
                    RuleCase{"empty level stays with lower threshold 0", 0, 0, 0, 80, 2, 5, 'C', true, 2},
                    RuleCase{"empty level 0 ends", 0, 0, 60, 80, 0, 5, 'P', false, 0},
                    RuleCase{"one group: up is impossible", 3, 3, 60, 80, 0, 1, 'N', false, 0}));

TEST(CBaseScenario, CountsAnswersAndAddsPauseTimeToTheTaskToo) {
  CBaseAktualneCw task;
  CBaseScenario s(task);
  EXPECT_EQ(s.CountAnswers().right, 0);
  EXPECT_EQ(s.CountAnswers().wrong, 0);
  AddTasks(s, 3, 5);
  EXPECT_EQ(s.CountAnswers().right, 3);
  EXPECT_EQ(s.CountAnswers().wrong, 2);

  // The scenario works on the caller's task object, so both totals reach 5 seconds.
  s.AddPauseTime(4 * trv::kOneSecond);
  s.AddPauseTime(trv::kOneSecond);
  EXPECT_DOUBLE_EQ(s.pauseTotal, 5 * trv::kOneSecond);
  EXPECT_DOUBLE_EQ(task.excludedTime, 5 * trv::kOneSecond);
}

}  // namespace
