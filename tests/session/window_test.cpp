// The exercise window made directly, over a settings panel of plain values, for what the
// settings panel cannot give: a panel that fails in the middle of a session, a tempo the panel
// cannot hold, a level beyond the material. The window reads the same fixture archive next to
// this program and runs on this program's virtual clock.
#include <QtGui/qtestsupport_gui.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "SessionDriver.h"
#include "archive/RESDATFILE.h"
#include "controlbar/Cclockmsz.h"
#include "controlbar/ControlButton.h"
#include "controlbar/Tlinfo.h"
#include "controlbar/UntControlPanel.h"
#include "platform/Cp1250.h"
#include "platform/Sound.h"
#include "scenario/ScenarioTestSupport.h"
#include "support/DotsPattern.h"
#include "support/Text.h"
#include "ui/Application.h"
#include "ui/Cursor.h"
#include "ui/Exception.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/Timer.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"
#include "window/AnswerMark.h"
#include "window/HelpPicture.h"
#include "window/HelpScreen.h"
#include "window/Mainform.h"
#include "window/Tmyimage.h"
#include "window/UntCleverLabel.h"
#include "window/WordDrag.h"

namespace session_test {
namespace {

using scenario_test::FakeSettings;
using Check = trv::CSettingsLink::Check;

// A panel whose write-back fails once armed, as a host's broken panel would.
class FailingSettings : public FakeSettings {
 public:
  void SetLevelPosition(int position) override {
    if (armed) throw Exception("Panel nie odpowiada.");
    FakeSettings::SetLevelPosition(position);
  }
  bool armed = false;
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ReceivedResults().clear();
    Application->ClearRecordedMessages();
    settings_.checks[Check::InformacjaWzrokowa] = true;
    window_ = new TZirwantelosMainForm(Application);
    ASSERT_FALSE(window_->MaterialUnusable());
    window_->SetSettingsLink(&settings_);
    window_->SetResultsCallback(&CollectResults);
    start_ = Application->VirtualTime()->ElapsedMs();
  }
  void TearDown() override { delete window_; }

  std::int64_t Ms() const { return Application->VirtualTime()->ElapsedMs() - start_; }
  // Esc twice: the session ends at once.
  void EndNow() {
    window_->EndByUser();
    window_->EndByUser();
  }

  // Runs a session; hook acts while it is idle (true: it did something). Gives up after an hour
  // of virtual time.
  void Run(const std::function<bool()>& hook) {
    Application->SetIdleHook([&] {
      if (Ms() > 3600 * 1000) {
        ADD_FAILURE() << "the session did not end";
        window_->Close();
        return true;
      }
      return hook();
    });
    window_->ShowModal();
    Application->SetIdleHook(nullptr);
  }

