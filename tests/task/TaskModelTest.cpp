// The task model driven as the window drives it: ticks of one second on a settable clock, task
// keys, clicks. Every case starts a session over a material of three levels of two items
// (names Lg<level>i<item>, distractors x, y, z) and waits for the first task.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "scenario/ModuleRandom.h"
#include "scenario/ScenarioTestSupport.h"
#include "support/DotsPattern.h"
#include "support/Mytime.h"
#include "support/Text.h"
#include "task/AnswerHint.h"
#include "task/TaskModel.h"

namespace {

using scenario_test::FakeSettings;
using scenario_test::HostFolder;
using scenario_test::MaterialText;
using Check = trv::CSettingsLink::Check;
using Combo = trv::CSettingsLink::Combo;
using Edit = trv::CSettingsLink::Edit;

// The members are public because the case tables call into the fixture from free functions and
// lambdas. Those take a ModelTest& and use model, scenario and Take from outside the class.
class ModelTest : public testing::Test {
 public:
  void SetUp() override {
    host.WriteArchive(MaterialText("POZIOM", {2, 2, 2}, "L"), MaterialText("ZESTAWY", {2}, "S"));
    // The scenario reads its material from the archive, so WriteArchive has to come first. The
    // model is built last, over a scenario that has already loaded.
    scenario = std::make_unique<CThisScenario>();
    ASSERT_TRUE(scenario->LoadMaterial());
    panel.checks[Check::InformacjaWzrokowa] = true;
    // The scenario holds the address of panel, not a copy. A test can therefore still change
    // checks, edits or cues after SetUp, as long as it does so before Open. Once the session runs,
    // the tests change scenario->Settings() instead.
    scenario->settingsPanel = &panel;
    model = std::make_unique<TaskModel>(*scenario);
  }

  // Opens the session at tempo (1 to 3) and shows the instruction.
  void Open(int tempo = 2) {
    // A fixed seed, set before the session opens, makes every run draw the same tasks, so a
    // failure can be repeated.
    trv::SeedRandom(7);
    // The combo box counts from 0 and the tempo from 1: tempo 2 is index 1.
    panel.comboIndex[Combo::Szybkosc] = tempo - 1;
    Take(model->OpenSession());
    Take(model->ShowInstruction());
  }
  // Leaves the first task on the board, waiting for its answer. ASSERT_GT returns from this helper
  // only, so the calling test goes on even when no task came.
  void OpenAndWaitForTask(int tempo = 2) {
    Open(tempo);
    ASSERT_GT(TicksUntil(kAnswering), 0);
  }

  // Every model call whose effects a test wants to look at goes through here. Sounds, feedback,
  // records and messages pile up over the whole test, while last keeps just the changes of the
  // latest call. A call made on the model directly leaves all of these as they were.
  void Take(TaskChanges c) {
    for (TaskSound s : c.sounds) sounds.push_back(s);
    // Of the bar's changes only the feedback is collected, fkNone included. A test that compares
    // sequences has to filter fkNone out itself.
    for (const BarChange& b : c.bar)
      if (b.kind == BarChange::kFeedback) feedback.push_back(b.feedback);
    if (c.record) records.push_back(*c.record);
    // Read from the board, not from c: a message is added again at each call while it stands.
    // Tests can look for a text in messages but can't count how often it was shown.
    if (!model->Board().message.empty()) messages.push_back(model->Board().message);
    // The move comes last because the lines above still read c.
    last = std::move(c);
  }
  // One second passes and the model ticks.
  void Tick() {
    // The clock moves before the model ticks, so the tick already sees the new second. Nothing
    // else in the fixture moves time: keys, clicks and Answer all happen within the same second.
    host.clock.Advance(1);
    Take(model->Tick());
  }
  // Ticks until the model is in state; the ticks it took, or -1 after ten minutes.
  int TicksUntil(int state) {
    // Ticks first and looks afterwards, so the result is at least 1 even if the model is in the
    // state already. To measure the way to the next task, a test must have left kAnswering before
    // it calls this.
    for (int n = 1; n <= 600; ++n) {
      Tick();
      if (model->State() == state) return n;
    }
    return -1;
  }
  // Records and messages are kept; only what was heard and seen starts again.
  void ClearHeard() {
    sounds.clear();
    feedback.clear();
  }

  CThisCwiczenie& Task() { return scenario->Task(); }
  // The tile (1 to 4) showing the right word, or that is not it, as asked.
  int Tile(bool right) const {
    // Returns the lowest matching tile, or 0 if there is none. With the right word on tile 1 of
    // four, Tile(true) is 1 and Tile(false) is 2.
    for (int k = 1; k <= 4; ++k) {
      const bool isRight = model->Board().tiles[static_cast<std::size_t>(k - 1)] == scenario->Task().Name();
      // A hidden tile doesn't count. A word that has gone into the slot is therefore not found
      // here, nor is a tile that a cue took away or that a task of two or three words leaves
      // unused.
      if (model->Board().tileShown[static_cast<std::size_t>(k - 1)] && isRight == right) return k;
    }
    return 0;
  }
  // Highlights tile k with the model's own moves and puts its word into the slot.
  void PutIn(int k) {
    // HighlightNext is called directly since a second kDown would be held back by the key delay.
    // Four moves lead from any position to any tile; the limit of five keeps the loop finite
    // should the highlight get stuck, and the assertion after it reports that.
    for (int i = 0; i < 5 && Task().Selected() != k; ++i) Take(model->HighlightNext());
    ASSERT_EQ(Task().Selected(), k);
    Take(model->InsertWord());
  }
  // Leaves the model in kConfirmed. The judging, the feedback and the record come with later
  // ticks, so a caller has to tick on before it checks them.
  void Answer(bool right) {
    PutIn(Tile(right));
    Take(model->Confirm());
  }

  HostFolder host;  // installs the clock: made first, gone last
  FakeSettings panel;
  // Declared before model so that it is destroyed after it: the model was built over this
  // scenario.
  std::unique_ptr<CThisScenario> scenario;
  std::unique_ptr<TaskModel> model;
  // After TicksUntil this holds the changes of the tick that reached the state, not those of the
  // ticks before it.
  TaskChanges last;
  std::vector<TaskSound> sounds;
  std::vector<FeedbackKind> feedback;
  // One entry per recorded task. A task's record arrives with the next task, so a test has to tick
  // on to kAnswering before it looks here.
  std::vector<CWyniki> records;
  // In code page 1250, as on the board. Expected texts written in UTF-8 must be converted before
  // they are compared.
  std::vector<std::string> messages;
};

// ---- The waits at each tempo ----

struct WaitCase {
  int tempo;
  // The instruction and the judged answer stay for 6 / tempo ticks: 6, 3 and 2. Judging takes 2, 1
  // and 1, the message 1 at every tempo, and 1 is also the least that TicksUntil can report.
  int instruction, judging, judged, message;  // ticks of each wait
};

// gtest finds this overload through the argument's type and prints the case with it when a test
// fails. Without it the case would show as raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << "tempo " << c.tempo; }

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one ModelTest already derives from.
class Waits : public ModelTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, EachWaitIsDividedByTheTempo) {
  const WaitCase& c = GetParam();
  Open(c.tempo);
  EXPECT_EQ(model->State(), kRestart);
  EXPECT_EQ(model->Board().message, "Proszę wybrać właściwą nazwę."_cp);
  EXPECT_FALSE(model->Board().area);
  // At this point the instruction is on screen and the state is kRestart; the first task comes
  // when this wait ends.
  EXPECT_EQ(TicksUntil(kAnswering), c.instruction);
  const TaskBoard& b = model->Board();
  EXPECT_TRUE(b.area && b.slotShown && b.divider);
  EXPECT_EQ(std::count(b.tileShown.begin(), b.tileShown.end(), true), 4);
  EXPECT_TRUE(b.tileFrameShown[0]) << "the first tile is highlighted";
  EXPECT_EQ(Task().Selected(), 1);

  Answer(true);
  EXPECT_EQ(model->State(), kConfirmed);
  // Each wait is counted from the tick that ended the one before. At tempo 2 that makes 1 + 3 + 1
  // = 5 ticks from the confirmation to the next task.
  EXPECT_EQ(TicksUntil(kJudged), c.judging);
  EXPECT_EQ(TicksUntil(kMessage), c.judged);
  EXPECT_TRUE(records.empty()) << "recorded when the next task comes";
  EXPECT_EQ(TicksUntil(kAnswering), c.message);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].correct);
}

// The lambda names the cases. gtest takes only letters, digits and underscores there, and the
// names within a suite must differ.
INSTANTIATE_TEST_SUITE_P(
    Tempo, Waits, testing::Values(WaitCase{1, 6, 2, 6, 1}, WaitCase{2, 3, 1, 3, 1}, WaitCase{3, 2, 1, 2, 1}),
    [](const testing::TestParamInfo<WaitCase>& info) { return "tempo" + std::to_string(info.param.tempo); });

// ---- The key table ----

