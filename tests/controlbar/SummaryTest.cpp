#include <QDir>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>

#include "controlbar/Infopanel.h"
#include "platform/Cp1250.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"

namespace {

class SummaryTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1024, 768);
    panel = new InfoPanel(form.get());
    panel->SetParent(form.get());
    // Hidden here so that a test can tell that ShowSummary itself makes the panel visible.
    panel->Hide();
  }
  void TearDown() override {
    // The form owns the panel, so panel dangles from here on; both go while the base fixture is
    // still up.
    form.reset();
    UiTest::TearDown();
  }
  // Builds a record in which the three answer counts vary and the rest is fixed, so the other
  // expected texts can be written as constants. The level, correction and presentation values all
  // differ, so a label fed from the wrong one of these fields shows up.
  static TRN_RESULTS Record(int correct, int incorrect, int timeExp) {
    TRN_RESULTS r{};
    r.DateTime = trv::EncodeDate(2024, 3, 4) + trv::EncodeTime(10, 15, 30, 0);
    r.WorkTime = trv::EncodeTime(0, 12, 5, 0);
    r.LevelStart = 2;
    r.LevelStop = 3;
    r.Correct = correct;
    r.Incorrect = incorrect;
    r.TimeExp = timeExp;
    r.Corrections = 4;
    r.Presentations = 9;
    return r;
  }

  std::unique_ptr<TForm> form;
  InfoPanel* panel = nullptr;
};

TEST_F(SummaryTest, ABuiltPanelSitsLowInTheMiddleAndWaitsWithData) {
  // Across, (1024 - 457) / 2 = 283.5 is cut to 283. The 99.84 kept free below is 13 percent of
  // 768, and 438.16 is cut to 438.
  EXPECT_EQ(panel->BoundsRect(), Bounds(283, 438, 457, 230));  // 768 - 230 - 99.84
  EXPECT_EQ(panel->Caption(), "");
  EXPECT_EQ(panel->LevelBox()->BoundsRect(), Bounds(24, 88, 185, 57));
  EXPECT_EQ(panel->AnswersBox()->BoundsRect(), Bounds(232, 88, 205, 105));
  EXPECT_EQ(panel->AnswersBox()->Caption(), "Odpowiedzi");
  EXPECT_EQ(panel->CorrectShare()->Parent(), panel->AnswersBox());
  // Left counts from the parent, here the answers box at 232, so the label starts at 358 on the
  // panel.
  EXPECT_EQ(panel->CorrectShare()->Left(), 126);
  EXPECT_EQ(panel->LevelNow()->Parent(), panel->LevelBox());
  EXPECT_EQ(panel->TimeLeft()->Left(), 328);
  for (TLabel* value : {panel->PauseMoment(), panel->CorrectShare(), panel->Presentations()}) {
    EXPECT_EQ(value->Caption(), "Data");
    EXPECT_TRUE(value->Font().Style().Contains(fsBold));
    EXPECT_EQ(value->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(value->Font().Height(), -11);
  }
}

TEST_F(SummaryTest, SharesAreWholePercentsWithTwoZeroDecimals) {
  struct Case {
    int correct, incorrect, timeExp;
    const char *correctShare, *wrongShare, *delayedShare;
  } cases[] = {
      {0, 0, 0, "0,00", "0,00", "0,00"},     // no answers: nothing divides by zero
      {1, 2, 0, "33,00", "66,00", "0,00"},   // 99 in all, not 100
      {2, 2, 1, "40,00", "40,00", "20,00"},  // a timed-out task counts as wrong and delayed
      {5, 0, 0, "100,00", "0,00", "0,00"},
  };
  // The divisor is the sum of the three counts and the percentage is cut, not rounded: for 1, 2, 0
  // it is 100 / 3 = 33 and 200 / 3 = 66; for 2, 2, 1 the divisor is 5. One panel serves all cases,
  // so each call also has to replace the texts of the call before.
  for (const Case& c : cases) {
    panel->ShowSummary(Record(c.correct, c.incorrect, c.timeExp), trv::EncodeTime(0, 30, 0, 0));
    EXPECT_EQ(panel->CorrectShare()->Caption(), c.correctShare);
    EXPECT_EQ(panel->WrongShare()->Caption(), c.wrongShare);
    EXPECT_EQ(panel->DelayedShare()->Caption(), c.delayedShare);
    EXPECT_EQ(panel->CorrectCount()->Caption(), std::to_string(c.correct));
    EXPECT_EQ(panel->WrongCount()->Caption(), std::to_string(c.incorrect));
    EXPECT_EQ(panel->DelayedCount()->Caption(), std::to_string(c.timeExp));
  }
}

TEST_F(SummaryTest, ShowsTheTimesLevelsAndCountsOfTheRecord) {
  panel->ShowSummary(Record(1, 2, 0), trv::EncodeTime(0, 30, 0, 0));
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->PauseMoment()->Caption(), "2024-03-04 10:15:30");
  EXPECT_EQ(panel->WorkTime()->Caption(), "0:12:05");
  // The limit less the working time: 0:30:00 - 0:12:05 = 0:17:55. Hours have no leading zero,
  // minutes and seconds do.
  EXPECT_EQ(panel->TimeLeft()->Caption(), "0:17:55");
  EXPECT_EQ(panel->LevelStart()->Caption(), "2");
  EXPECT_EQ(panel->LevelNow()->Caption(), "3");
  EXPECT_EQ(panel->Corrections()->Caption(), "4");
  EXPECT_EQ(panel->Presentations()->Caption(), "9");
  // Value labels size themselves to what they show.
  EXPECT_GT(panel->PauseMoment()->Width(), 28);
}