  FailingSettings settings_;
  TZirwantelosMainForm* window_ = nullptr;
  std::int64_t start_ = 0;
};

TEST_F(WindowTest, AnErrorInATimerEndsTheSessionAndTheHostStillGetsTheFigures) {
  // The first task is answered right; drawing the second writes the level back, which fails.
  bool answered = false;
  Run([&] {
    if (answered || window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot ||
        !window_->answerSlot->Visible())
      return false;
    answered = true;
    settings_.armed = true;
    const std::string right = window_->Scenario().Task().Name();
    for (int k = 1; k <= 4 && window_->Scenario().Task().Selected() != 0; ++k) {
      if (window_->wordTiles[k - 1]->Caption() == right) {
        while (window_->Scenario().Task().Selected() != k) window_->HighlightNext();
        window_->InsertWord();
      }
    }
    window_->Confirm();
    return true;
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(window_->SessionError(), "Panel nie odpowiada.");
  EXPECT_FALSE(window_->Visible());
  EXPECT_FALSE(window_->TimerSec->Enabled());
  EXPECT_TRUE(Application->RecordedMessages().empty()) << "no error box over the window";
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 1);
  EXPECT_EQ(ReceivedResults()[0].record.Correct, 1);
  const std::vector<std::string> log = Driver::LogEntries();
  EXPECT_NE(std::find(log.begin(), log.end(), "Błąd w trakcie treningu: Panel nie odpowiada."_cp), log.end());
  EXPECT_EQ(window_->answerSlot, nullptr) << "the session's controls are gone";

  // The window can run the next session.
  settings_.armed = false;
  ReceivedResults().clear();
  Run([&] {
    if (window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot->Visible()) return false;
    window_->EndByUser();
    window_->EndByUser();
    return true;
  });
  EXPECT_EQ(window_->SessionError(), "");
  EXPECT_EQ(ReceivedResults().size(), 1u);
}

TEST_F(WindowTest, ATempoOutsideOneToThreeCountsAsNormal) {
  settings_.comboIndex[trv::CSettingsLink::Combo::Szybkosc] = -1;  // an unreadable combo box: tempo 0
  std::int64_t shown = -1;
  Run([&] {
    if (shown < 0 && window_->answerSlot && window_->answerSlot->Visible()) {
      shown = Ms();
      window_->EndByUser();
      window_->EndByUser();
      return true;
    }
    return false;
  });
  EXPECT_EQ(window_->Tempo(), 2);
  EXPECT_EQ(window_->Scenario().Settings().m_iTempo, 2);
  EXPECT_EQ(shown, 3000) << "the instruction stays 5 / 2 + 1 s";
  EXPECT_EQ(settings_.comboIndex[trv::CSettingsLink::Combo::Szybkosc], 1) << "written back as normal";
}

TCursor cursorAtCallback = crDefault;

TEST_F(WindowTest, ATouchScreenSessionHidesThePointerAndGivesItBack) {
  settings_.checks[Check::Ekran] = true;
  Screen->SetCursor(crDefault);
  // A host that shows its results from the callback has its pointer again.
  cursorAtCallback = crHourGlass;
  window_->SetResultsCallback([](TRN_RESULTS&) { cursorAtCallback = Screen->Cursor(); });
  TCursor during = crDefault;
  Run([&] {
    if (!window_->answerSlot || !window_->answerSlot->Visible()) return false;
    during = Screen->Cursor();
    window_->EndByUser();
    window_->EndByUser();
    return true;
  });
  EXPECT_EQ(during, crNone);
  EXPECT_EQ(cursorAtCallback, crDefault);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(WindowTest, ADemonstrationThatFindsNoTaskEndsTheTraining) {
  bool started = false;
  Run([&] {
    if (started || window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot ||
        !window_->answerSlot->Visible())
      return false;
    started = true;
    window_->Scenario().Settings().m_iPoziom = 99;  // beyond every level and set
    unsigned short key = VK_F11;
    window_->FormKeyDown(key, TShiftState() << ssCtrl);
    return true;
  });
  EXPECT_TRUE(started);
  EXPECT_EQ(window_->infoLabel->Caption(), "KONIEC TRENINGU");
  EXPECT_LT(Ms(), 3000 + 500 + 5000) << "closed after the ending's wait";
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 0);
}

TEST_F(WindowTest, TheInstructionIsSpokenOnlyWithAuditoryFeedback) {
  for (bool auditory : {true, false}) {
    settings_.checks[Check::InformacjaSluchowa] = auditory;
    trv::sound::Stop();
    bool playing = !auditory;
    std::string shown;
    Run([&] {
      if (window_->State() != TZirwantelosMainForm::kRestart) return false;
      playing = trv::sound::IsPlaying();
      shown = window_->infoLabel->Caption();
      window_->EndByUser();
      window_->EndByUser();
      return true;
    });
    EXPECT_EQ(playing, auditory);
    EXPECT_EQ(shown, "Proszę wybrać właściwą nazwę."_cp) << "the text shows either way";
  }
}

TEST_F(WindowTest, LeavingTheDemonstrationStartsTheAnsweringTime) {
  bool started = false, left = false;
  trv::TDateTime drawnAt = 0;
  Run([&] {
    CThisCwiczenie& task = window_->Scenario().Task();
    if (!started) {
      if (window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot->Visible())
        return false;
      started = true;
      unsigned short key = VK_F11;
      window_->FormKeyDown(key, TShiftState() << ssCtrl);
      return true;
    }
    if (!left) {
      // Once the demonstration has put a word in: the task was drawn at least two steps ago.
      if (window_->State() != TZirwantelosMainForm::kDemonstration || task.Selected() != 0) return false;
      left = true;
      drawnAt = task.startTime;
      unsigned short key = VK_SPACE;
      window_->FormKeyDown(key, {});
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering);
      EXPECT_NEAR(task.startTime, trv::Now() - task.excludedTime, trv::kOneMillisecond);
      EXPECT_LT(drawnAt, task.startTime - 500 * trv::kOneMillisecond);
      window_->EndByUser();
      window_->EndByUser();
      return true;
    }
    return false;
  });
  EXPECT_TRUE(left);
}

// The window sizes its words to its boxes: on a 1920 x 1080 screen the tiles' and the slot's
// words grow with the boxes' height from the 28 points of a 768-line screen.
TEST_F(WindowTest, TheWordsGrowWithTheBoxesOnALargeScreen) {
  struct Case {
    int w, h, size;
  } cases[] = {{1024, 768, 28}, {1920, 1080, 39}};
  for (const Case& c : cases) {
    Screen->SetSize(c.w, c.h);
    int tile = 0, slot = 0;
    Run([&] {
      if (window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot->Visible())
        return false;
      tile = window_->wordTiles[0]->Font().Size();
      slot = window_->answerSlot->Font().Size();
      window_->EndByUser();
      window_->EndByUser();
      return true;
    });
    EXPECT_EQ(tile, c.size) << c.w;
    EXPECT_EQ(slot, c.size) << c.w;
  }
  Screen->SetSize(1024, 768);
}

// ---- The patient and the therapist at the screen, with real Qt events ----

// The point in the middle of a box, in the task area's coordinates.
TPoint Middle(const TControl* c) { return {c->Left() + c->Width() / 2, c->Top() + c->Height() / 2}; }

bool Answering(TZirwantelosMainForm* w) {
  return w->State() == TZirwantelosMainForm::kAnswering && w->answerSlot && w->answerSlot->Visible();
}

// The tile holding the right word (1 to 4), or 0.
int RightTile(TZirwantelosMainForm* w) {
  for (int k = 1; k <= 4; ++k)
    if (w->wordTiles[k - 1]->Visible() && w->wordTiles[k - 1]->Caption() == w->Scenario().Task().Name())
      return k;
  return 0;
}

// A whole task by dragging: a wrong word onto the slot, dragged out again, the right one in, and
// GOTOWE; with the mouse, and with a finger where the touch screen is on.
TEST_F(WindowTest, AWholeTaskAnsweredByDragAndDrop) {
  struct Case {
    const char* what;
    Check device;
    bool touch;
  } cases[] = {{"mouse", Check::Mysz, false}, {"touch screen", Check::Ekran, true}};
  for (const Case& c : cases) {
    settings_.checks[Check::Mysz] = false;
    settings_.checks[Check::Ekran] = true;
    settings_.checks[c.device] = true;
    ReceivedResults().clear();
    bool done = false, ghostSeen = false;
    Run([&] {
      if (done || !Answering(window_)) return false;
      done = true;
      TPanel* area = window_->PCenter;
      const int right = RightTile(window_);
      const int wrong = right % 4 + 1;
      EXPECT_TRUE(window_->hintLabel->Visible()) << c.what << ": the first task's hint";
      trv::DragFromTo(area, Middle(window_->wordTiles[wrong - 1]), Middle(window_->answerSlot), c.touch,
                      [&] { ghostSeen = window_->wordDrag->Ghost()->Visible(); });
      EXPECT_TRUE(ghostSeen) << c.what << ": the word follows the pointer";
      EXPECT_FALSE(window_->wordDrag->Ghost()->Visible());
      EXPECT_FALSE(window_->wordTiles[wrong - 1]->Visible()) << c.what;
      EXPECT_EQ(window_->answerSlot->Linked(), window_->wordTiles[wrong - 1]) << c.what;
      EXPECT_EQ(window_->hintLabel->Caption(), "Zatwierdź (GOTOWE albo Enter)"_cp)
          << c.what << ": the hint's next step";
      // Out of the slot, onto the picture: back to its tile.
      trv::DragFromTo(area, Middle(window_->answerSlot), Middle(window_->picture), c.touch);
      EXPECT_EQ(window_->answerSlot->Linked(), nullptr) << c.what;
      EXPECT_TRUE(window_->wordTiles[wrong - 1]->Visible()) << c.what;
      // A drag that ends off the slot puts nothing in.
      trv::DragFromTo(area, Middle(window_->wordTiles[right - 1]), Middle(window_->picture), c.touch);
      EXPECT_EQ(window_->answerSlot->Linked(), nullptr) << c.what;
      trv::DragFromTo(area, Middle(window_->wordTiles[right - 1]), Middle(window_->answerSlot), c.touch);
      EXPECT_EQ(window_->answerSlot->Caption(), window_->Scenario().Task().expectedText) << c.what;
      window_->Confirm();
      return true;
    });
    EXPECT_TRUE(done);
    ASSERT_FALSE(ReceivedResults().empty()) << c.what;
  }
}

// What the window system shows is what painting the whole window afresh shows, at every moment
// of a session: Qt repaints only what changed, and a control that covers, outlines or uncovers
// wrongly leaves stale pixels behind. The patient answers wrong, corrects, answers right and lets
// a task run out, over the blank between tasks, the feedback and the level's change.
TEST_F(WindowTest, TheScreenAlwaysShowsWhatAFreshPaintingShows) {
  int looks = 0, stale = 0, tasks = 0;
  trv::TDateTime task = -1;
  std::int64_t seenAt = 0;
  bool wrongDone = false;
  Run([&] {
    QWidget* shown = window_->Widget()->window();
    const QImage onScreen =
        shown->screen()->grabWindow(shown->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = trv::Grab(window_).convertToFormat(QImage::Format_RGB32);
    ++looks;
    if (onScreen != fresh && ++stale <= 3) {
      ADD_FAILURE() << "stale pixels at " << Ms() << " ms";
      onScreen.save(QString::fromStdString(::testing::TempDir() + "stale-" + std::to_string(stale) + ".png"));
    }
    if (!Answering(window_)) return false;
    if (window_->Scenario().Task().startTime != task) {
      task = window_->Scenario().Task().startTime;
      seenAt = Ms();
      wrongDone = false;
      ++tasks;
    }
    // Of every four tasks: one answered right, one wrong first and then corrected, one right,
    // one left to run out; a word goes in a second after the task shows, GOTOWE a second later.
    if (tasks % 4 == 0 || Ms() - seenAt < 1000) return false;
    if (!window_->answerSlot->Linked()) {
      const int right = RightTile(window_);
      const int wanted = tasks % 4 == 2 && !wrongDone ? right % 4 + 1 : right;
      for (int step = 0; step < 5 && !window_->Model().Board().tileFrameShown[wanted - 1]; ++step)
        window_->HighlightNext();
      window_->InsertWord();
      seenAt = Ms();
      wrongDone = wrongDone || wanted != right;
      return true;
    }
    if (Ms() - seenAt < 1000) return false;
    window_->Confirm();
    return true;
  });
  EXPECT_GT(looks, 100);
  EXPECT_EQ(stale, 0);
  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_GE(r.Total, 4);
  EXPECT_GT(r.Corrections, 0);
  EXPECT_GT(r.TimeExp, 0);
}

TEST_F(WindowTest, WithoutTheDeviceInTheSettingsNothingIsDragged) {
  bool done = false;
  Run([&] {
    if (done || !Answering(window_)) return false;
    done = true;
    const int right = RightTile(window_);
    bool ghostSeen = false;
    trv::DragFromTo(window_->PCenter, Middle(window_->wordTiles[right - 1]), Middle(window_->answerSlot),
                    true, [&] { ghostSeen = window_->wordDrag->Ghost()->Visible(); });
    EXPECT_FALSE(ghostSeen);
    EXPECT_EQ(window_->answerSlot->Linked(), nullptr) << "neither mouse nor touch screen allowed";
    const std::string hint = trv::Cp1250ToUtf8(window_->hintLabel->Caption());
    EXPECT_NE(hint.find("strzałki"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("przeciągnij"), std::string::npos) << "the hint names no dragging: " << hint;
    EndNow();
    return true;
  });
  EXPECT_TRUE(done);
}

// F1 shows the help over the task and holds the reaction clock, while the training time goes on;
// F1 (or Esc) gives the task back where it stood.
TEST_F(WindowTest, F1ShowsTheHelpWithTheClocksStopped) {
  int phase = 0;
  std::int64_t openedAt = 0;
  trv::TDateTime startTime = 0, pauseBefore = 0;
  std::string workedBefore;
  Run([&] {
    if (phase == 0) {
      if (!Answering(window_)) return false;
      phase = 1;
      startTime = window_->Scenario().Task().startTime;
      pauseBefore = window_->Scenario().pauseTotal;
      trv::PressKey(window_, VK_F1);
      EXPECT_TRUE(window_->helpScreen->Visible());
      EXPECT_FALSE(window_->PCenter->Visible());
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kPaused);
      openedAt = Ms();
      return true;
    }
    if (phase == 1) {
      if (Ms() < openedAt + 30000) return false;  // half a minute under the help
      phase = 2;
      EXPECT_TRUE(window_->helpScreen->Visible());
      EXPECT_EQ(window_->Scenario().pauseTotal, pauseBefore) << "the help's time is working time";
      EXPECT_NEAR(window_->Scenario().Task().excludedTime, 30 * trv::kOneSecond, trv::kOneMillisecond);
      trv::PressKey(window_, VK_F1);
      EXPECT_FALSE(window_->helpScreen->Visible());
      EXPECT_TRUE(window_->PCenter->Visible());
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering);
      EXPECT_EQ(window_->Scenario().Task().startTime, startTime);
      trv::PressKey(window_, VK_F1);
      EXPECT_TRUE(window_->helpScreen->Visible());
      trv::PressKey(window_, VK_ESCAPE);
      EXPECT_FALSE(window_->helpScreen->Visible()) << "Esc closes the help";
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering) << "and leaves the training on";
      EndNow();
      return true;
    }
    return false;
  });
  EXPECT_EQ(phase, 2);
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Pauses, 0) << "the help is no pause";
}