struct KeyCase {
  const char* name;
  // Null where the key meets the task just as it was shown.
  std::function<void(ModelTest&)> before;  // brings the task to the state the key meets
  TaskKey key;
  bool up;  // released rather than pressed
  int state;
  // 1 to 4 is a tile, 0 the slot.
  int selected;  // the highlighted item after the key
  // 0 while the slot is empty.
  int slotTile;  // the tile in the slot after the key
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public ModelTest, public testing::WithParamInterface<KeyCase> {
 public:
  void Press(TaskKey key) { Take(model->KeyDown(key)); }
};

TEST_P(Keys, ActAsTheTableSays) {
  const KeyCase& c = GetParam();
  OpenAndWaitForTask();
  // An empty std::function converts to false; calling it would throw.
  if (c.before) c.before(*this);
  Take(c.up ? model->KeyUp(c.key) : model->KeyDown(c.key));
  EXPECT_EQ(model->State(), c.state);
  EXPECT_EQ(Task().Selected(), c.selected);
  // Selected and slotTile are independent: after Insert and then Down the word of tile 1 is in the
  // slot (slotTile 1) while the highlight stands on tile 2.
  EXPECT_EQ(model->Board().slotTile, c.slotTile);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(model->Board().tileFrameShown[static_cast<std::size_t>(k - 1)], k == c.selected)
        << "tile " << k;
  // The slot has its frame only while the answer is awaited. InsertPutsTheWordIn and
  // EnterOnTheSlotConfirms both end with selected 0, but the first expects the frame and the
  // second, already in kConfirmed, expects none.
  EXPECT_EQ(model->Board().slotFrameShown, c.selected == 0 && c.state == kAnswering);
}

// These helpers drop the returned changes, because the key table checks only the model's state and
// board. After this one the key delay is still running, so a second Down leaves the highlight on
// tile 2.
void PressDown(ModelTest& t) { t.model->KeyDown(TaskKey::kDown); }
void InsertFirst(ModelTest& t) { t.model->KeyDown(TaskKey::kInsert); }
void Pause(ModelTest& t) { t.model->KeyDown(TaskKey::kPause); }
// Changes the settings of the session that is already open; the table runs its helpers after the
// first task has come.
void KeyboardOff(ModelTest& t) { t.scenario->Settings().m_bKlawiatura = false; }
void Demonstrate(ModelTest& t) { t.model->KeyDown(TaskKey::kDemonstration); }
void Help(ModelTest& t) { t.model->KeyDown(TaskKey::kHelp); }
// KeyDelayOver tells the model that the delay the first Down started is over. The next Down then
// moves on from tile 2 to tile 3.
void Delayed(ModelTest& t) {
  t.model->KeyDown(TaskKey::kDown);
  t.model->KeyDelayOver();
}

// The highlight starts on tile 1 (selected 1, slot empty).
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(
        KeyCase{"DownMovesOn", nullptr, TaskKey::kDown, false, kAnswering, 2, 0},
        KeyCase{"SpaceMovesOn", nullptr, TaskKey::kSpace, false, kAnswering, 2, 0},
        KeyCase{"UpWrapsToTheLastTile", nullptr, TaskKey::kUp, false, kAnswering, 4, 0},
        KeyCase{"TabMovesOnWhenReleased", nullptr, TaskKey::kTab, true, kAnswering, 2, 0},
        KeyCase{"TabPressedDoesNothing", nullptr, TaskKey::kTab, false, kAnswering, 1, 0},
        KeyCase{"ASecondMoveWaitsForTheDelay", PressDown, TaskKey::kDown, false, kAnswering, 2, 0},
        KeyCase{"AMoveAfterTheDelay", Delayed, TaskKey::kDown, false, kAnswering, 3, 0},
        KeyCase{"LeftStartsTheDelayOnly", nullptr, TaskKey::kLeft, false, kAnswering, 1, 0},
        KeyCase{"InsertPutsTheWordIn", nullptr, TaskKey::kInsert, false, kAnswering, 0, 1},
        KeyCase{"TakeBackReturnsIt", InsertFirst, TaskKey::kTakeBack, false, kAnswering, 1, 0},
        KeyCase{"DownFromTheSlotWithAWord", InsertFirst, TaskKey::kDown, false, kAnswering, 2, 1},
        KeyCase{"EnterOnATileDoesNothing", nullptr, TaskKey::kReturn, false, kAnswering, 1, 0},
        KeyCase{"EnterOnTheSlotConfirms", InsertFirst, TaskKey::kReturn, false, kConfirmed, 0, 1},
        KeyCase{"PausePauses", nullptr, TaskKey::kPause, false, kPaused, 1, 0},
        KeyCase{"PauseAgainResumes", Pause, TaskKey::kPause, false, kAnswering, 1, 0},
        KeyCase{"DownDuringThePauseDoesNothing", Pause, TaskKey::kDown, false, kPaused, 1, 0},
        KeyCase{"EscEndsTheTraining", nullptr, TaskKey::kEscape, false, kEnding, 1, 0},
        KeyCase{"EscDuringThePause", Pause, TaskKey::kEscape, false, kEnding, 1, 0},
        KeyCase{"KeyboardOffIgnoresDown", KeyboardOff, TaskKey::kDown, false, kAnswering, 1, 0},
        KeyCase{"CtrlF11Demonstrates", nullptr, TaskKey::kDemonstration, false, kDemonstration, 1, 0},
        KeyCase{"SpaceLeavesTheDemonstration", Demonstrate, TaskKey::kSpace, false, kAnswering, 1, 0},
        KeyCase{"DownDuringTheDemonstration", Demonstrate, TaskKey::kDown, false, kDemonstration, 1, 0},
        KeyCase{"AnOtherKeyDoesNothing", nullptr, TaskKey::kOther, false, kAnswering, 1, 0},
        KeyCase{"F1ShowsTheHelp", nullptr, TaskKey::kHelp, false, kPaused, 1, 0},
        KeyCase{"F1AgainHidesIt", Help, TaskKey::kHelp, false, kAnswering, 1, 0},
        KeyCase{"EscHidesTheHelp", Help, TaskKey::kEscape, false, kAnswering, 1, 0},
        KeyCase{"PauseDuringTheHelpDoesNothing", Help, TaskKey::kPause, false, kPaused, 1, 0},
        KeyCase{"DownDuringTheHelpDoesNothing", Help, TaskKey::kDown, false, kPaused, 1, 0},
        KeyCase{"F1DuringThePauseDoesNothing", Pause, TaskKey::kHelp, false, kPaused, 1, 0},
        KeyCase{"F1WithTheKeyboardOff", KeyboardOff, TaskKey::kHelp, false, kPaused, 1, 0},
        KeyCase{"F1DuringTheDemonstration", Demonstrate, TaskKey::kHelp, false, kDemonstration, 1, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ModelTest, KeysThatHandTheWindowAStep) {
  OpenAndWaitForTask();
  // The model doesn't ask for the tempo itself. It sets askTempo, and the answer comes back
  // through SetTempo.
  const TaskChanges tempo = model->KeyDown(TaskKey::kTempo);
  EXPECT_TRUE(tempo.askTempo);
  // Tempos run from 1 to 3, so 7 is out of range and gives 2.
  model->SetTempo(7);
  EXPECT_EQ(model->Tempo(), 2) << "an impossible answer counts as normal";
  model->SetTempo(3);
  EXPECT_EQ(scenario->Settings().m_iTempo, 3);

  const std::string before = Task().Name();
  // The next task is there in the same call, without the waits that follow an answer.
  const TaskChanges skip = model->KeyDown(TaskKey::kSkip);
  EXPECT_TRUE(skip.taskPresented);
  EXPECT_FALSE(skip.record) << "a skipped task is not recorded";
  EXPECT_EQ(model->State(), kAnswering);

  // Remembered before the pause because PAUZA replaces the message line; the second press has to
  // put this text back.
  const std::string message = model->Board().message;
  const TaskChanges pause = model->KeyDown(TaskKey::kPause);
  // ASSERT rather than EXPECT, as the next line reads through summary.
  ASSERT_TRUE(pause.summary);
  EXPECT_EQ(pause.summary->LevelStart, 1);
  EXPECT_EQ(model->Board().message, "PAUZA");
  EXPECT_FALSE(model->Board().area);
  const TaskChanges resume = model->KeyDown(TaskKey::kPause);
  EXPECT_TRUE(resume.summaryHidden);
  EXPECT_EQ(model->Board().message, message) << "the message line as it was";
  EXPECT_TRUE(model->Board().area);
}

// ---- Answers, corrections and the right answer ----

struct CorrectionCase {
  int allowed;  // corrections allowed
  // In the order given. Every answer but the last is wrong and leads to a correction; the last one
  // ends the task.
  std::vector<bool> answers;
  bool correct;
  // Counts the further tries, not the wrong answers. With 1 allowed and two wrong answers it is 1,
  // with 0 allowed and one wrong answer it is 0.
  int corrections;  // as recorded
  std::vector<TaskSound> heard;
  std::vector<FeedbackKind> seen;  // the bar's feedback, fkNone left out
};

void PrintTo(const CorrectionCase& c, std::ostream* os) {
  *os << c.allowed << " allowed, " << c.answers.size() << " answers";
}

class Corrections : public ModelTest, public testing::WithParamInterface<CorrectionCase> {};

TEST_P(Corrections, FollowTheAllowance) {
  const CorrectionCase& c = GetParam();
  // Set as text, as it would be typed in the panel, and before the session opens.
  panel.edits[Edit::LiczbaPoprawek] = std::to_string(c.allowed);
  OpenAndWaitForTask();
  // Drops what the opening and the first task left behind, so that heard and seen start with the
  // first answer.
  ClearHeard();
  for (std::size_t i = 0; i < c.answers.size(); ++i) {
    Answer(c.answers[i]);
    ASSERT_EQ(TicksUntil(kJudged), 1);
    EXPECT_EQ(model->Board().slotFrameColour, c.answers[i] ? TaskBoard::kGreen : TaskBoard::kRed);
    // A wrong answer with a correction left goes from kJudged through kCorrecting back to
    // kAnswering, 3 ticks for each step at tempo 2. The last answer takes another way: on to the
    // next task if right, to kAnswerShown if wrong.
    if (i + 1 < c.answers.size()) {
      ASSERT_EQ(TicksUntil(kCorrecting), 3);
      ASSERT_EQ(TicksUntil(kAnswering), 3);
      EXPECT_EQ(model->Board().slotTile, 0) << "the word went back";
    }
  }
  if (!c.correct) {
    ASSERT_EQ(TicksUntil(kAnswerShown), 3);
    const TaskBoard& b = model->Board();
    EXPECT_EQ(b.slotCaption, Task().expectedText) << "the right answer in the slot";
    EXPECT_EQ(std::count(b.tileShown.begin(), b.tileShown.end(), true), 0);
    EXPECT_TRUE(b.slotFrameShown);
    EXPECT_EQ(b.slotFrameColour, TaskBoard::kGreen);
  }
  // The record and the last sounds are complete only now, when the following task has come.
  ASSERT_GT(TicksUntil(kAnswering), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].correct, c.correct);
  EXPECT_EQ(records[0].corrections, c.corrections);
  EXPECT_EQ(sounds, c.heard);
  // std::remove keeps the order of what remains, and the comparison needs that order.
  feedback.erase(std::remove(feedback.begin(), feedback.end(), fkNone), feedback.end());
  EXPECT_EQ(feedback, c.seen);
}

using S = TaskSound;
INSTANTIATE_TEST_SUITE_P(
    Table, Corrections,
    testing::Values(
        CorrectionCase{2, {true}, true, 0, {S::kRight}, {fkDobrze}},
        CorrectionCase{
            2, {false, true}, true, 1, {S::kWrong, S::kCorrection, S::kRight}, {fkZle, fkPoprawic, fkDobrze}},
        CorrectionCase{0, {false}, false, 0, {S::kWrong, S::kRightAnswer}, {fkZle, fkPrawidlowe}},
        CorrectionCase{1,
                       {false, false},
                       false,
                       1,
                       {S::kWrong, S::kCorrection, S::kWrong, S::kRightAnswer},
                       {fkZle, fkPoprawic, fkZle, fkPrawidlowe}}),
    [](const testing::TestParamInfo<CorrectionCase>& info) {
      // The case of two allowed corrections answered wrong, then right, is named
      // allowed2_answers2_right. The counts alone would not show how the task ended.
      return "allowed" + std::to_string(info.param.allowed) + "_answers" +
             std::to_string(info.param.answers.size()) + (info.param.correct ? "_right" : "_wrong");
    });

TEST_F(ModelTest, TheReactionTimeRunsOutAndTheRightAnswerShows) {
  // In minutes: the task has 60 s to be answered.
  panel.edits[Edit::CzasReakcji] = "1";
  OpenAndWaitForTask();
  ClearHeard();
  const int ticks = TicksUntil(kTimeOver);
  // One tick of room, since a limit that falls exactly on a tick may show at that tick or at the
  // next.
  EXPECT_GE(ticks, 60);
  EXPECT_LE(ticks, 61);
  EXPECT_EQ(Task().timeExceeded, 1);
  // A task that ran out of time ends like one answered wrong with no correction left: 3 ticks
  // later the right answer stands in the slot.
  ASSERT_EQ(TicksUntil(kAnswerShown), 3);
  EXPECT_EQ(model->Board().slotCaption, Task().expectedText);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].timeExceeded, 1);
  EXPECT_FALSE(records[0].correct);
  EXPECT_EQ(sounds, (std::vector<TaskSound>{S::kTimeOver, S::kRightAnswer}));
  // Only their presence is checked, because the bar may carry other feedback between these two.
  EXPECT_NE(std::find(feedback.begin(), feedback.end(), fkMinalCzas), feedback.end());
  EXPECT_NE(std::find(feedback.begin(), feedback.end(), fkPrawidlowe), feedback.end());
}

