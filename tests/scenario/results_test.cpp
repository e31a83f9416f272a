/*
 * Checks how answers become results: task records are folded into one record per level, levels
 * into a session record, and a closed session into log entries and a record for the host. Most
 * tests use a fixture whose fake clock moves only when told, so work times can be compared with
 * exact figures. Tasks must be added before CloseLevel(), and levels closed before FinishSession()
 * merges them. The last test runs outside the fixture and passes its end time in.
 */
#include "scenario/Results.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ScenarioTestSupport.h"
#include "platform/Cp1250.h"
#include "scenario/Cbasescenario.h"
#include "support/Log.h"

namespace {

using scenario_test::FakeClock;
using scenario_test::FakeSettings;

// Times go in as clock units (seconds times kOneSecond), while the reaction figures come out in
// seconds: a 5 given here counts as 5 in MinReaction, but WorkTime and PauseTime stay in clock
// units.
CWyniki Task(bool correct, int seconds, int level = 1, int timeExceeded = 0) {
  CWyniki w;
  w.correct = correct;
  w.reactionTime = seconds * trv::kOneSecond;
  w.level = level;
  w.timeExceeded = timeExceeded;
  return w;
}

class Results : public testing::Test {
 protected:
  Results() : scenario(task) { trv::InstallClock(&clock); }
  // The destructor body runs before the members are destroyed, so the installed pointer is
  // withdrawn while clock still exists.
  ~Results() override { trv::InstallClock(nullptr); }

  void Level(std::initializer_list<CWyniki> tasks) {
    for (const CWyniki& w : tasks) scenario.AddTaskRecord(w);
    // Folds the pending task records into one new entry of levelResults and empties them, so the
    // next call starts a fresh level.
    scenario.CloseLevel();
  }

