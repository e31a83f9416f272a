// The exercise window made directly, over a settings panel of plain values, for what the
// settings panel cannot give: a panel that fails in the middle of a session, a tempo the panel
// cannot hold, a level beyond the material. The window reads the same fixture archive next to
// this program and runs on this program's virtual clock.
#include <gtest/gtest.h>

#include "SessionDriver.h"
#include "controlbar/Tlinfo.h"
#include "platform/Cp1250.h"
#include "platform/Sound.h"
#include "scenario/ScenarioTestSupport.h"
#include "support/DotsPattern.h"
#include "ui/Application.h"
#include "ui/Cursor.h"
#include "ui/Exception.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/Timer.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"
#include "window/Mainform.h"
#include "window/UntCleverLabel.h"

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

TEST(DotsPattern, OneMoreDotThanLettersKeepingTheSpaces) {
  const struct {
    const char* word;
    const char* dots;
  } cases[] = {{"", "..."}, {"ul", "..."}, {"kot", "...."}, {"abcde fgh", "..... ...."}, {"ab cd", ".. ..."}};
  for (const auto& c : cases) EXPECT_EQ(trv::DotsPattern(c.word), c.dots) << c.word;
}

}  // namespace
}  // namespace session_test