TEST_F(ModelTest, TheInstructionIsSpokenOnlyWithAuditoryFeedback) {
  for (bool auditory : {true, false}) {
    // Each round opens a session of its own on the same model, which is how the changed check
    // takes effect.
    panel.checks[Check::InformacjaSluchowa] = auditory;
    ClearHeard();
    Open();
    EXPECT_EQ(sounds, auditory ? std::vector<TaskSound>{S::kInstruction} : std::vector<TaskSound>{});
  }
}

TEST_F(ModelTest, ThePauseStopsTheTaskAndCountsAsPauseTime) {
  OpenAndWaitForTask();
  Take(model->TogglePause());
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(model->State(), kPaused);
  // The pause is booked twice: on the session in pauseTotal and on the task in excludedTime. Both
  // must grow by the same 30 s. Times are compared to within a millisecond.
  EXPECT_NEAR(scenario->pauseTotal, 30 * trv::kOneSecond, trv::kOneMillisecond);
  EXPECT_NEAR(Task().excludedTime, 30 * trv::kOneSecond, trv::kOneMillisecond);
  Take(model->TogglePause());
  Answer(true);
  ASSERT_GT(TicksUntil(kMessage), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].pauseCount, 1);
  // If the pause were counted in, this would be at least 30 s.
  EXPECT_EQ(SecondsOf(records[0].reactionTime), 1) << "the pause is not reaction time";
}

// The help holds the task (the reaction clock stands) but not the session: its seconds are
// working time, no pause time and no pause; it closes itself after the task's reaction time, or
// 5 minutes without one. Esc and F1 close it at once, and Esc ends no training then.
struct HelpCase {
  const char* name;
  const char* reaction;  // minutes; null: switched off
  int closesAfter;       // seconds; 0: closed by key after 30 s
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpTime : public ModelTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(HelpTime, IsWorkingTimeAndClosesItself) {
  const HelpCase& c = GetParam();
  // A null reaction switches the limit off; otherwise its text goes into the edit field below.
  panel.checks[Check::CzasReakcji] = c.reaction != nullptr;
  if (c.reaction) panel.edits[Edit::CzasReakcji] = c.reaction;
  OpenAndWaitForTask();
  const std::string message = model->Board().message;
  // Kept for an exact comparison later. The help leaves the start of the task where it was and
  // adds to excludedTime instead.
  const trv::TDateTime startTime = Task().startTime;
  Take(model->KeyDown(TaskKey::kHelp));
  EXPECT_TRUE(model->Board().help);
  EXPECT_FALSE(model->Board().area);
  EXPECT_FALSE(last.summary) << "no pause summary under the help";
  int shown = 0;
  // The limit of 400 lies above the longest case, 300 s, so a help that never closes ends in a
  // failed expectation and not in an endless loop.
  while (model->Board().help && shown < 400) {
    // Escape is pressed in place of the 31st tick, so shown stays at 30.
    if (c.closesAfter == 0 && shown == 30) {
      Take(model->KeyDown(TaskKey::kEscape));
      break;
    }
    Tick();
    ++shown;
  }
  EXPECT_EQ(shown, c.closesAfter == 0 ? 30 : c.closesAfter);
  EXPECT_FALSE(model->Board().help);
  EXPECT_EQ(model->State(), kAnswering);
  EXPECT_TRUE(model->Board().area);
  EXPECT_EQ(model->Board().message, message);
  // Esc closed the help and nothing more; it was not taken as the patient's wish to end the
  // training.
  EXPECT_FALSE(model->UserBreak());
  EXPECT_EQ(scenario->pauseTotal, 0) << "the help's time is working time";
  EXPECT_EQ(Task().startTime, startTime);
  EXPECT_NEAR(Task().excludedTime, shown * trv::kOneSecond, trv::kOneMillisecond)
      << "the reaction clock stood";
  // With a reaction time of 1 minute, 60 s have gone by under the help. Had they counted, this
  // tick would bring kTimeOver.
  Tick();
  EXPECT_EQ(model->State(), kAnswering) << "the reaction time did not run out under the help";
  Answer(true);
  ASSERT_GT(TicksUntil(kMessage), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].pauseCount, 0);
  EXPECT_FALSE(records[0].timeExceeded);
  EXPECT_EQ(SecondsOf(records[0].reactionTime), 1) << "the help's time is not reaction time";
}

INSTANTIATE_TEST_SUITE_P(Table, HelpTime,
                         testing::Values(HelpCase{"ClosedByEsc", "2", 0},
                                         HelpCase{"AfterTheReactionTime", "1", 60},
                                         HelpCase{"FiveMinutesWithoutOne", nullptr, 300}),
                         [](const testing::TestParamInfo<HelpCase>& info) {
                           return std::string(info.param.name);
                         });

// The help button opens the help for a mouse or a finger and a click on it closes it again.
TEST_F(ModelTest, TheHelpButtonOpensAndClosesTheHelpForAPointer) {
  OpenAndWaitForTask();
  Take(model->ClickHelp());
  EXPECT_FALSE(model->Board().help) << "neither mouse nor touch screen on";
  // Either device is enough for the button; here the touch screen is switched on and the mouse
  // stays off.
  scenario->Settings().m_bEkran = true;
  Take(model->ClickHelp());
  EXPECT_TRUE(model->Board().help);
  Take(model->ClickHelp());
  EXPECT_FALSE(model->Board().help);
  EXPECT_EQ(model->State(), kAnswering);
  Take(model->KeyDown(TaskKey::kPause));
  // The state is kPaused both in a pause and under the help, so it can't tell the two apart.
  // Board().help can, and it must stay false here.
  Take(model->ClickHelp());
  EXPECT_FALSE(model->Board().help) << "not over a pause";
}

// ---- The hint ----

std::string HintUtf8(const TaskModel& m) {
  // The hint flag decides whether there is a hint, and hintText is read only when it is set. The
  // text is in code page 1250, the expected ones in UTF-8.
  return m.Board().hint ? trv::Cp1250ToUtf8(m.Board().hintText) : "";
}

// A click on the empty slot puts in only a word the patient chose in this task; before that it
// says what to do first. The keyboard's Insert and the bar's TAK put in the highlighted word as
// ever.
struct SlotClickCase {
  const char* name;
  std::function<void(ModelTest&)> before;
  bool click;    // the slot clicked (else nothing more)
  int slotTile;  // the tile in the slot afterwards
  const char* hint;
};

void PrintTo(const SlotClickCase& c, std::ostream* os) { *os << c.name; }

class SlotClicks : public ModelTest, public testing::WithParamInterface<SlotClickCase> {};

TEST_P(SlotClicks, PutInOnlyAWordThePatientChose) {
  const SlotClickCase& c = GetParam();
  // The clicks count only with the mouse on, so it is set before the session opens.
  panel.checks[Check::Mysz] = true;
  OpenAndWaitForTask();
  if (c.before) c.before(*this);
  if (c.click) Take(model->ClickSlot());
  EXPECT_EQ(model->State(), kAnswering);
  EXPECT_EQ(model->Board().slotTile, c.slotTile);
  EXPECT_EQ(HintUtf8(*model), c.hint);
  // Nothing is judged or recorded by the click, and GOTOWE then says the step again.
  if (c.slotTile == 0) {
    Take(model->ClickGotowe());
    EXPECT_EQ(model->State(), kAnswering);
    // At tempo 2 an answer is judged 1 tick after its confirmation. Had GOTOWE confirmed anything,
    // three ticks would be enough to show it.
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(feedback.empty());
  }
}