  FakeClock clock;
  // Must stay declared before scenario, whose constructor takes it; members are built in
  // declaration order.
  CBaseAktualneCw task;
  CBaseScenario scenario;
};

TEST_F(Results, OneLevelOfFourTasks) {
  CWyniki slow = Task(true, 9);
  // Excluded time is reported as PauseTime only: the 9 seconds still count in full in MaxReaction,
  // in the mean and in the WorkTime of 5 + 7 + 9 + 4 = 25.
  slow.excludedTime = 3 * trv::kOneSecond;
  slow.pauseCount = 1;
  slow.level = 2;
  Level({Task(true, 5, 2), Task(true, 7, 2), slow, Task(false, 4, 2)});
  ASSERT_EQ(scenario.levelResults.size(), 1u);
  EXPECT_TRUE(scenario.taskRecords.empty());
  const TRN_RESULTS& r = scenario.levelResults[0];
  EXPECT_FLOAT_EQ(r.MeanReaction, 5.25f);  // 21 seconds right, over 4 answers in time
  // The fastest answer is the wrong one, so wrong answers count for the minimum though their
  // seconds are left out of the mean's sum.
  EXPECT_FLOAT_EQ(r.MinReaction, 4);
  EXPECT_FLOAT_EQ(r.MaxReaction, 9);
  // Right minus wrong over the total, in percent: (3 - 1) / 4 gives 50.
  EXPECT_FLOAT_EQ(r.Score, 50);
  EXPECT_EQ(r.Correct, 3);
  EXPECT_EQ(r.Incorrect, 1);
  EXPECT_EQ(r.Total, 4);
  EXPECT_EQ(r.Pauses, 1);
  EXPECT_EQ(r.LevelStart, 2);
  EXPECT_EQ(r.LevelStop, 2);
  EXPECT_NEAR(r.WorkTime, 25 * trv::kOneSecond, 1e-12);
  EXPECT_NEAR(r.PauseTime, 3 * trv::kOneSecond, 1e-12);
  EXPECT_EQ(r.Props, 0u);
}

// The index divides by one plus penalties that depend on shares of the total, not on bare counts.
// One timeout in four tasks adds 0.2 and three in three add 0.8, which fits 0.8 times the share.
TEST_F(Results, IndexWeighsCorrectionsAndTimeouts) {
  struct {
    int right, total, corrections, timeouts;
    float score;
  } cases[] = {
      {4, 4, 0, 0, 100.0f},      {2, 4, 0, 0, 0.0f},
      {0, 4, 0, 0, -100.0f},     {3, 4, 2, 1, 38.461538f},  // 50 / (1 + 0.1 + 0.2)
      {0, 3, 0, 3, -55.555557f},                            // -100 / 1.8
  };
  for (const auto& c : cases) {
    for (int i = 0; i < c.total; ++i) {
      CWyniki w = Task(i < c.right, 5, 1, i < c.timeouts ? 1 : 0);
      w.corrections = i < c.corrections ? 1 : 0;
      scenario.AddTaskRecord(w);
    }
    scenario.CloseLevel();
    // Stops the test before back() would be called on an empty container. Levels pile up over the
    // cases, so the newest is read.
    ASSERT_FALSE(scenario.levelResults.empty());
    EXPECT_FLOAT_EQ(scenario.levelResults.back().Score, c.score) << c.right << "/" << c.total;
  }
}

// With no answer in time, the level keeps its starting minimum of 60 and maximum of 0, and the
// mean is 0 rather than a division by zero. Merging such a level sets the session minimum to 1,
// which a later level's 4 cannot raise.
TEST_F(Results, ALevelThatAllTimedOutMakesTheSessionMinimumOne) {
  Level({Task(false, 180, 1, 1), Task(false, 180, 1, 1)});
  const TRN_RESULTS& timedOut = scenario.levelResults[0];
  EXPECT_FLOAT_EQ(timedOut.MinReaction, 60);
  EXPECT_FLOAT_EQ(timedOut.MaxReaction, 0);
  EXPECT_FLOAT_EQ(timedOut.MeanReaction, 0);
  EXPECT_EQ(timedOut.TimeExp, 2);

  TRN_RESULTS session{};
  ResetResults(session);
  // timedOut refers into levelResults, so it is used before the next Level() call adds an entry.
  MergeResults(session, timedOut);
  EXPECT_FLOAT_EQ(session.MinReaction, 1);
  Level({Task(true, 4, 2), Task(true, 9, 2)});
  MergeResults(session, scenario.levelResults[1]);
  EXPECT_FLOAT_EQ(session.MinReaction, 1);
  EXPECT_FLOAT_EQ(session.MaxReaction, 9);
}

// The minimum starts at 60 and can only fall, so 75 and 61 leave it there; the maximum has no such
// cap.
TEST_F(Results, ReactionsOverAMinuteNeverRaiseTheMinimum) {
  Level({Task(true, 75), Task(false, 61)});
  EXPECT_FLOAT_EQ(scenario.levelResults[0].MinReaction, 60);
  EXPECT_FLOAT_EQ(scenario.levelResults[0].MaxReaction, 75);
}

TEST_F(Results, SessionOfSeveralLevels) {
  FakeSettings panel;
  panel.snapshot = "ZirwantelosCBInfoPanel=poziom; ZirwantelosCBKategoria=Ludzie; ";
  scenario.settingsPanel = &panel;
  scenario.sessionResults.HostArg1 = 17;
  scenario.sessionResults.HostArg2 = -4;
  scenario.StartSession();
  const trv::TDateTime start = clock.now;
  EXPECT_DOUBLE_EQ(scenario.sessionResults.DateTime, start);

  Level({Task(true, 5, 3), Task(true, 5, 3), Task(true, 5, 3), Task(true, 5, 3)});     // index 100
  Level({Task(true, 6, 2), Task(false, 8, 2), Task(false, 4, 2), Task(true, 10, 2)});  // index 0
  scenario.AddPauseTime(30 * trv::kOneSecond);
  clock.Advance(581);
  scenario.FinishSession();

  // A reference, so the checks after the second FinishSession() and after the reset see the
  // updated record.
  const TRN_RESULTS& r = scenario.sessionResults;
  EXPECT_TRUE(scenario.levelResults.empty());
  EXPECT_EQ(r.LevelStart, 2);
  // The stop level is that of the last level merged, 2, not the highest reached, 3.
  EXPECT_EQ(r.LevelStop, 2);
  EXPECT_EQ(r.Total, 8);
  EXPECT_EQ(r.Correct, 6);
  EXPECT_EQ(r.Incorrect, 2);
  EXPECT_FLOAT_EQ(r.Score, 50);                        // (100 + 0) / 2
  EXPECT_FLOAT_EQ(r.MeanReaction, (5.0f + 4.0f) / 2);  // level means 20/4 and 16/4
  EXPECT_FLOAT_EQ(r.MinReaction, 4);
  EXPECT_FLOAT_EQ(r.MaxReaction, 10);
  // Session work time is the clock's span since StartSession(), not the sum of the reactions as in
  // a level.
  EXPECT_NEAR(r.WorkTime, 581 * trv::kOneSecond, 1e-9);
  EXPECT_NEAR(r.PauseTime, 30 * trv::kOneSecond, 1e-12);
  EXPECT_EQ(r.HostArg1, 17);
  EXPECT_EQ(r.HostArg2, -4);
  EXPECT_STREQ(TrnText(r.Props), panel.snapshot.c_str());
  EXPECT_EQ(r.Script, 0u);

  // The second pair at close adds nothing but renews the times and the snapshot.
  clock.Advance(10);
  panel.snapshot = "ZirwantelosCBInfoPanel=brak; ";
  scenario.CloseLevel();
  scenario.FinishSession();
  // The average is not taken again over an empty set of levels, so the score stays at 50.
  EXPECT_FLOAT_EQ(r.Score, 50);
  EXPECT_EQ(r.Total, 8);
  EXPECT_NEAR(r.WorkTime, 591 * trv::kOneSecond, 1e-9);
  EXPECT_STREQ(TrnText(r.Props), "ZirwantelosCBInfoPanel=brak; ");

  scenario.ResetSessionResults();
  EXPECT_EQ(r.Props, 0u);
  EXPECT_EQ(r.Total, 0);
  EXPECT_EQ(r.HostArg1, 17);
}

// Without tasks no level is recorded, and the session keeps its starting values: 100 and 0 for the
// levels, 60 and 0 for the reactions.
TEST_F(Results, SessionWithNoTask) {
  scenario.StartSession();
  clock.Advance(12);
  scenario.CloseLevel();
  EXPECT_TRUE(scenario.levelResults.empty());
  scenario.FinishSession();
  const TRN_RESULTS& r = scenario.sessionResults;
  EXPECT_EQ(r.Total, 0);
  EXPECT_EQ(r.LevelStart, 100);
  EXPECT_EQ(r.LevelStop, 0);
  EXPECT_FLOAT_EQ(r.MinReaction, 60);
  EXPECT_FLOAT_EQ(r.MaxReaction, 0);
  EXPECT_FLOAT_EQ(r.Score, 0);
  EXPECT_FLOAT_EQ(r.MeanReaction, 0);
  EXPECT_NEAR(r.WorkTime, 12 * trv::kOneSecond, 1e-9);
  EXPECT_EQ(r.Props, 0u);  // no settings panel: empty snapshot
}

TEST_F(Results, SummaryOfTheCurrentLevelLeavesTheScenarioAlone) {
  TRN_RESULTS empty = scenario.SummariseTasks();  // a pause before the first answer
  EXPECT_EQ(empty.Total, 0);
  EXPECT_EQ(empty.LevelStart, 100);
  EXPECT_EQ(empty.LevelStop, 0);

  scenario.AddTaskRecord(Task(true, 3, 4));
  scenario.AddTaskRecord(Task(false, 7, 4));
  TRN_RESULTS r = scenario.SummariseTasks();
  EXPECT_EQ(r.Total, 2);
  EXPECT_EQ(r.Correct, 1);
  EXPECT_EQ(r.LevelStart, 4);
  // 3 seconds right over 2 answers; the wrong answer's 7 seconds are not added.
  EXPECT_FLOAT_EQ(r.MeanReaction, 1.5f);
  EXPECT_FLOAT_EQ(r.Score, 0);  // no index in a summary
  EXPECT_EQ(scenario.taskRecords.size(), 2u);
  EXPECT_TRUE(scenario.levelResults.empty());
}

TEST_F(Results, ResetKeepsTheHostNumbersPercentAndBreak) {
  TRN_RESULTS r;
  // Non-zero bytes everywhere, so a field that the reset skipped cannot pass as zero by chance.
  std::memset(&r, 0x5A, sizeof r);
  r.HostArg1 = 3;
  r.HostArg2 = 4;
  r.Percent = 99.0;
  r.UsrBreak = true;
  ResetResults(r);
  EXPECT_DOUBLE_EQ(r.DateTime, clock.now);
  EXPECT_EQ(r.WorkTime, 0);
  EXPECT_EQ(r.PauseTime, 0);
  EXPECT_EQ(r.LevelStart, 100);
  for (int v :
       {r.LevelStop, r.Correct, r.Incorrect, r.Total, r.TimeExp, r.Pauses, r.Presentations, r.Corrections})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(r.Score, 0);
  EXPECT_EQ(r.MinReaction, 60);
  EXPECT_EQ(r.MaxReaction, 0);
  EXPECT_EQ(r.MeanReaction, 0);
  EXPECT_EQ(r.Script, 0u);
  EXPECT_EQ(r.Props, 0u);
  EXPECT_EQ(r.HostArg1, 3);
  EXPECT_EQ(r.HostArg2, 4);
  EXPECT_EQ(r.Percent, 99.0);
  EXPECT_TRUE(r.UsrBreak);
}

// The session's close: the day log's closing entry with the figures at the close and its results
// entry, and the record for the host with Percent 99 from three tasks on and the user's break.
TEST(SessionClose, WritesBothEntriesAndCompletesTheRecord) {
  const struct {
    int tasks;
    bool userBreak;
    // The log entry drops the module's name from the settings text, while the record's Props keeps
    // it.
    const char* closing;
    const char* results;
  } cases[] = {
      {2, true, "Ekranow=2;CzasPracy=0:00:30;Percent=0;UsrBreak=1;Props=CBInfoPanel=brak;Script=;",
       "LevelStart=1;LevelStop=1;Correct=1;Incorrect=1;Total=2;TimeExp=0;"},
      {3, false, "Ekranow=3;CzasPracy=0:00:30;Percent=99;UsrBreak=0;Props=CBInfoPanel=brak;Script=;",
       "LevelStart=1;LevelStop=1;Correct=2;Incorrect=1;Total=3;TimeExp=0;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tasks);
    // Made anew for each case, so that the count of exactly two entries below covers one session.
    scenario_test::HostFolder host;
    CreateLogDir(kLogName);
    CBaseAktualneCw task;
    CBaseScenario scenario(task);
    FakeSettings panel;
    panel.snapshot = "ZirwantelosCBInfoPanel=brak; ";
    scenario.settingsPanel = &panel;
    scenario.StartSession();
    // Only the second answer is wrong: two tasks give 1 right and 1 wrong, three give 2 and 1.
    for (int k = 0; k < c.tasks; ++k) scenario.AddTaskRecord(Task(k != 1, 5));
    // The level is still open here, and closing the session counts its tasks too. The end time is
    // an argument, so CzasPracy reads 0:00:30 however long the test takes.
    const TRN_RESULTS& r = scenario.CloseSession(scenario.sessionClock + 30 * trv::kOneSecond, c.userBreak);
    EXPECT_EQ(r.Total, c.tasks);
    EXPECT_FLOAT_EQ(r.Percent, c.tasks >= 3 ? 99 : 0);
    EXPECT_EQ(r.UsrBreak, c.userBreak);
    EXPECT_STREQ(TrnText(r.Props), "ZirwantelosCBInfoPanel=brak; ");
    const std::vector<std::string> entries = host.LogEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The ę needs _cp to match the log's encoding; the other prefix is plain ASCII.
    EXPECT_EQ(entries[0], "Zamknięcie: "_cp + c.closing);
    EXPECT_EQ(entries[1], std::string("Ustawienia: ") + c.results);
  }
}

}  // namespace
