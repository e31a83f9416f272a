/*
 * Checks the task objects on their own: how the selected and pointed positions are bounded, what
 * Reset clears, and that time spans survive midnight. Tests that read the time install a fake
 * clock before they build the task, because the start time is taken from it.
 */
#include <gtest/gtest.h>

#include "ScenarioTestSupport.h"
#include "scenario/Cthiscwiczenie.h"
#include "scenario/ModuleRandom.h"
#include "support/Mytime.h"

namespace {

using scenario_test::FakeClock;

TEST(CThisCwiczenie, SelectedAndPointedStayInsideTheFrames) {
  CThisCwiczenie task;
  EXPECT_EQ(task.MaxIndex(), 4);
  // The rows run on one task in this order, and the expected selection depends on the row before:
  // 5 keeps the 4, and 99 keeps the 3.
  const struct {
    int set, selected, pointed;
  } cases[] = {{0, 0, 4}, {1, 1, 1}, {4, 4, 4}, {5, 4, 1}, {-1, 4, 4}, {-7, 4, 4}, {3, 3, 3}, {99, 3, 1}};
  for (const auto& c : cases) {
    task.SetSelected(c.set);  // out of range: the previous value stays
    // The pointed position wraps instead: anything below 1 becomes 4 and anything above 4 becomes
    // 1.
    task.SetPointed(c.set);
    EXPECT_EQ(task.Selected(), c.selected) << c.set;
    EXPECT_EQ(task.Pointed(), c.pointed) << c.set;
  }
}

TEST(CThisCwiczenie, ResetClearsTheTaskButKeepsTheItem) {
  FakeClock clock;
  trv::InstallClock(&clock);
  CThisCwiczenie task;
  CCwZirwantelos stored;
  for (const char* w : {"kot", "pies", "koń", "mysz"}) stored.AddWord(w);
  trv::SeedRandom(5);
  task.SetItem(stored);
  EXPECT_EQ(task.item.m_vsWord, stored.m_vsWord);
  task.SetSelected(3);
  task.SetPointed(2);
  task.state = 7;
  task.countdown = 4;
  task.correct = true;
  task.correctionsUsed = 2;
  task.timeExceeded = 1;
  task.AddExcludedTime(trv::kOneSecond);
  task.SetSavedInfoText("PAUZA");
  // Moves the time on, so that startTime can only match the clock if Reset takes it anew.
  clock.Advance(30);
  task.Reset();
  EXPECT_EQ(task.Selected(), 0);
  EXPECT_EQ(task.Pointed(), 0);
  EXPECT_EQ(task.state, 0);
  EXPECT_EQ(task.countdown, 0);
  EXPECT_FALSE(task.correct);
  EXPECT_EQ(task.correctionsUsed, 0);
  EXPECT_EQ(task.timeExceeded, 0);
  EXPECT_EQ(task.excludedTime, 0);
  EXPECT_EQ(task.savedInfoText, "");
  EXPECT_DOUBLE_EQ(task.startTime, clock.now);
  EXPECT_EQ(task.Name(), "kot");
  // The clock is a local of this test and must be uninstalled before it goes out of scope.
  trv::InstallClock(nullptr);
}

TEST(CBaseAktualneCw, ATaskOverMidnightKeepsAPositiveReactionTime) {
  FakeClock clock;
  clock.now = trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(23, 59, 50, 0);
  trv::InstallClock(&clock);
  CBaseAktualneCw task;
  clock.Advance(25);  // 00:00:15 the next day
  // A start taken as a time of day alone would make this span some 45,000 days.
  const trv::TDateTime reaction = trv::Now() - task.startTime - task.excludedTime;
  // A tolerance is needed because the times are day counts of some 45,000, where a double cannot
  // hold 25 seconds exactly.
  EXPECT_NEAR(reaction, 25 * trv::kOneSecond, 1e-9);
  EXPECT_EQ(SecondsOf(reaction), 25);
  // 23:59:50 plus 20 seconds is 00:00:10, five seconds before the current time.
  const trv::TDateTime deadline = task.startTime + SecondsToTime(20);
  EXPECT_LT(deadline, trv::Now());  // the reaction limit runs out across midnight too
  trv::InstallClock(nullptr);
}

}  // namespace