// Tile 1 is highlighted as soon as the task shows, but that is not yet a choice. The first case
// clicks the slot right away and gets nothing; the one that clicks tile 1 first gets its word in.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotClicks,
    testing::Values(
        SlotClickCase{"FirstClickOnTheSlot", nullptr, true, 0, "Najpierw wskaż słowo"},
        SlotClickCase{"AfterAClickOnAnotherTile", [](ModelTest& t) { t.Take(t.model->ClickTile(3)); }, true,
                      3, "Zatwierdź (GOTOWE albo Enter)"},
        SlotClickCase{"AfterAClickOnTheHighlightedTile", [](ModelTest& t) { t.Take(t.model->ClickTile(1)); },
                      true, 1, "Zatwierdź (GOTOWE albo Enter)"},
        SlotClickCase{"AfterAKey", [](ModelTest& t) { t.Take(t.model->KeyDown(TaskKey::kDown)); }, true, 2,
                      "Zatwierdź (GOTOWE albo Enter)"},
        SlotClickCase{"AfterADragInAndOut",
                      [](ModelTest& t) {
                        // The word is dropped in and dragged out again. The slot is empty, but
                        // tile 4 counts as chosen, so the click puts it back in.
                        t.Take(t.model->DropTileOnSlot(4, TaskModel::Device::kMouse));
                        t.Take(t.model->DragOutOfSlot(TaskModel::Device::kMouse));
                      },
                      true, 4, "Zatwierdź (GOTOWE albo Enter)"},
        SlotClickCase{"InsertStillPutsInTheHighlightedWord",
                      [](ModelTest& t) { t.Take(t.model->KeyDown(TaskKey::kInsert)); }, false, 1,
                      "Zatwierdź (GOTOWE albo Enter)"},
        SlotClickCase{"TakStillPutsInTheHighlightedWord", [](ModelTest& t) { t.Take(t.model->ClickTak()); },
                      false, 1, "Zatwierdź (GOTOWE albo Enter)"},
        SlotClickCase{"ANewTaskMustBeChosenAgain",
                      [](ModelTest& t) {
                        t.Take(t.model->ClickTile(2));
                        // The choice belongs to the task: the skip brings a new one, and tile 2 no
                        // longer counts as chosen.
                        t.Take(t.model->KeyDown(TaskKey::kSkip));
                      },
                      true, 0, "Najpierw wskaż słowo"}),
    [](const testing::TestParamInfo<SlotClickCase>& info) { return std::string(info.param.name); });