TEST_F(SummaryTest, ASecondSummaryLeavesNothingOfTheFirst) {
  panel->ShowSummary(Record(7, 3, 1), trv::EncodeTime(1, 0, 0, 0));
  // Value-initialised, so the levels and counts are zero. The labels must then say 0 rather than
  // keep the 7, 3 and 1 of the first record, and the zero divisor must again give 0,00.
  TRN_RESULTS second{};
  second.DateTime = trv::EncodeDate(2025, 12, 31) + trv::EncodeTime(23, 59, 59, 0);
  second.WorkTime = trv::EncodeTime(0, 0, 1, 0);
  panel->ShowSummary(second, trv::EncodeTime(0, 5, 0, 0));
  EXPECT_EQ(panel->PauseMoment()->Caption(), "2025-12-31 23:59:59");
  EXPECT_EQ(panel->WorkTime()->Caption(), "0:00:01");
  EXPECT_EQ(panel->TimeLeft()->Caption(), "0:04:59");
  for (TLabel* zero : {panel->LevelStart(), panel->LevelNow(), panel->CorrectCount(), panel->WrongCount(),
                       panel->DelayedCount(), panel->Corrections(), panel->Presentations()})
    EXPECT_EQ(zero->Caption(), "0");
  EXPECT_EQ(panel->CorrectShare()->Caption(), "0,00");
}

TEST_F(SummaryTest, AWorkingTimeBeyondTheLimitLeavesNoTime) {
  TRN_RESULTS r = Record(1, 0, 0);
  r.WorkTime = trv::EncodeTime(0, 31, 10, 0);
  panel->ShowSummary(r, trv::EncodeTime(0, 30, 0, 0));
  EXPECT_EQ(panel->TimeLeft()->Caption(), "0:00:00");  // not the 0:01:10 of the span's magnitude
}

// Each group box draws its frame as the original platform does, the top line at half the
// caption's height, so the rows placed at the top of 16 and below lie inside the frame and no
// line of the frame runs through them.
TEST_F(SummaryTest, TheRowsOfEachGroupLieInsideItsFrame) {
  form->Show();
  panel->ShowSummary(Record(2, 2, 1), trv::EncodeTime(0, 30, 0, 0));
  const QImage shot = trv::Grab(panel);
  const QColor shadow(160, 160, 160), light(255, 255, 255);
  for (TGroupBox* box : {panel->LevelBox(), panel->AnswersBox()}) {
    SCOPED_TRACE(box->Caption());
    // The image has the panel's corner as its origin, so x0 and y0 move positions within the box
    // to image positions.
    const int x0 = box->Left(), y0 = box->Top(), w = box->Width(), h = box->Height();
    const int top = box->FrameTop();
    // 13 / 2 is cut to 6. The dark line lies at 6 and the light one at 7, so the inside begins at
    // top + 2.
    EXPECT_EQ(top, 6) << "half of a 13-pixel line";
    // The engraved lines: dark, with a light one right of and below it; left of the caption and
    // along the other three sides.
    EXPECT_EQ(shot.pixelColor(x0 + 4, y0 + top), shadow);
    EXPECT_EQ(shot.pixelColor(x0 + 4, y0 + top + 1), light);
    // Measured from the right edge to stay clear of the caption, which interrupts the top line
    // near the left.
    EXPECT_EQ(shot.pixelColor(x0 + w - 10, y0 + top), shadow);
    EXPECT_EQ(shot.pixelColor(x0 + w / 2, y0 + h - 2), shadow);
    EXPECT_EQ(shot.pixelColor(x0 + w / 2, y0 + h - 1), light);
    EXPECT_EQ(shot.pixelColor(x0, y0 + h / 2), shadow);
    EXPECT_EQ(shot.pixelColor(x0 + 1, y0 + h / 2), light);
    EXPECT_EQ(shot.pixelColor(x0 + w - 2, y0 + h / 2), shadow);
    // Inside the frame, nothing but the rows: no frame line crosses a row.
    for (int i = 0; i < box->ControlCount(); ++i) {
      TControl* row = box->Controls(i);
      SCOPED_TRACE(row->Caption());
      // Row positions are relative to the box, so they are compared without x0 and y0. The margin
      // of 2 on each side is the thickness of the engraved line pair.
      EXPECT_GE(row->Top(), top + 2);
      EXPECT_LE(row->Top() + row->Height(), h - 2);
      EXPECT_GE(row->Left(), 2);
      EXPECT_LE(row->Left() + row->Width(), w - 2);
    }
    // Scans a strip 6 pixels wide just inside the left line, where a horizontal line crossing the
    // box would show. For the level box y runs from 96 to 142. The assertion ends the test at the
    // first wrong pixel instead of reporting hundreds.
    for (int y = y0 + top + 2; y < y0 + h - 2; ++y)
      for (int x = x0 + 2; x < x0 + 8; ++x)
        ASSERT_EQ(shot.pixelColor(x, y), QColor(240, 240, 240)) << x << "," << y;
  }
}

