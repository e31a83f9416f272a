// The robot patient's own rules, driven with views made by hand: the ways out of a session that
// a working exercise window never forces (an answer that is never taken, a reaction time that
// never runs out), the dots it reads, and the message boxes that answer themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "host/RobotPatient.h"
#include "platform/Cp1250.h"
#include "support/DotsPattern.h"
#include "ui/VirtualKeys.h"

namespace {

// A task waiting for the patient: four tiles, the first highlighted, the slot empty.
trv::TaskView AnsweringView() {
  trv::TaskView v;
  v.taskArea = true;
  v.ready = true;
  v.tileShown = {true, true, true, true};
  v.tiles = {"kot", "pies", "koń"_cp, "mysz"};
  v.tileFrame = {trv::TaskView::kYellow, trv::TaskView::kNone, trv::TaskView::kNone, trv::TaskView::kNone};
  v.slot = "  ....  ";
  return v;
}

struct Robot {
  explicit Robot(const std::string& policy) {
    trv::RobotPatient::Hooks hooks;
    hooks.press = [this](unsigned short vk) { keys.push_back(vk); };
    hooks.level = [] { return 1; };
    hooks.progress = [this](const std::string& line) { progress.push_back(line); };
    hooks.note = [this](const std::string& line) { notes.push_back(line); };
    patient = std::make_unique<trv::RobotPatient>(policy, std::set<std::string>{"kot"}, hooks);
    patient->BeginSession();
  }
  std::vector<unsigned short> keys;
  std::vector<std::string> progress, notes;
  std::unique_ptr<trv::RobotPatient> patient;
};

TEST(RobotPatient, AnswersTheWindowIgnoresThreeTimesEndTheSession) {
  Robot robot("r");
  const trv::TaskView view = AnsweringView();  // a window that takes no key
  for (int beat = 0; beat < 500 && (robot.keys.empty() || robot.keys.back() != VK_ESCAPE); ++beat)
    robot.patient->Beat(view);
  EXPECT_EQ(std::count(robot.keys.begin(), robot.keys.end(), VK_RETURN), 3);
  ASSERT_FALSE(robot.keys.empty());
  EXPECT_EQ(robot.keys.back(), VK_ESCAPE);
  ASSERT_EQ(robot.notes.size(), 1u);
  EXPECT_NE(robot.notes[0].find("nie przyjmuje odpowiedzi"), std::string::npos);
  ASSERT_EQ(robot.progress.size(), 1u);
  EXPECT_EQ(robot.progress[0], "zadanie 1, poziom 1: kot nieprzyjęte, kot nieprzyjęte, kot nieprzyjęte, Esc");
}

// The window may leave a task waiting for its reaction time and, the training over, as long
// again: the robot waits that long and a minute more, and only then gives up.
TEST(RobotPatient, WaitForAReactionTimeThatNeverEndsGivesUpAfterTwiceTheLimit) {
  for (const int limit : {0, 1, 10}) {
    Robot robot("t");
    if (limit > 0) robot.patient->SetReactionLimit(limit);
    const int minutes = limit == 1 ? 3 : 21;  // without a limit given, the panel's longest, 10
    const trv::TaskView view = AnsweringView();
    int beats = 0;
    while (robot.keys.empty() && beats < 5000) {
      robot.patient->Beat(view);
      ++beats;
    }
    EXPECT_EQ(beats, minutes * 60 * 2 + 1) << limit;  // the beat that saw the task, then the wait
    EXPECT_EQ(robot.keys, std::vector<unsigned short>{VK_ESCAPE});
    ASSERT_EQ(robot.notes.size(), 1u);
    EXPECT_NE(robot.notes[0].find(std::to_string(minutes) + " minut"), std::string::npos) << robot.notes[0];
  }
}

TEST(RobotPatient, ReadsTheDotsOfTheSlot) {
  struct Case {
    std::string word, dots;
  };
  for (const Case& c : std::vector<Case>{{"ab", "..."},
                                         {"kot", "...."},
                                         {"osioł"_cp, "......"},
                                         {"żółty kot"_cp, "..... ...."}})  // a space in position 6
    EXPECT_EQ(trv::DotsPattern(c.word), c.dots) << c.word;
}

TEST(RobotPatient, ACueLetterPressesHThenTheNextLetterAnswersAmongTheTilesLeft) {
  // Two listed words on a task of two tiles: the letters the cue wrote into the slot tell which.
  trv::RobotPatient::Hooks hooks;
  hooks.press = [](unsigned short) {};
  hooks.level = [] { return 1; };
  hooks.note = [](const std::string&) {};
  trv::RobotPatient patient("lr", std::set<std::string>{"kuna", "kura"}, hooks);
  patient.BeginSession();
  trv::TaskView view = AnsweringView();
  view.tileShown = {true, true, false, false};
  view.tiles = {"kuna", "kura", "", ""};
  view.slot = "  .....  ";
  EXPECT_EQ(patient.Beat(view), "");   // reads the task
  EXPECT_EQ(patient.Beat(view), "H");  // asks for the cue
  view.slot = "  kur..  ";
  EXPECT_EQ(patient.Beat(view), "");  // reads the task again
  EXPECT_EQ(patient.Beat(view), "Down");
  view.tileFrame = {trv::TaskView::kNone, trv::TaskView::kYellow, trv::TaskView::kNone, trv::TaskView::kNone};
  EXPECT_EQ(patient.Beat(view), "Insert");
  // The word in the slot leaves one tile of the two: the robot confirms, it takes nothing back.
  view.tileShown = {true, false, false, false};
  view.tileFrame = {trv::TaskView::kNone, trv::TaskView::kNone, trv::TaskView::kNone, trv::TaskView::kNone};
  view.slotFrame = trv::TaskView::kYellow;
  view.slot = "  kura  ";
  std::string pressed;
  for (int beat = 0; beat < 6 && pressed.empty(); ++beat) pressed = patient.Beat(view);
  EXPECT_EQ(pressed, "Enter");
}

TEST(HostApplication, SelfAnsweringBoxGivesItsFirstButtonAndTellsStandardError) {
  trv::HostApplication app;
  app.SetSelfAnswering(true);
  testing::internal::CaptureStderr();
  const int answer = app.ShowMessageBox({"Błąd\nwczytania."_cp, "Ombrelina", mtError, mbCancel});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, mrCancel);
  EXPECT_EQ(err, "trv-host: okno komunikatu \"Ombrelina\": Błąd | wczytania.\n");

  app.BeginCapture();
  testing::internal::CaptureStderr();
  TMsgDlgButtons yesNo(mbYes);
  yesNo << mbNo;
  EXPECT_EQ(app.ShowMessageBox({"Czy?", "", mtConfirmation, yesNo}), mrYes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // captured, not told
  EXPECT_EQ(app.EndCapture(), std::vector<std::string>{"Czy?"});
}

}  // namespace