// Until the first right answer of the session the hint names each next step, on every task and
// after a wrong one; then it goes, and comes back only after 20 s (divided by the tempo) without
// an action, until the next action.
TEST_F(ModelTest, TheHintLeadsUntilTheFirstRightAnswerThenReturnsWhenIdle) {
  panel.checks[Check::Mysz] = true;
  // With the keyboard off the hints name clicks and dragging only, hence the shorter texts
  // expected below.
  panel.checks[Check::Klawiatura] = false;
  // One correction, so that the wrong answer below returns to the same task.
  panel.edits[Edit::LiczbaPoprawek] = "1";
  OpenAndWaitForTask();
  EXPECT_EQ(HintUtf8(*model), "Wskaż słowo (kliknij je)");
  const int wrong = Tile(false);
  Take(model->ClickTile(wrong));
  EXPECT_EQ(HintUtf8(*model), "Przenieś słowo do ramki (kliknij ramkę albo przeciągnij)");
  Take(model->ClickSlot());
  EXPECT_EQ(HintUtf8(*model), "Zatwierdź (GOTOWE)");
  Take(model->ClickGotowe());
  EXPECT_EQ(HintUtf8(*model), "") << "no hint while the answer is judged";
  ASSERT_GT(TicksUntil(kCorrecting), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  // The word taken back still counts as chosen, so the hint starts at the second step, not the
  // first.
  EXPECT_EQ(HintUtf8(*model), "Przenieś słowo do ramki (kliknij ramkę albo przeciągnij)")
      << "back after the wrong answer, the word back on its tile";
  Take(model->ClickTile(Tile(true)));
  Take(model->ClickSlot());
  Take(model->ClickGotowe());
  ASSERT_GT(TicksUntil(kMessage), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  EXPECT_EQ(HintUtf8(*model), "") << "the next task, after the first right answer";
  // Nine ticks, i from 1 to 9. The wait is 20 / 2 = 10 s from the moment the task shows, so the
  // tenth tick below brings the hint.
  for (int i = 1; i < 10; ++i) Tick();
  EXPECT_EQ(HintUtf8(*model), "") << "9 s idle at tempo 2";
  Tick();
  EXPECT_EQ(HintUtf8(*model), "Wskaż słowo (kliknij je)") << "10 s idle";
  Take(model->ClickTile(2));
  EXPECT_EQ(HintUtf8(*model), "") << "gone at the next action";
  // The click on tile 2 started the wait again, so it takes another full ten ticks.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(HintUtf8(*model), "Przenieś słowo do ramki (kliknij ramkę albo przeciągnij)") << "idle again";
  Take(model->KeyDown(TaskKey::kPause));
  EXPECT_EQ(HintUtf8(*model), "") << "no hint over the pause";
  // A new session on the same model, opened from within the pause. The right answer of the former
  // session must not carry over.
  Open();
  ASSERT_GT(TicksUntil(kAnswering), 0);
  EXPECT_EQ(HintUtf8(*model), "Wskaż słowo (kliknij je)") << "a new session leads again";
}

struct IdleCase {
  int tempo, ticks;
};

class IdleHint : public ModelTest, public testing::WithParamInterface<IdleCase> {};

TEST_P(IdleHint, ReturnsAfterTwentySecondsDividedByTheTempo) {
  panel.checks[Check::Mysz] = true;
  OpenAndWaitForTask(GetParam().tempo);
  // Before the first right answer the hint stands all the time; only after it is there an idle
  // wait to measure.
  Answer(true);
  ASSERT_GT(TicksUntil(kMessage), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  int ticks = 0;
  // The limit of 60 is three times the longest wait expected, 20 ticks at tempo 1.
  while (!model->Board().hint && ticks < 60) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, GetParam().ticks);
  EXPECT_EQ(model->State(), kAnswering);
}

// The division drops the remainder: 20 / 3 is 6 ticks at tempo 3.
INSTANTIATE_TEST_SUITE_P(Tempo, IdleHint, testing::Values(IdleCase{1, 20}, IdleCase{2, 10}, IdleCase{3, 6}),
                         [](const testing::TestParamInfo<IdleCase>& info) {
                           return "tempo" + std::to_string(info.param.tempo);
                         });

// An action that does nothing is answered by the hint of the step that is missing; nothing is
// judged or recorded. The session's first task is answered right first, so no hint shows before.
struct SilentCase {
  const char* name;
  // Set in the panel before the session opens. They decide both whether the action counts and
  // which ways of answering the hint names.
  bool keyboard, mouse;
  std::function<void(ModelTest&)> action;
  const char* hint;  // empty: none
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class SilentActions : public ModelTest, public testing::WithParamInterface<SilentCase> {};

TEST_P(SilentActions, ShowTheHintOfTheMissingStep) {
  const SilentCase& c = GetParam();
  panel.checks[Check::Klawiatura] = c.keyboard;
  panel.checks[Check::Mysz] = c.mouse;
  OpenAndWaitForTask();
  Answer(true);
  ASSERT_GT(TicksUntil(kMessage), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  // The action must be what brings the hint, so none may be on the board before it.
  ASSERT_FALSE(model->Board().hint);
  c.action(*this);
  EXPECT_EQ(HintUtf8(*model), c.hint);
  EXPECT_EQ(model->State(), kAnswering);
  // One tick is as long as judging takes at tempo 2; still being in kAnswering after it shows that
  // nothing was confirmed.
  Tick();
  EXPECT_EQ(model->State(), kAnswering);
  EXPECT_EQ(records.size(), 1u) << "only the first task";
}

// The hint follows what is missing: no word chosen, a word chosen but not in the slot, a word in
// the slot but the highlight elsewhere, or only the confirmation. A click that the settings switch
// off brings no hint, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Table, SilentActions,
    testing::Values(SilentCase{"GotoweWithNoWordChosen", false, true,
                               [](ModelTest& t) { t.Take(t.model->ClickGotowe()); },
                               "Wskaż słowo (kliknij je)"},
                    SilentCase{"GotoweWithAWordOnlyHighlighted", false, true,
                               [](ModelTest& t) {
                                 t.Take(t.model->ClickTile(2));
                                 t.Take(t.model->ClickGotowe());
                               },
                               "Przenieś słowo do ramki (kliknij ramkę albo przeciągnij)"},
                    SilentCase{"GotoweWithTheWordInButATileHighlighted", true, true,
                               [](ModelTest& t) {
                                 t.Take(t.model->KeyDown(TaskKey::kInsert));
                                 // Moves the highlight from the filled slot to tile 2. The word
                                 // stays in, but GOTOWE confirms only with the slot highlighted.
                                 t.Take(t.model->KeyDown(TaskKey::kDown));
                                 t.Take(t.model->ClickGotowe());
                               },
                               "Wskaż ramkę ze słowem (kliknij ją albo strzałki)"},
                    SilentCase{"EnterOnAHighlightedWord", true, false,
                               [](ModelTest& t) { t.Take(t.model->KeyDown(TaskKey::kReturn)); },
                               "Przenieś słowo do ramki (Insert)"},
                    SilentCase{"ClickOnThePicture", true, true,
                               [](ModelTest& t) { t.Take(t.model->ClickPicture()); },
                               "Wskaż słowo (kliknij je albo strzałki)"},
                    SilentCase{"ClickOnThePictureWithTheWordIn", false, true,
                               [](ModelTest& t) {
                                 t.Take(t.model->ClickTile(3));
                                 t.Take(t.model->ClickSlot());
                                 t.Take(t.model->ClickPicture());
                               },
                               "Zatwierdź (GOTOWE)"},
                    SilentCase{"ClickOnThePictureWithTheMouseOff", true, false,
                               [](ModelTest& t) { t.Take(t.model->ClickPicture()); }, ""}),
    [](const testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

// The hint names only the ways of answering the settings switch on.
struct HintCase {
  bool keyboard, mouse, touch;
  const char* pick;  // UTF-8
  const char* move;
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << "keyboard " << c.keyboard << ", mouse " << c.mouse << ", touch " << c.touch;
}

// Derives from TestWithParam directly: AnswerHint gets everything as arguments, so neither
// material nor model is needed.
class Hints : public testing::TestWithParam<HintCase> {};

TEST_P(Hints, NameOnlyTheWaysSwitchedOn) {
  const HintCase& c = GetParam();
  EXPECT_EQ(trv::Cp1250ToUtf8(trv::AnswerHint(trv::AnswerStep::kPickWord, c.keyboard, c.mouse, c.touch)),
            c.pick);
  EXPECT_EQ(trv::Cp1250ToUtf8(trv::AnswerHint(trv::AnswerStep::kMoveWord, c.keyboard, c.mouse, c.touch)),
            c.move);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Hints,
    testing::Values(
        HintCase{true, true, false, "Wskaż słowo (kliknij je albo strzałki)",
                 "Przenieś słowo do ramki (kliknij ramkę, przeciągnij albo Insert)"},
        HintCase{true, false, false, "Wskaż słowo (strzałki)", "Przenieś słowo do ramki (Insert)"},
        // A finger drags; a tap on the frame is the mouse's click.
        HintCase{false, false, true, "Wskaż słowo (kliknij je)", "Przenieś słowo do ramki (przeciągnij)"},
        HintCase{false, false, false, "Wskaż słowo", "Przenieś słowo do ramki"}));

// The bar's information rows show the task's figures as soon as it shows: the first task of a
// session leaves no row blank until the next tick.
TEST_F(ModelTest, TheInformationRowsAreFilledWhenTheTaskShows) {
  panel.levelPosition = 2;
  Open();
  ASSERT_GT(TicksUntil(kAnswering), 0);
  // The rows are read from last, so the tick just made must be the one that presented the task.
  ASSERT_TRUE(last.taskPresented);
  // Keyed by row, so a later text for the same row replaces an earlier one. A row that was not
  // sent reads as an empty string below and fails the expectation.
  std::map<int, std::string> rows;
  for (const BarChange& b : last.bar)
    if (b.kind == BarChange::kInfoText) rows[b.row] = b.text;
  // The setting counts levels from 0 and the bar from 1: the second level is stored as 1 and shown
  // as 2.
  const std::string level = std::to_string(scenario->Settings().m_iPoziom + 1);
  EXPECT_EQ(level, "2");
  EXPECT_EQ(rows[4], level);
  EXPECT_EQ(rows[7], level) << "the big level number";
  EXPECT_EQ(rows[5], "0");
  EXPECT_EQ(rows[6], "0");
  EXPECT_FALSE(rows[2].empty()) << "working time";
  EXPECT_FALSE(rows[3].empty()) << "time to the end";
}

// ---- Clicks ----

TEST_F(ModelTest, ClicksAnswerOnlyWithTheMouseOn) {
  OpenAndWaitForTask();
  Take(model->ClickTile(3));
  EXPECT_EQ(Task().Selected(), 1) << "mouse off";
  // Switched on in the running session. The same click did nothing two lines above.
  scenario->Settings().m_bMysz = true;
  Take(model->ClickTile(3));
  EXPECT_EQ(Task().Selected(), 3);
  EXPECT_TRUE(model->Board().tileFrameShown[2]);
  EXPECT_FALSE(model->Board().tileFrameShown[0]);
  Take(model->ClickSlot());
  EXPECT_EQ(model->Board().slotTile, 3);
  EXPECT_EQ(Task().Selected(), 0);
  // The word goes back to its tile, and that tile is highlighted again. This is why TAK puts in
  // tile 3 once more.
  Take(model->ClickUnderTile());
  EXPECT_EQ(model->Board().slotTile, 0);
  Take(model->ClickTak());
  EXPECT_EQ(model->Board().slotTile, 3) << "TAK puts the highlighted word in";
  Take(model->ClickGotowe());
  EXPECT_EQ(model->State(), kConfirmed);
  Take(model->ClickNie());
  EXPECT_EQ(model->Board().slotTile, 3) << "NIE takes nothing back once confirmed";
}

// ---- Drag and drop ----

TEST_F(ModelTest, DraggingMovesWordsInAndOutWhereTheDeviceIsAllowed) {
  using D = TaskModel::Device;
  OpenAndWaitForTask();
  Take(model->DropTileOnSlot(3, D::kMouse));
  EXPECT_EQ(model->Board().slotTile, 0) << "mouse off";
  Take(model->DropTileOnSlot(3, D::kTouch));
  EXPECT_EQ(model->Board().slotTile, 0) << "touch screen off";
  scenario->Settings().m_bEkran = true;
  // Each device has its own setting: m_bEkran allows kTouch and m_bMysz allows kMouse. Allowing
  // one leaves the other refused, as the mouse's DragOutOfSlot below shows.
  Take(model->DropTileOnSlot(3, D::kTouch));
  EXPECT_EQ(model->Board().slotTile, 3);
  EXPECT_FALSE(model->Board().tileShown[2]);
  EXPECT_EQ(Task().Selected(), 0);
  EXPECT_TRUE(model->Board().slotFrameShown);
  EXPECT_FALSE(model->Board().tileFrameShown[0]) << "one highlight";
  // A word dropped on a full slot takes the place of the one there.
  Take(model->DropTileOnSlot(2, D::kTouch));
  EXPECT_EQ(model->Board().slotTile, 2);
  // Tile 3, index 2, has its word back, and tile 2, index 1, has given its word to the slot.
  EXPECT_TRUE(model->Board().tileShown[2]);
  EXPECT_FALSE(model->Board().tileShown[1]);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(model->Board().tileFrameShown[i]) << i;
  Take(model->DragOutOfSlot(D::kMouse));
  EXPECT_EQ(model->Board().slotTile, 2) << "mouse still off";
  Take(model->DragOutOfSlot(D::kTouch));
  EXPECT_EQ(model->Board().slotTile, 0);
  EXPECT_TRUE(model->Board().tileShown[1]);
  EXPECT_EQ(Task().Selected(), 2) << "the word back in its tile, highlighted";
  EXPECT_EQ(model->Board().slotCaption, model->Board().slotPattern);
  // A whole task by dragging and GOTOWE.
  scenario->Settings().m_bMysz = true;
  // The slot is empty at this point, so all four words are on their tiles and Tile(true) finds the
  // right one.
  Take(model->DropTileOnSlot(Tile(true), D::kMouse));
  Take(model->ClickGotowe());
  EXPECT_EQ(model->State(), kConfirmed);
  Take(model->DragOutOfSlot(D::kMouse));
  Take(model->DropTileOnSlot(1, D::kMouse));
  EXPECT_EQ(model->State(), kConfirmed) << "nothing moves once confirmed";
  ASSERT_GT(TicksUntil(kMessage), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].correct);
}

// ---- The slot's texts ----

TEST_F(ModelTest, TheSlotShowsDotsThenTheWordThenDotsAgain) {
  OpenAndWaitForTask();
  const std::string name = Task().Name();
  const std::string dots = trv::DotsPattern(name);
  // Searched for within the caption, since the caption may hold more than the dots themselves.
  EXPECT_NE(model->Board().slotCaption.find(dots), std::string::npos) << model->Board().slotCaption;
  PutIn(Tile(true));
  EXPECT_EQ(model->Board().slotCaption, Task().expectedText);
  // The pattern keeps its dots while the word covers them. TakeBack needs it to restore the
  // caption.
  EXPECT_NE(model->Board().slotPattern.find("..."), std::string::npos);
  Take(model->TakeBack());
  EXPECT_EQ(model->Board().slotCaption, model->Board().slotPattern);
  EXPECT_NE(model->Board().slotCaption.find(dots), std::string::npos);
}

// ---- The demonstration ----

TEST_F(ModelTest, TheDemonstrationDrawsHighlightsAndPutsTheRightWordIn) {
  OpenAndWaitForTask();
  Take(model->StartDemonstration());
  EXPECT_EQ(last.demoInterval, 500);
  // The demonstration runs through three steps: 11 presents a task, 21 moves the highlight and 31
  // puts the word in. After that it starts again at 11.
  EXPECT_EQ(model->DemoStep(), 11);
  Take(model->DemoTick());
  EXPECT_TRUE(last.taskPresented) << "a task of its own";
  // The pauses between the steps are divided by the tempo: 700 / 2 = 350 here and 1600 / 2 = 800
  // once the word is in.
  EXPECT_EQ(last.demoInterval, 700 / 2);
  EXPECT_EQ(model->State(), kDemonstration);
  EXPECT_EQ(model->DemoStep(), 21);
  // One step of the highlight per tick until it stands on the right word.
  const int right = Tile(true);
  int steps = 0;
  while (model->DemoStep() == 21 && steps < 5) {
    const int before = Task().Selected();
    Take(model->DemoTick());
    ++steps;
    // Tile 4 is followed by tile 1: 4 % 4 + 1 = 1.
    EXPECT_EQ(Task().Selected(), before % 4 + 1);
  }
  EXPECT_EQ(model->DemoStep(), 31);
  EXPECT_EQ(Task().Selected(), right);
  // The highlight starts on tile 1 and moves before it looks. A right word on tile 2 takes (2 + 2)
  // % 4 + 1 = 1 step, on tile 4 it takes 3, and on tile 1 a whole round of 4.
  EXPECT_EQ(steps, (right + 2) % 4 + 1);
  Take(model->DemoTick());
  EXPECT_EQ(model->Board().slotCaption, Task().expectedText);
  EXPECT_EQ(model->DemoStep(), 11);
  EXPECT_EQ(last.demoInterval, 1600 / 2);
  EXPECT_TRUE(records.empty()) << "the demonstration records nothing";
  EXPECT_EQ(model->State(), kDemonstration);

  // Time passes inside the demonstration, so that the next check can show it isn't charged to the
  // patient.
  host.clock.Advance(5);
  Take(model->KeyDown(TaskKey::kReturn));
  EXPECT_TRUE(last.demoStopped);
  EXPECT_EQ(model->State(), kAnswering);
  // Now less startTime less excludedTime is 0: the reaction time starts when the demonstration
  // ends, not when its task was shown.
  EXPECT_NEAR(Task().startTime, trv::Now() - Task().excludedTime, trv::kOneMillisecond);

  // The word the demonstration put in goes back: the task is the patient's to answer.
  EXPECT_EQ(model->Board().slotTile, 0);
  EXPECT_EQ(model->Board().slotCaption, model->Board().slotPattern);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(model->Board().tileShown[i]) << i;
  EXPECT_EQ(Task().Selected(), 1);
  EXPECT_TRUE(model->Board().tileFrameShown[0]);
  EXPECT_FALSE(model->Board().slotFrameShown);
  Take(model->KeyDown(TaskKey::kReturn));
  EXPECT_EQ(model->State(), kAnswering) << "the next Enter confirms nothing";
}

// ---- A new size ----

// A task in an answering or waiting state starts afresh at a new window size (the board is
// drawn anew); a paused or demonstrated one stays on the board as it was.
TEST_F(ModelTest, ANewSizeRestartsTheTaskUnlessItIsPausedOrDemonstrated) {
  OpenAndWaitForTask();
  PutIn(Tile(true));
  // A copy, not a reference: the board goes on changing and this one is compared with it later.
  const TaskBoard before = model->Board();
  Take(model->TogglePause());
  Take(model->Resized());
  EXPECT_EQ(model->State(), kPaused);
  EXPECT_TRUE(last.relayout && last.placeMessage);
  EXPECT_EQ(model->Board().tileShown, before.tileShown);
  EXPECT_EQ(model->Board().slotFrameShown, before.slotFrameShown);
  Take(model->TogglePause());

  Take(model->Resized());
  // Back in kRestart the model waits as it does after the instruction, and then presents a new
  // task. No relayout is asked for, because nothing of the old task stays to be placed.
  EXPECT_EQ(model->State(), kRestart);
  EXPECT_FALSE(last.relayout);
  EXPECT_FALSE(model->Board().slotShown);
  EXPECT_EQ(std::count(model->Board().tileShown.begin(), model->Board().tileShown.end(), true), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  EXPECT_TRUE(records.empty()) << "the task that restarted is not recorded";
  EXPECT_EQ(model->Board().slotTile, 0) << "a new task, its slot empty";

  Take(model->StartDemonstration());
  // The first DemoTick presents the demonstration's own task, so there are tiles and a highlight
  // to compare.
  Take(model->DemoTick());
  const TaskBoard shown = model->Board();
  Take(model->Resized());
  EXPECT_EQ(model->State(), kDemonstration);
  EXPECT_TRUE(last.relayout);
  EXPECT_EQ(model->Board().tileShown, shown.tileShown);
  EXPECT_EQ(model->Board().tileFrameShown, shown.tileFrameShown);
}

// ---- Level messages and the end ----

struct LevelCase {
  const char* name;
  int startLevel;
  bool right;
  const char* shown;
  const char* notShown;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelMessages : public ModelTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelMessages, SayWhereTheNextTasksGo) {
  const LevelCase& c = GetParam();
  panel.checks[Check::InformacjaZmianyPoziomu] = true;
  // Without corrections each wrong answer ends its task at once, so every round of the loop below
  // finishes one task.
  panel.edits[Edit::LiczbaPoprawek] = "0";
  // Counts from 1. Down starts at level 2, as there is no level below the first.
  panel.levelPosition = c.startLevel;
  OpenAndWaitForTask();
  bool shown = false;
  // Ends as soon as the message has shown; four tasks without it make the test fail.
  for (int task = 0; task < 4 && !shown; ++task) {
    Answer(c.right);
    const int state = model->State();
    ASSERT_EQ(state, kConfirmed);
    // Starts in kConfirmed and ends when the next task waits. The loop ticks by hand rather than
    // with TicksUntil because kLevelMessage may or may not come on the way.
    for (int n = 0; n < 30 && model->State() != kAnswering; ++n) {
      Tick();
      if (model->State() == kLevelMessage) {
        shown = true;
        EXPECT_EQ(model->Board().message, trv::Utf8ToCp1250(c.shown));
      }
    }
  }
  EXPECT_TRUE(shown);
  const std::string want = trv::Utf8ToCp1250(c.shown);
  const std::string unwanted = trv::Utf8ToCp1250(c.notShown);
  EXPECT_NE(std::find(messages.begin(), messages.end(), want), messages.end());
  // messages holds what was on the board after every call passed to Take, so the opposite text
  // would be found even if it had stood for one tick only.
  EXPECT_EQ(std::find(messages.begin(), messages.end(), unwanted), messages.end());
}

INSTANTIATE_TEST_SUITE_P(Table, LevelMessages,
                         testing::Values(LevelCase{"Up", 1, true, "Następne zadania będą trudniejsze.",
                                                   "Następne zadania będą łatwiejsze."},
                                         LevelCase{"Down", 2, false, "Następne zadania będą łatwiejsze.",
                                                   "Następne zadania będą trudniejsze."}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ModelTest, TheTrainingTimeOverEndsAfterTheMessage) {
  panel.edits[Edit::CzasTreningu] = "1";
  OpenAndWaitForTask();
  // The clock jumps without a tick, so the model can't notice that the time is up before the
  // answer is confirmed.
  host.clock.Advance(61);
  Answer(true);
  ASSERT_GT(TicksUntil(kEnding), 0);
  EXPECT_EQ(model->Board().message, "MINĄŁ CZAS TRENINGU"_cp);
  EXPECT_TRUE(model->KeysBlocked());
  // In kEnding the keys are blocked, and Down leaves the state as it is.
  Take(model->KeyDown(TaskKey::kDown));
  EXPECT_EQ(model->State(), kEnding);
  // After the ending the model returns to kAnswering, and that same tick carries close. The wait
  // is divided by the tempo in whole numbers: 7 / 2 = 3, plus 1.
  ASSERT_EQ(TicksUntil(kAnswering), 4) << "7 / 2 + 1 ticks";
  EXPECT_TRUE(last.close);
}

// The training time runs out while a task waits for its answer: the task stays, the bar says so in
// the clock's place, and without a confirmation the session ends as at the training's end, at the
// earlier of the task's own reaction deadline and the grace (the reaction time, or 5 minutes
// without one, from the training's end).
struct TrainingOverCase {
  const char* name;
  const char* reaction;  // the reaction time in minutes; null: switched off
  bool confirm;          // the patient confirms a right answer 30 s after the training's end
  // The session starts at 0 s, the task shows at 3 s and the ticks count from 63 s. Without a
  // reaction time the grace ends at 60 + 300 = 360 s, and tick 298, at 361 s, is the first past
  // it. With 2 minutes the task's own deadline at 123 s comes before the grace at 180 s, so tick
  // 61, at 124 s, ends it.
  int ticksToEnding;     // from the training's end (3 s of the instruction were in the minute)
  std::size_t records;
};

void PrintTo(const TrainingOverCase& c, std::ostream* os) { *os << c.name; }

class TrainingOver : public ModelTest, public testing::WithParamInterface<TrainingOverCase> {};

TEST_P(TrainingOver, TheTaskWaitsWithinTheGraceThenTheSessionEnds) {
  const TrainingOverCase& c = GetParam();
  panel.edits[Edit::CzasTreningu] = "1";
  panel.checks[Check::CzasReakcji] = c.reaction != nullptr;
  if (c.reaction) panel.edits[Edit::CzasReakcji] = c.reaction;
  OpenAndWaitForTask();
  host.clock.Advance(60);  // the training's minute is up, counted from the session's start
  std::vector<BarChange> bar;
  int ticks = 0;
  // The limit of 700 is more than twice the longest wait expected, 298 ticks.
  for (; ticks < 700 && model->State() != kEnding; ++ticks) {
    Tick();
    bar.insert(bar.end(), last.bar.begin(), last.bar.end());
    if (ticks == 0) {
      EXPECT_EQ(model->State(), kAnswering);
      EXPECT_TRUE(model->Board().area) << "the task stays";
      // Compared as a whole with operator==, so the fields not named here have to be at their
      // defaults in the bar's change too.
      const BarChange notice{.kind = BarChange::kNotice, .text = "MINĄŁ CZAS TRENINGU"_cp};
      const BarChange noClock{.kind = BarChange::kClock, .on = false};
      EXPECT_NE(std::find(bar.begin(), bar.end(), notice), bar.end());
      EXPECT_NE(std::find(bar.begin(), bar.end(), noClock), bar.end());
      for (const BarChange& b : bar)
        EXPECT_NE(b.kind, BarChange::kClockFraction) << "the clock stands no more";
    }
    // ticks is 30 after the 31st tick. Judging, the judged answer and the message take 1 + 3 + 1
    // more, so the ending comes at tick 36.
    if (c.confirm && ticks == 30) Answer(true);
  }
  EXPECT_EQ(ticks, c.ticksToEnding);
  EXPECT_EQ(model->Board().message, "MINĄŁ CZAS TRENINGU"_cp);
  EXPECT_TRUE(model->KeysBlocked());
  EXPECT_EQ(records.size(), c.records);
  ASSERT_EQ(TicksUntil(kAnswering), 4) << "7 / 2 + 1 ticks";
  EXPECT_TRUE(last.close);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrainingOver,
    testing::Values(TrainingOverCase{"NoReactionTimeFiveMinutes", nullptr, false, 298, 0},
                    TrainingOverCase{"ReactionTimeTwoMinutes", "2", false, 61, 0},
                    // Judged and shown as ever; the ending follows the
                    // message and, as at any training's end, the task on
                    // screen is not recorded.
                    TrainingOverCase{"ConfirmedInTime", nullptr, true, 36, 0}),
    [](const testing::TestParamInfo<TrainingOverCase>& info) { return std::string(info.param.name); });

TEST_F(ModelTest, NoTaskToDrawEndsTheTraining) {
  OpenAndWaitForTask();
  // The material has three levels, so there is no task to draw on this one.
  scenario->Settings().m_iPoziom = 99;
  Take(model->NextTask());
  EXPECT_FALSE(model->Drawn());
  EXPECT_EQ(model->State(), kEnding);
  EXPECT_EQ(model->Board().message, "KONIEC TRENINGU");
  EXPECT_TRUE(last.demoStopped);
}

}  // namespace

namespace {

// ---- Two, three or four words ----

class WordsPerTask : public ModelTest, public testing::WithParamInterface<int> {};

TEST_P(WordsPerTask, OnlyTheTilesInUseShowTakePartAndComeBack) {
  const int words = GetParam();
  // Taken up when the session opens, so it has to be set before that.
  panel.cues.words = words;
  OpenAndWaitForTask();
  // A reference, so the checks after TakeBack and after the correction read the board as it is
  // then.
  const TaskBoard& b = model->Board();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.tileShown[static_cast<std::size_t>(i)], i < words) << i;
  EXPECT_NE(Tile(true), 0);
  // The highlight runs over the tiles in use and round to the first.
  std::vector<int> visited;
  for (int i = 0; i < words; ++i) {
    Take(model->HighlightNext());
    visited.push_back(Task().Selected());
  }
  // For three words the highlight starts on 1 and visits 2, 3, 1.
  std::vector<int> expected;
  for (int k = 2; k <= words; ++k) expected.push_back(k);
  expected.push_back(1);
  EXPECT_EQ(visited, expected);
  // A wrong word in and out again: only its own tile comes back, highlighted.
  const int wrong = Tile(false);
  PutIn(wrong);
  Take(model->TakeBack());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.tileShown[static_cast<std::size_t>(i)], i < words) << i;
    EXPECT_EQ(b.tileFrameShown[static_cast<std::size_t>(i)], i + 1 == wrong) << i;
  }
  EXPECT_EQ(Task().Selected(), wrong);
  // A wrong answer corrected leaves the same tiles.
  Answer(false);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.tileShown[static_cast<std::size_t>(i)], i < words) << i;
}

INSTANTIATE_TEST_SUITE_P(Words, WordsPerTask, testing::Values(2, 3, 4));

}  // namespace

namespace {

// ---- Cues ----

// A PCM WAVE image of seconds of silence at 8 kHz, 8-bit mono.
std::string Wave(double seconds) {
  // 8-bit mono at 8 kHz takes one byte per sample, so half a second gives 4000 bytes of sound
  // after a header of 44.
  const auto samples = static_cast<std::uint32_t>(seconds * 8000);
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                       static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24 & 0xff)};
  };
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples. The short
  // fields are written as lists of characters because a string literal would end at its first zero
  // byte.
  std::string w = "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16);
  w += std::string{1, 0, 1, 0} + le32(8000) + le32(8000) + std::string{1, 0, 8, 0};
  // 8-bit samples are unsigned and centred on 0x80, so this value is silence; zeros would be full
  // deflection.
  w += "data" + le32(samples) + std::string(samples, static_cast<char>(0x80));
  return w;
}