// The therapist's keys without a keypad: Ctrl+T opens the tempo dialog, whose choice moves with
// the arrow keys and Enter takes; Ctrl+P pauses and resumes.
TEST_F(WindowTest, CtrlTAndTheArrowsChangeTheTempoCtrlPPauses) {
  bool done = false;
  int seenInDialog = 0;
  Run([&] {
    if (done) return false;
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (!f->Visible() || f->Caption() != "Przyspieszenie") continue;
      ++seenInDialog;
      trv::PressKey(f, VK_DOWN);
      trv::PressKey(f, VK_RETURN);
      return true;
    }
    if (!Answering(window_)) return false;
    if (seenInDialog == 0) {
      trv::PressKey(window_, 'T', TShiftState() << ssCtrl);  // returns once the dialog has closed
      EXPECT_EQ(seenInDialog, 1);
      EXPECT_EQ(window_->Tempo(), 3) << "normalne, Down: szybkie";
      trv::PressKey(window_, 'P', TShiftState() << ssCtrl);
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kPaused);
      EXPECT_EQ(window_->infoLabel->Caption(), "PAUZA");
      trv::PressKey(window_, 'P', TShiftState() << ssCtrl);
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering);
      trv::PressKey(window_, 'P');
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering) << "P alone is no pause";
      done = true;
      EndNow();
      return true;
    }
    return false;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(window_->Scenario().Settings().m_iTempo, 3);
  EXPECT_EQ(settings_.comboIndex[trv::CSettingsLink::Combo::Szybkosc], 2)
      << "the panel holds szybkie, though the session ended before another task was drawn";
}