// On a larger screen the panel, its rows and its type grow together, by the smaller of the two
// ratios to 1024 x 768; up to that size they stay as built for it. At every size each row lies
// inside its parent (a group's rows below the group's caption) and no two rows of a parent
// overlap, once the values are filled.
TEST_F(SummaryTest, GrowsWithALargerScreenAndKeepsItsRowsApart) {
  struct Case {
    int w, h;
    TRect bounds;
    int fontHeight;
  } cases[] = {
      {640, 480, Bounds(91, 187, 457, 230), 11},  // smaller: as at 1024 x 768
      {1024, 768, Bounds(283, 438, 457, 230), 11},
      {1920, 1080, Bounds(639, 616, 642, 323), 15},   // 1080 / 768
      {1080, 1920, Bounds(299, 1428, 481, 242), 11},  // portrait: 1080 / 1024
      {2560, 1440, Bounds(852, 821, 856, 431), 20},
  };
  const int savedW = Screen->Width(), savedH = Screen->Height();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Screen->SetSize(c.w, c.h);
    form->SetBounds(0, 0, c.w, c.h);
    auto* p = new InfoPanel(form.get());
    p->SetParent(form.get());
    p->ShowSummary(Record(123, 45, 6), trv::EncodeTime(0, 30, 0, 0));
    EXPECT_EQ(p->BoundsRect(), c.bounds);
    EXPECT_EQ(-p->Font().Height(), c.fontHeight);
    EXPECT_EQ(-p->CorrectShare()->Font().Height(), c.fontHeight);
    for (TWinControl* parent : {static_cast<TWinControl*>(p), static_cast<TWinControl*>(p->LevelBox()),
                                static_cast<TWinControl*>(p->AnswersBox())}) {
      const int top = parent == p ? 0 : static_cast<TGroupBox*>(parent)->FrameTop() * 2;
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* a = parent->Controls(i);
        if (dynamic_cast<TGroupBox*>(a)) continue;
        SCOPED_TRACE(a->Caption());
        EXPECT_GE(a->Top(), top);
        EXPECT_LE(a->Left() + a->Width(), parent->Width());
        EXPECT_LE(a->Top() + a->Height(), parent->Height());
        for (int j = i + 1; j < parent->ControlCount(); ++j) {
          TControl* b = parent->Controls(j);
          if (dynamic_cast<TGroupBox*>(b)) continue;
          const TRect r = a->BoundsRect(), q = b->BoundsRect();
          EXPECT_FALSE(r.Left < q.Right && q.Left < r.Right && r.Top < q.Bottom && q.Top < r.Bottom)
              << b->Caption();
        }
      }
    }
    delete p;
  }
  Screen->SetSize(savedW, savedH);
}

// Saves the summary of a pause for looking at.
TEST_F(SummaryTest, ScreenshotOfASummary) {
  form->Show();
  panel->ShowSummary(Record(2, 2, 1), trv::EncodeTime(0, 30, 0, 0));
  const QImage shot = trv::Grab(panel);
  const char* dir = std::getenv("TRV_BUILD_DIR");
  // Must stop the test here: dir goes into a QString below, and without the variable there is no
  // folder to save to.
  ASSERT_NE(dir, nullptr);
  QDir().mkpath(QString(dir) + "/screenshots");
  EXPECT_TRUE(shot.save(QString(dir) + "/screenshots/summary.png"));
  EXPECT_EQ(shot.size(), QSize(457, 230));
  EXPECT_EQ(shot.pixelColor(200, 30), QColor(240, 240, 240));  // the panel's face
}

}  // namespace