class CueTest : public ModelTest {
 public:
  // The archive again, with recordings (word, bytes) under glos\.
  void Recordings(const std::vector<std::pair<std::string, std::string>>& recordings) {
    std::vector<trv::ArchiveItem> extra;
    for (const auto& [word, data] : recordings) extra.push_back({"glos\\" + word + ".wav", data});
    // The model goes before the scenario it was built over. Both are made again after the new
    // archive is written, since the material is read in LoadMaterial.
    model.reset();
    scenario.reset();
    panel.levelPosition = 1;  // the level the last session reached is written back
    host.WriteArchive(MaterialText("POZIOM", {2, 2, 2}, "L"), MaterialText("ZESTAWY", {2}, "S"), extra);
    scenario = std::make_unique<CThisScenario>();
    ASSERT_TRUE(scenario->LoadMaterial());
    scenario->settingsPanel = &panel;
    model = std::make_unique<TaskModel>(*scenario);
  }
  void Cues(const std::string& order, int words = 4) {
    // One letter per kind of cue, in the order they are offered: l writes a letter, f takes a
    // wrong tile away, h plays the recording. Has to be called before the session opens.
    panel.cues.cues = order;
    panel.cues.words = words;
  }
  std::string CuesGiven() const {
    // The cues of the current task in the order given; it is empty again at the next task.
    std::string s;
    for (const TaskModel::CueUse& c : model->CuesGiven()) s += c.cue;
    return s;
  }
  // The log entries saying word's recording was passed over.
  int Skipped(const std::string& word) const {
    // Counts over the whole log, which keeps the entries of earlier sessions. A test with several
    // rounds has to take the difference.
    int n = 0;
    for (const std::string& e : host.LogEntries())
      n += e.find("Podpowiedź głosowa pominięta dla słowa "_cp + word + ":") != std::string::npos ? 1 : 0;
    return n;
  }
  // The gap of the slot: the slot's caption less the spaces around it.
  std::string Gap() const { return trv::TrimSpaces(model->Board().slotCaption); }
};