// Settings that ask for a level or category the material lacks end the training at once, with a
// Polish error box saying why; the log entry stays. (The fixture has 3 levels and 2 sets.)
TEST_F(WindowTest, MaterialLackingWhatTheSettingsAskForIsSaidInABox) {
  using Combo = trv::CSettingsLink::Combo;
  struct Case {
    const char* label;
    bool levels;
    int position;  // the level (from 1) or the category index
    const char* box;
    const char* log;
  } cases[] = {
      {"a level beyond the levels and sets", true, 6,
       "Materiał ćwiczenia nie ma poziomu 6 (poziomów jest 3, zestawów 2). Proszę wybrać w ustawieniach "
       "niższy "
       "poziom albo uzupełnić materiał.",
       "Brak materiału do losowania: brak poziomu 6. Koniec treningu."},
      {"a category without its set", false, 2,
       "Materiał ćwiczenia nie ma zestawu dla kategorii nr 3 (zestawów jest 2). Proszę wybrać w ustawieniach "
       "inną kategorię albo uzupełnić materiał.",
       "Brak materiału do losowania: brak grupy 3 listy zestawów. Koniec treningu."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Application->ClearRecordedMessages();
    settings_.checks[Check::Poziom] = c.levels;
    settings_.checks[Check::Zestawy] = !c.levels;
    settings_.levelPosition = c.levels ? c.position : 1;
    settings_.comboIndex[Combo::Kategoria] = c.levels ? 0 : c.position;
    Run([] { return false; });
    EXPECT_EQ(window_->infoLabel->Caption(), "KONIEC TRENINGU");
    ASSERT_EQ(Application->RecordedMessages().size(), 1u);
    const TMessageRecord& box = Application->RecordedMessages()[0];
    EXPECT_EQ(box.text, trv::Utf8ToCp1250(c.box));
    EXPECT_EQ(box.type, mtError);
    const std::vector<std::string> log = Driver::LogEntries();
    EXPECT_NE(std::find(log.begin(), log.end(), trv::Utf8ToCp1250(c.log)), log.end());
  }
  // Material that is there: no box.
  Application->ClearRecordedMessages();
  settings_.comboIndex[Combo::Kategoria] = 1;
  Run([this] {
    if (window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot->Visible()) return false;
    window_->EndByUser();
    return true;
  });
  EXPECT_TRUE(Application->RecordedMessages().empty());
}

// What the patient sees and hears, read from the window's controls and from the names the
// archive was asked to play.
class PatientTest : public WindowTest {
 protected:
  // While a task awaits its answer: puts a right (or a wrong) word into the slot with the
  // window's own moves and confirms. False when no task awaits an answer.
  bool AnswerNow(bool right) {
    if (window_->State() != TZirwantelosMainForm::kAnswering || !window_->answerSlot ||
        !window_->answerSlot->Visible())
      return false;
    CThisCwiczenie& task = window_->Scenario().Task();
    int k = 0;
    for (int i = 1; i <= 4 && k == 0; ++i)
      if (window_->wordTiles[i - 1]->Visible() &&
          (window_->wordTiles[i - 1]->Caption() == task.Name()) == right)
        k = i;
    if (k == 0) return false;
    for (int i = 0; i < 5 && task.Selected() != k; ++i) window_->HighlightNext();
    window_->InsertWord();
    window_->Confirm();
    return true;
  }
  void End() {
    window_->EndByUser();
    window_->EndByUser();
  }
  // The level message shown while answering every task right (or wrong) from level position:
  // the first message line seen in the level-message state.
  std::string LevelMessage(int position, bool right) {
    settings_.checks[Check::InformacjaZmianyPoziomu] = true;
    settings_.edits[trv::CSettingsLink::Edit::LiczbaPoprawek] = "0";
    settings_.levelPosition = position;
    std::string shown;
    Run([&] {
      if (window_->State() == TZirwantelosMainForm::kLevelMessage) {
        shown = window_->infoLabel->Caption();
        End();
        return true;
      }
      return AnswerNow(right);
    });
    return shown;
  }
};

TEST_F(PatientTest, TheLevelMessageSaysWhereTheNextTasksGo) {
  EXPECT_EQ(LevelMessage(1, true), "Następne zadania będą trudniejsze."_cp);
  EXPECT_EQ(LevelMessage(2, false), "Następne zadania będą łatwiejsze."_cp);
}

TEST_F(PatientTest, EachOutcomeHasItsSound) {
  settings_.checks[Check::InformacjaSluchowa] = true;
  settings_.edits[trv::CSettingsLink::Edit::CzasReakcji] = "1";
  settings_.edits[trv::CSettingsLink::Edit::LiczbaPoprawek] = "1";
  settings_.levelPosition = 2;  // one right of two moves down a level, not out of the training
  RESDATFILE::ClearPlayRequests();
  // The first task right; the second wrong twice (a correction, then the right answer shown);
  // the third left to time out (the right answer shown again).
  std::vector<bool> attempts = {true, false, false};
  const std::vector<std::string> heard = {"Proszę wybrać właściwą nazwę.wav"_cp,
                                          "_ping_dobrze.wav",
                                          "_ping_zle.wav",
                                          "proszę poprawić.wav"_cp,
                                          "_ping_zle.wav",
                                          "prawidłowe wykonanie.wav"_cp,
                                          "minął czas.wav"_cp,
                                          "prawidłowe wykonanie.wav"_cp};
  Run([&] {
    if (RESDATFILE::PlayRequests().size() >= heard.size()) {
      End();
      return true;
    }
    if (attempts.empty() || !AnswerNow(attempts.front())) return false;
    attempts.erase(attempts.begin());
    return true;
  });
  EXPECT_EQ(RESDATFILE::PlayRequests(), heard);
}

// WCAG's contrast of two colours, from their relative luminance.
double Contrast(QRgb a, QRgb b) {
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ControlPanel* BarOf(TZirwantelosMainForm* w) {
  for (int i = 0; i < w->ControlCount(); ++i)
    if (std::string(w->Controls(i)->ClassName()) == "ControlPanel")
      return static_cast<ControlPanel*>(w->Controls(i));
  return nullptr;
}

// The darkest pixel within the control's bounds.
QRgb Darkest(const QImage& image, const TControl* c) {
  QRgb darkest = qRgb(255, 255, 255);
  for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
    for (int x = c->Left(); x < c->Left() + c->Width(); ++x)
      if (qGray(image.pixel(x, y)) < qGray(darkest)) darkest = image.pixel(x, y);
  return darkest;
}

// The contrasts of a frame's edges at half its height, on the pixels: its outer edge against the
// area outside, its inner edge against the box inside, and the edge against the frame's band.
std::array<double, 3> FrameContrasts(const QImage& image, const TControl* frame, const TControl* box) {
  const int y = frame->Top() + frame->Height() / 2;
  const QRgb outside = image.pixel(frame->Left() - 2, y);
  const QRgb outerEdge = image.pixel(frame->Left(), y);
  const QRgb band = image.pixel(frame->Left() + 3, y);
  const QRgb innerEdge = image.pixel(frame->Left() + 6, y);
  const QRgb inside = image.pixel(box->Left() + box->Width() / 2, box->Top() + 4);
  return {Contrast(outerEdge, outside), Contrast(innerEdge, inside), Contrast(outerEdge, band)};
}

// A patient with a mouse only, by real clicks: the first click on the empty slot puts nothing in
// and says what to do first; a click on the picture says the step; the "?" opens the help and a
// click on it closes it; a word clicked and then the slot go in, GOTOWE judges and a cross or a
// tick shows beside the slot. Every frame and mark stands out at 3:1 from what lies around it.
TEST_F(WindowTest, AMousePatientIsAnsweredAtEveryClickAndSeesTheOutcome) {
  settings_.checks[Check::Mysz] = true;
  settings_.checks[Check::Klawiatura] = false;
  int phase = 0;
  std::vector<double> contrasts;
  auto frameContrasts = [&](const QImage& image, const TControl* frame, const TControl* box) {
    for (double c : FrameContrasts(image, frame, box)) contrasts.push_back(c);
  };
  Run([&] {
    if (phase == 0) {
      if (!Answering(window_)) return false;
      phase = 1;
      const QImage before = trv::Grab(window_->PCenter).convertToFormat(QImage::Format_RGB32);
      frameContrasts(before, static_cast<TControl*>(window_->FindComponent("tileFrame1")),
                     window_->wordTiles[0]);
      trv::ClickControl(window_->answerSlot);
      EXPECT_EQ(window_->answerSlot->Linked(), nullptr) << "no word chosen, none goes in";
      EXPECT_TRUE(window_->hintLabel->Visible());
      EXPECT_EQ(window_->hintLabel->Caption(), "Najpierw wskaż słowo"_cp);
      trv::ClickControl(window_->picture);
      EXPECT_EQ(window_->hintLabel->Caption(), "Wskaż słowo (kliknij je)"_cp);
      ControlButton* gotowe = BarOf(window_)->PGotowe();
      trv::ClickControl(gotowe);
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering) << "GOTOWE with no word judges nothing";
      // The help for a mouse: the button, then a click anywhere on it.
      EXPECT_TRUE(window_->helpButton->Visible());
      EXPECT_GE(window_->helpButton->Width(), 48);
      EXPECT_GE(window_->helpButton->Height(), 48);
      trv::ClickControl(window_->helpButton);
      EXPECT_TRUE(window_->helpScreen->Visible());
      trv::ClickControl(window_->helpScreen);
      EXPECT_FALSE(window_->helpScreen->Visible());
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering);
      const int wrong = RightTile(window_) % 4 + 1;
      trv::ClickControl(window_->wordTiles[wrong - 1]);
      trv::ClickControl(window_->answerSlot);
      EXPECT_EQ(window_->answerSlot->Linked(), window_->wordTiles[wrong - 1]);
      trv::ClickControl(gotowe);
      return true;
    }
    if (phase == 1 || phase == 3) {
      if (window_->State() != TZirwantelosMainForm::kJudged) return false;
      const bool right = phase == 3;
      ++phase;
      const QImage image = trv::Grab(window_->PCenter).convertToFormat(QImage::Format_RGB32);
      EXPECT_TRUE(window_->answerMark->Visible());
      EXPECT_EQ(window_->answerMark->MarkKind(), right ? TAnswerMark::kTick : TAnswerMark::kCross);
      const TControl* mark = window_->answerMark;
      const QRgb area = image.pixel(mark->Left() - 2, mark->Top() + mark->Height() / 2);
      const QRgb ink = Darkest(image, mark);
      const TColor inkWanted = right ? TAnswerMark::kTickColour : TAnswerMark::kCrossColour;
      EXPECT_LE(std::abs(qRed(ink) - inkWanted.r) + std::abs(qGreen(ink) - inkWanted.g) +
                    std::abs(qBlue(ink) - inkWanted.b),
                3);
      contrasts.push_back(Contrast(Darkest(image, mark), area));
      frameContrasts(image, static_cast<TControl*>(window_->FindComponent("slotFrame")), window_->answerSlot);
      EXPECT_FALSE(window_->hintLabel->Visible());
      return false;
    }
    if (phase == 2) {
      if (!Answering(window_) || window_->answerMark->Visible()) return false;
      // The correction: the word is back on its tile, highlighted; the right one goes in.
      phase = 3;
      trv::ClickControl(window_->wordTiles[RightTile(window_) - 1]);
      trv::ClickControl(window_->answerSlot);
      trv::ClickControl(BarOf(window_)->PGotowe());
      return true;
    }
    if (phase == 4 && window_->State() != TZirwantelosMainForm::kJudged) {
      EXPECT_FALSE(window_->answerMark->Visible()) << "the mark goes with the judgement";
      phase = 5;
      EndNow();
      return true;
    }
    return false;
  });
  EXPECT_EQ(phase, 5);
  std::string figures;
  for (double c : contrasts) {
    EXPECT_GE(c, 3.0);
    figures += std::to_string(c).substr(0, 5) + " ";
  }
  RecordProperty("contrasts", figures);
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 0) << "ended by Esc before the next task";
}

// A finger's tap on the control's middle, as a touch screen gives it: a touch point pressed and
// released through Qt's window-system input, which makes of the unhandled touch the mouse events
// that reach the window's own handlers.
void Tap(TControl* control) {
  static QPointingDevice* const finger = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
  TWinControl* parent = control->Parent();
  ASSERT_NE(parent, nullptr);
  QWidget* base = parent->Widget();
  const TPoint o = parent->ClientOrigin();
  const QPoint inBase(control->Left() + control->Width() / 2 + o.X,
                      control->Top() + control->Height() / 2 + o.Y);
  QWidget* top = base->window();
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPointF global = base->mapToGlobal(QPointF(inBase));
  const QPointF inWindow = top->mapFromGlobal(global);
  for (QEventPoint::State state : {QEventPoint::State::Pressed, QEventPoint::State::Released}) {
    const QEventPoint point(1, state, inWindow, global);
    qt_handleTouchEventv2(window, finger, {point});
    QCoreApplication::processEvents();
  }
}

// A patient on a touch screen only, by taps, at a small, the usual and a large screen: the first
// tap on the empty slot puts nothing in and says what to do first; the "?" opens the help and a
// tap on it closes it; a word tapped and then the slot go in; GOTOWE judges and a cross, then
// after the correction a tick, shows beside the slot. Every frame and mark stands out at 3:1 from
// what lies around it; the figures are kept as the test's property.
class TouchWindowTest : public WindowTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TouchWindowTest, ATouchPatientIsAnsweredAtEveryTapAndSeesTheOutcome) {
  const auto [w, h] = GetParam();
  Screen->SetSize(w, h);
  settings_.checks[Check::Ekran] = true;
  settings_.checks[Check::Mysz] = false;
  settings_.checks[Check::Klawiatura] = false;
  int phase = 0;
  std::vector<double> contrasts;
  auto measure = [&](const std::string& frame, const TControl* box) {
    const QImage image = trv::Grab(window_->PCenter).convertToFormat(QImage::Format_RGB32);
    for (double c : FrameContrasts(image, static_cast<TControl*>(window_->FindComponent(frame)), box))
      contrasts.push_back(c);
    return image;
  };
  auto markContrast = [&](const QImage& image) {
    const TControl* mark = window_->answerMark;
    contrasts.push_back(
        Contrast(Darkest(image, mark), image.pixel(mark->Left() - 2, mark->Top() + mark->Height() / 2)));
  };
  Run([&] {
    if (phase == 0) {
      if (!Answering(window_)) return false;
      phase = 1;
      measure("tileFrame1", window_->wordTiles[0]);
      Tap(window_->answerSlot);
      EXPECT_EQ(window_->answerSlot->Linked(), nullptr) << "no word chosen, none goes in";
      EXPECT_TRUE(window_->hintLabel->Visible());
      EXPECT_EQ(window_->hintLabel->Caption(), "Najpierw wskaż słowo"_cp);
      EXPECT_TRUE(window_->helpButton->Visible());
      Tap(window_->helpButton);
      EXPECT_TRUE(window_->helpScreen->Visible()) << "the ? opens the help for a finger";
      Tap(window_->helpScreen->Pictures[1]);
      EXPECT_FALSE(window_->helpScreen->Visible()) << "a tap on the help, a drawing too, closes it";
      EXPECT_EQ(window_->State(), TZirwantelosMainForm::kAnswering);
      const int wrong = RightTile(window_) % 4 + 1;
      Tap(window_->wordTiles[wrong - 1]);
      Tap(window_->answerSlot);
      EXPECT_EQ(window_->answerSlot->Linked(), window_->wordTiles[wrong - 1]);
      Tap(BarOf(window_)->PGotowe());
      return true;
    }
    if (phase == 1 || phase == 3) {
      if (window_->State() != TZirwantelosMainForm::kJudged) return false;
      const bool right = phase == 3;
      ++phase;
      EXPECT_TRUE(window_->answerMark->Visible());
      EXPECT_EQ(window_->answerMark->MarkKind(), right ? TAnswerMark::kTick : TAnswerMark::kCross);
      markContrast(measure("slotFrame", window_->answerSlot));
      return false;
    }
    if (phase == 2) {
      if (!Answering(window_) || window_->answerMark->Visible()) return false;
      phase = 3;
      Tap(window_->wordTiles[RightTile(window_) - 1]);
      Tap(window_->answerSlot);
      Tap(BarOf(window_)->PGotowe());
      return true;
    }
    if (phase == 4 && window_->State() != TZirwantelosMainForm::kJudged) {
      phase = 5;
      EndNow();
      return true;
    }
    return false;
  });
  Screen->SetSize(1024, 768);
  EXPECT_EQ(phase, 5);
  ASSERT_EQ(contrasts.size(), 3u + 4u + 4u);
  std::string figures;
  for (double c : contrasts) {
    EXPECT_GE(c, 3.0);
    figures += std::to_string(c).substr(0, 5) + " ";
  }
  RecordProperty("contrasts", figures);
  std::printf("%d x %d contrasts (highlight; wrong frame, cross; right frame, tick): %s\n", w, h,
              figures.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchWindowTest,
                         testing::Values(std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The training time runs out while the task waits: the bar says so beside the answer buttons, in
// place of the clock, and with no confirmation the session ends at the task's own deadline (the
// task showed a few seconds into the session, so its two minutes end a minute after the training).
// Cues in the window: three words spread over the tiles' column, the button "Podpowiedź" below
// it, H and the button giving the cues, F1 telling how to ask; at the defaults no button.
TEST_F(WindowTest, TheCueButtonAndHGiveTheCuesOverThreeWords) {
  settings_.checks[Check::Mysz] = true;
  settings_.cues.cues = "lf";
  settings_.cues.words = 3;
  bool done = false;
  Run([&] {
    if (!Answering(window_)) return false;
    done = true;
    ControlButton* cue = window_->cueButton;
    EXPECT_TRUE(cue->Visible());
    EXPECT_EQ(cue->Caption(), "Podpowiedź"_cp);
    int shown = 0;
    for (const TCleverLabel* tile : window_->wordTiles) {
      if (!tile->Visible()) continue;
      ++shown;
      EXPECT_LT(tile->Top() + tile->Height(), cue->Top()) << "the button stands below the words";
    }
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(window_->wordTiles[3]->Visible());
    // The first and the last of the three stand where the first and the fourth of four would.
    const int u = window_->Height() / 12;
    EXPECT_NEAR(window_->wordTiles[2]->Top() - window_->wordTiles[0]->Top(), static_cast<int>(3 * 1.45 * u),
                2);
    EXPECT_LE(cue->Top() + cue->Height(), BarOf(window_)->Top());
    const std::string name = window_->Scenario().Task().Name();
    trv::ClickControl(cue);
    EXPECT_EQ(trv::TrimSpaces(window_->answerSlot->Caption()).substr(0, 1), name.substr(0, 1))
        << "its first letter";
    trv::PressKey(window_, 'H');
    shown = 0;
    for (const TCleverLabel* tile : window_->wordTiles) shown += tile->Visible() ? 1 : 0;
    EXPECT_EQ(shown, 2) << "one word fewer";
    trv::PressKey(window_, VK_F1);
    EXPECT_NE(window_->helpScreen->Body->Caption().find("Podpowiedź"_cp), std::string::npos);
    trv::PressKey(window_, VK_F1);
    EndNow();
    return true;
  });
  EXPECT_TRUE(done);
}

TEST_F(WindowTest, TheDefaultsShowNoCueButtonAndHDoesNothing) {
  settings_.checks[Check::Mysz] = true;
  bool done = false;
  Run([&] {
    if (!Answering(window_)) return false;
    done = true;
    EXPECT_FALSE(window_->cueButton->Visible());
    const std::string slot = window_->answerSlot->Caption();
    trv::PressKey(window_, 'H');
    EXPECT_EQ(window_->answerSlot->Caption(), slot);
    for (const TCleverLabel* tile : window_->wordTiles) EXPECT_TRUE(tile->Visible());
    EndNow();
    return true;
  });
  EXPECT_TRUE(done);
}

TEST_F(WindowTest, TheTrainingTimeOverShowsOnTheBarAndEndsTheSession) {
  settings_.edits[trv::CSettingsLink::Edit::CzasTreningu] = "1";
  settings_.edits[trv::CSettingsLink::Edit::CzasReakcji] = "2";
  bool seen = false;
  std::int64_t noticeAt = -1;
  Run([&] {
    if (seen || Ms() < 61000 || !Answering(window_)) return false;
    ControlPanel* bar = nullptr;
    for (int i = 0; i < window_->ControlCount(); ++i)
      if (std::string(window_->Controls(i)->ClassName()) == "ControlPanel")
        bar = static_cast<ControlPanel*>(window_->Controls(i));
    if (!bar || !bar->NoticeLabel()) return false;
    seen = true;
    noticeAt = Ms();
    EXPECT_TRUE(bar->NoticeLabel()->Visible());
    const std::string notice = bar->NoticeLabel()->Caption();
    EXPECT_NE(notice.find("MINĄŁ CZAS"_cp), std::string::npos) << notice;
    EXPECT_NE(notice.find("TRENINGU"), std::string::npos) << notice;
    EXPECT_FALSE(bar->Clock() && bar->Clock()->Visible()) << "the clock is hidden, not frozen";
    EXPECT_TRUE(bar->PGotowe()->Visible()) << "the patient can still confirm";
    return false;
  });
  EXPECT_TRUE(seen);
  EXPECT_LE(noticeAt, 62000);
  EXPECT_GT(Ms(), 120000) << "the task waited its reaction time";
  EXPECT_LT(Ms(), 120000 + 10000) << "then the session ended";
  EXPECT_EQ(window_->infoLabel->Caption(), "MINĄŁ CZAS TRENINGU"_cp);
  ASSERT_EQ(ReceivedResults().size(), 1u);
}

TEST(DotsPattern, OneMoreDotThanLettersKeepingTheSpaces) {
  const struct {
    const char* word;
    const char* dots;
  } cases[] = {{"", "..."}, {"ul", "..."}, {"kot", "...."}, {"abcde fgh", "..... ...."}, {"ab cd", ".. ..."}};
  for (const auto& c : cases) EXPECT_EQ(trv::DotsPattern(c.word), c.dots) << c.word;
}

}  // namespace
}  // namespace session_test