TEST_F(CueTest, TheLetterCueWritesTheWordLetterByLetterButNeverWhole) {
  Cues("l");
  OpenAndWaitForTask();
  const std::string name = Task().Name();  // e.g. Lg1i1: five letters, six dots
  ASSERT_EQ(name.size(), 5u);
  // Only the number of letters before the dots matters. The loop below writes the drawn word's own
  // letters over them, so the test holds for either item of the level.
  const std::string expected[] = {"L.....", "Lg....", "Lg1...", "Lg1i.."};
  for (const std::string& e : expected) {
    Take(model->AskCue());
    std::string want = e;
    for (std::size_t i = 0; i < want.size() && want[i] != '.'; ++i) want[i] = name[i];
    EXPECT_EQ(Gap(), want);
  }
  const std::string before = Gap();
  // The fifth request: four of the five letters are out, and the last one is held back, so neither
  // the gap nor the list of cues changes.
  Take(model->AskCue());
  EXPECT_EQ(Gap(), before) << "the last letter is never given";
  EXPECT_EQ(CuesGiven(), "llll");
  // The word goes in over the letters, comes out to them again, and is judged as ever.
  const int wrong = Tile(false);
  PutIn(wrong);
  // The word hides the letters already given instead of mixing with them.
  EXPECT_EQ(Gap(), trv::TrimSpaces(model->Board().tiles[static_cast<std::size_t>(wrong - 1)]));
  Take(model->TakeBack());
  EXPECT_EQ(Gap(), before);
  Answer(true);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].correct);
  EXPECT_EQ(Gap().find_first_not_of('.'), std::string::npos) << "the next task starts with dots only";
  EXPECT_EQ(CuesGiven(), "");
}

TEST_F(CueTest, FewerWordsTakesAWrongTileAwayDownToTwo) {
  for (int words : {4, 3, 2}) {
    Cues("f", words);
    OpenAndWaitForTask();
    const TaskBoard& b = model->Board();
    // More requests than can be met: four words allow 2, three allow 1 and two none. The surplus
    // must change nothing.
    for (int n = 0; n < 4; ++n) Take(model->AskCue());
    int shown = 0;
    for (bool s : b.tileShown) shown += s ? 1 : 0;
    EXPECT_EQ(shown, 2) << words;
    EXPECT_EQ(static_cast<int>(model->CuesGiven().size()), words - 2);
    EXPECT_NE(Tile(true), 0) << "the right word stays";
    // The highlight stands on a tile still shown, and a word put in and taken back leaves the
    // taken tiles away.
    const int h = Task().Selected();
    // The cue may take away the very tile that was highlighted, so the highlight must have moved
    // to one still shown.
    ASSERT_GE(h, 1);
    EXPECT_TRUE(b.tileShown[static_cast<std::size_t>(h - 1)]);
    PutIn(Tile(false));
    Take(model->TakeBack());
    shown = 0;
    for (bool s : b.tileShown) shown += s ? 1 : 0;
    EXPECT_EQ(shown, 2) << words;
    // Closes the session so that the next round can open one with another number of words.
    Take(model->EndByUser());
  }
}

TEST_F(CueTest, TheOrderGoesRoundOverTheCuesStillAvailable) {
  Cues("fl", 3);
  OpenAndWaitForTask();
  // f takes the third word away, l gives a letter, then f has nothing left and is passed over, so
  // l gives the other three. That makes 5 cues from 7 requests.
  for (int n = 0; n < 7; ++n) Take(model->AskCue());
  // f once (three words down to two), then letters until one is left.
  EXPECT_EQ(CuesGiven(), "fllll");
}

TEST_F(CueTest, ACueTakesTheWordInTheSlotBackFirst) {
  Cues("f");
  OpenAndWaitForTask();
  const int wrong = Tile(false);
  PutIn(wrong);
  ASSERT_TRUE(model->Board().slotTile != 0);
  Take(model->AskCue());
  EXPECT_EQ(model->Board().slotTile, 0);
  // The frame leaves the slot together with the word.
  EXPECT_FALSE(model->Board().slotFrameShown);
  EXPECT_EQ(Gap().find_first_not_of('.'), std::string::npos);
  EXPECT_EQ(CuesGiven(), "f");
}

// Only a task awaiting its answer takes a cue: not while it is judged or corrected, after its
// time ran out, in a pause, under the help or in the demonstration.
struct StateCase {
  const char* name;
  // Takes a CueTest&, starting from a task that awaits its answer, and brings it to the state
  // named.
  std::function<void(CueTest&)> reach;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class CueStates : public CueTest, public testing::WithParamInterface<StateCase> {};

TEST_P(CueStates, GiveNoCueOutsideAnswering) {
  Cues("lf");
  // A limit of one minute lets the time over case reach its state within the 600 ticks TicksUntil
  // allows.
  panel.edits[Edit::CzasReakcji] = "1";
  panel.checks[Check::CzasReakcji] = true;
  OpenAndWaitForTask();
  GetParam().reach(*this);
  const std::string gap = Gap();
  // Copies of the gap and the board, as all three ways of asking follow and none may change them.
  const TaskBoard before = model->Board();
  Take(model->AskCue());
  Take(model->KeyDown(TaskKey::kCue));
  Take(model->KeyDown(TaskKey::kCueTherapist));
  EXPECT_EQ(CuesGiven(), "");
  EXPECT_EQ(Gap(), gap);
  EXPECT_EQ(model->Board().tileShown, before.tileShown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CueStates,
    testing::Values(StateCase{"confirmed",
                              [](CueTest& t) {
                                t.PutIn(t.Tile(false));
                                t.Take(t.model->Confirm());
                              }},
                    StateCase{"judged",
                              [](CueTest& t) {
                                t.Answer(false);
                                ASSERT_GT(t.TicksUntil(kJudged), 0);
                              }},
                    StateCase{"correcting",
                              [](CueTest& t) {
                                t.Answer(false);
                                ASSERT_GT(t.TicksUntil(kCorrecting), 0);
                              }},
                    StateCase{"time over", [](CueTest& t) { ASSERT_GT(t.TicksUntil(kTimeOver), 0); }},
                    StateCase{"paused", [](CueTest& t) { t.Take(t.model->TogglePause()); }},
                    StateCase{"help", [](CueTest& t) { t.Take(t.model->ToggleHelp()); }},
                    StateCase{"demonstration",
                              [](CueTest& t) {
                                t.Take(t.model->StartDemonstration());
                                t.Take(t.model->DemoTick());
                              }}),
    [](const testing::TestParamInfo<StateCase>& info) {
      std::string n = info.param.name;
      // gtest allows no spaces in a test name.
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST_F(CueTest, AfterACorrectionTheCuesGoOnWhereTheyStood) {
  Cues("l");
  OpenAndWaitForTask();
  Take(model->AskCue());
  // The letter given before the wrong answer. It must still be there after the correction, so that
  // the next cue adds a second one.
  const std::string gap = Gap();
  Answer(false);
  ASSERT_GT(TicksUntil(kCorrecting), 0);
  ASSERT_GT(TicksUntil(kAnswering), 0);
  EXPECT_EQ(Gap(), gap);
  Take(model->AskCue());
  EXPECT_EQ(CuesGiven(), "ll");
}

TEST_F(CueTest, TheWaysToAskFollowTheInputSettings) {
  Cues("l");
  const struct {
    bool keyboard, mouse;
    const char* given;  // by H, the button, Ctrl+H
  } cases[] = {{true, false, "H,C"}, {false, true, "B,C"}, {true, true, "H,B,C"}};
  // Each round asks at most three times, and the names have four letters to give. A refusal
  // therefore comes from the settings, not from cues running out.
  for (const auto& c : cases) {
    panel.checks[Check::Klawiatura] = c.keyboard;
    panel.checks[Check::Mysz] = c.mouse;
    OpenAndWaitForTask();
    std::string given;
    auto count = [&](const char* way, const std::function<TaskChanges()>& ask) {
      // A request counts as met if the list of cues has grown, so its length is taken before
      // asking.
      const std::size_t n = model->CuesGiven().size();
      Take(ask());
      if (model->CuesGiven().size() > n) given += std::string(given.empty() ? "" : ",") + way;
    };
    count("H", [&] { return model->KeyDown(TaskKey::kCue); });
    count("B", [&] { return model->ClickCue(); });
    // Given in all three rounds, even with the keyboard off, where kCue is refused.
    count("C", [&] { return model->KeyDown(TaskKey::kCueTherapist); });
    EXPECT_EQ(given, c.given) << c.keyboard << c.mouse;
    EXPECT_EQ(model->Board().cueButton, c.mouse);
    Take(model->EndByUser());
  }
}

TEST_F(CueTest, TheDefaultsOfferNoCueAndNoButton) {
  OpenAndWaitForTask();
  Take(model->AskCue());
  Take(model->KeyDown(TaskKey::kCue));
  EXPECT_FALSE(model->Board().cueButton);
  EXPECT_TRUE(model->CuesGiven().empty());
  EXPECT_EQ(Gap().find_first_not_of('.'), std::string::npos);
}

TEST_F(CueTest, ACuedRightAnswerCountsAsTheSettingSays) {
  for (bool counted : {true, false}) {
    // Each round is checked for its own two records.
    records.clear();
    Cues("l");
    panel.cues.cuedCountsRight = counted;
    OpenAndWaitForTask();
    Take(model->AskCue());
    Answer(true);
    ASSERT_GT(TicksUntil(kAnswering), 0);
    // Without a cue a right answer is right either way.
    Answer(true);
    ASSERT_GT(TicksUntil(kAnswering), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].correct, counted);
    EXPECT_TRUE(records[1].correct);
    // The task file tells the answer as it was, with the cue and its second.
    const std::string file =
        test_support::ReadWholeFile(host.appData + "/Kestu/Teloruvan/Log/trv_Zirwantelos/" +
                                    trv::FormatShortDate(host.clock.now) + ".tasks.tsv");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = file.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(file.substr(at, end - at));
    ASSERT_GE(lines.size(), 3u);
    // Both rounds write to the same day's file, so the current round's tasks are the last two
    // lines.
    const std::string& cued = lines[lines.size() - 2];
    const std::string& plain = lines.back();
    // The help column (pomoc), the 21st of the 22.
    auto help = [](const std::string& line) {
      // Steps over twenty tabs to the start of the 21st column and reads up to the next tab.
      std::size_t at = 0;
      for (int i = 0; i < 20 && at != std::string::npos; ++i) at = line.find('\t', at) + 1;
      return line.substr(at, line.find('\t', at) - at);
    };
    // The file says dobrze in both rounds, even when the setting makes the record count the answer
    // as not correct.
    EXPECT_NE(cued.find("\tdobrze\t"), std::string::npos) << cued;
    // The cue's letter and the second it was given in; 0 because no tick came between the task and
    // the request.
    EXPECT_EQ(help(cued), "l:0") << cued;
    EXPECT_EQ(help(plain), "0") << "no cues: 0 " << plain;
    Take(model->EndByUser());
  }
}

TEST_F(CueTest, TheWordIsSpokenFromItsRecordingWhenItHasAUsableOne) {
  // Every item of level 1 with a recording, the second of them unusable in turn.
  const struct {
    const char* name;
    std::string second;
  } bad[] = {{"not a sound", "hello, this is no wave"},
             {"empty", ""},
             {"ten minutes", Wave(600)},
             {"cut header", Wave(1).substr(0, 30)}};
  for (const auto& c : bad) {
    // The log carries over from one kind of bad recording to the next, so only the growth is
    // checked.
    const int skippedBefore = Skipped("Lg1i2");
    Recordings({{"Lg1i1", Wave(0.5)}, {"Lg1i2", c.second}});
    Cues("hl");
    OpenAndWaitForTask();
    std::map<std::string, std::string> spoken;  // word: the cues given
    // Two tasks, so that both items of the level come up.
    for (int task = 0; task < 2; ++task) {
      std::string recording;
      for (int n = 0; n < 2; ++n) {
        Take(model->AskCue());
        // last is replaced at each request, so the file name is kept when the first request brings
        // it.
        if (!last.cueRecording.empty()) recording = last.cueRecording;
      }
      spoken[Task().Name()] = CuesGiven() + (recording.empty() ? "" : " " + recording);
      Answer(true);
      ASSERT_GT(TicksUntil(kAnswering), 0);
    }
    EXPECT_EQ(spoken["Lg1i1"], "hl glos\\Lg1i1.wav") << c.name;
    // With its recording unusable the word offers no h, and both requests give letters.
    EXPECT_EQ(spoken["Lg1i2"], "ll") << c.name;
    EXPECT_EQ(Skipped("Lg1i2") - skippedBefore, 1) << c.name;
    Take(model->EndByUser());
  }
}

TEST_F(CueTest, ARecordingClaimingTwoGigabytesIsNotRead) {
  // The archive's index claims 2 GB for the recording; the file holds a few bytes.
  Recordings({{"Lg1i1", Wave(0.5)}});
  const std::string path = host.exeDir + "/trv_Zirwantelos.dat";
  std::string archive = test_support::ReadWholeFile(path);
  const std::string name = "glos\\Lg1i1.wav";
  // The entry in the index is the first place the name occurs. The four bytes written over its
  // size are 0x7fffffff, lowest byte first, which is the 2147483647 that the log entry below
  // names.
  const std::size_t at = archive.find(name);
  ASSERT_NE(at, std::string::npos);
  // After the name: its zero byte, the data's offset, then its size.
  archive.replace(at + name.size() + 1 + 4, 4, std::string("\xff\xff\xff\x7f", 4));
  test_support::WriteFile(path, archive);
  Recordings({});
  // Recordings has just written a plain archive to this path, so the altered one has to go back
  // before the material is loaded again.
  test_support::WriteFile(path, archive);
  scenario = std::make_unique<CThisScenario>();
  ASSERT_TRUE(scenario->LoadMaterial());
  scenario->settingsPanel = &panel;
  model = std::make_unique<TaskModel>(*scenario);
  Cues("hl");
  OpenAndWaitForTask();
  bool spoke = false;
  for (int task = 0; task < 2; ++task) {
    Take(model->AskCue());
    // Collected over both tasks, as either of them may be the one with the recording.
    spoke = spoke || !last.cueRecording.empty();
    Answer(true);
    ASSERT_GT(TicksUntil(kAnswering), 0);
  }
  EXPECT_FALSE(spoke);
  int logged = 0;
  for (const std::string& e : host.LogEntries())
    logged += e.find("Lg1i1: nagranie za duże (2147483647 B)"_cp) != std::string::npos ? 1 : 0;
  EXPECT_EQ(logged, 1);
}

}  // namespace
