/*
 * Builds a control bar for an exercise window at various sizes and checks what comes out: bounds,
 * fonts, colours, captions, visibility and click handling. A test starts from an empty bar with
 * MakeBar and calls Build itself, or takes a finished bar from WindowBar, and then drives it
 * through its public calls. Settings that shape the layout, such as the info mode or the window
 * height, are made before Build. Feedback is the main state change: ShowFeedback hides the bar's
 * children behind one label, and RestoreControls takes that label away and brings the children
 * back, depending on the marks kept in their Tag. Expected numbers are written out or measured
 * again on a separate TCanvas.
 */
#include <QImage>
#include <memory>

#include "BarTestUtil.h"
#include "archive/RESDATFILE.h"
#include "controlbar/Cclockmsz.h"
#include "controlbar/ControlButton.h"
#include "controlbar/UntControlPanel.h"
#include "platform/Cp1250.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Simulate.h"

namespace {

// The order is that of InfoLabel(i). Indices 0 to 11 are pairs, an even caption followed by its
// odd value, so row r (1 to 6) has its caption at 2r - 2 and its value at 2r - 1. Index 12 stands
// alone as the big number.
const char* const kInfoNames[] = {
    "LabelNazwa",    "LabelModuleName",  "LabelCzasMiniony", "LabelTimeExpired", "LabelCzasPozostaly",
    "LabelTimeLeft", "LabelPoziomTrudn", "LabelLevel",       "LabelPoprawne",    "LabelCorrect",
    "LabelBledne",   "LabelFailed",      "LabelLevelNumber"};

// The helpers look at the bar's direct children alone. The thirteen info labels are children of
// the info panel, so they change neither count.
class ControlPanelTest : public bar_test::BarWindowTest {
 protected:
  int VisibleChildren() const {
    int n = 0;
    for (int i = 0; i < bar->ControlCount(); ++i) n += bar->Controls(i)->Visible() ? 1 : 0;
    return n;
  }
  int Labels() const {
    int n = 0;
    // The class name is wrapped in std::string so that the text is compared and not a pointer; the
    // result adds 0 or 1. Since the info labels sit one level deeper, the feedback label is what
    // these tests find here.
    for (int i = 0; i < bar->ControlCount(); ++i) n += std::string(bar->Controls(i)->ClassName()) == "TLabel";
    return n;
  }
};

// The sizes the 1024 x 96 bar of the exercise window comes out with, in Arial (Liberation Sans)
// measured on whole-pixel advances without kerning.
TEST_F(ControlPanelTest, FiguresOfTheWindowBar) {
  WindowBar(2, true);
  // Bold captions within 128 x 40: "GOTOWE." is 131 wide at 20 points and stops the growth.
  EXPECT_EQ(bar->PGotowe()->Font().Size(), 20);
  // TAK and NIE end one point above GOTOWE because the growth loop measures them first in its last
  // pass, before "GOTOWE." ends it.
  EXPECT_EQ(bar->PTak()->Font().Size(), 21);
  EXPECT_EQ(bar->PNie()->Font().Size(), 21);
  // Feedback in bold 37 points, fitted to "PROSZĘ POPRAWIĆ" within 593 x 55.
  struct Case {
    FeedbackKind kind;
    TRect bounds;
  };
  // Each rectangle is the label's own size centred by whole-number division. For fkDobrze, left is
  // (1024 - 206) / 2 = 409 and top is (96 - 54) / 2 = 21; for fkZle, (1024 - 93) / 2 = 465.5 is
  // cut to 465. The last caption, 663 wide, goes past the 593 of the fit because the size is not
  // fitted to it.
  for (Case c : {Case{fkDobrze, Bounds(409, 21, 206, 54)}, Case{fkZle, Bounds(465, 21, 93, 54)},
                 Case{fkPoprawic, Bounds(269, 21, 485, 54)}, Case{fkPrawidlowe, Bounds(180, 21, 663, 54)}}) {
    bar->ShowFeedback(c.kind);
    EXPECT_EQ(bar->FeedbackLabel()->Font().Size(), 37);
    EXPECT_EQ(bar->FeedbackLabel()->BoundsRect(), c.bounds) << c.kind;
  }
  // Rows in 8 points, 12 apart from 3; the big number in 32 points, centred in the panel.
  EXPECT_EQ(bar->InfoLabel(6)->BoundsRect(), Bounds(8, 39, 87, 12));
  // Labels 6 and 7 are the fourth row: 3 + 3 * 12 = 39. The value label ends at 136 + 32 = 168,
  // two short of the 170-wide panel.
  EXPECT_EQ(bar->InfoLabel(7)->BoundsRect(), Bounds(136, 39, 32, 12));
  EXPECT_EQ(bar->InfoLabel(12)->BoundsRect(), Bounds(4, 16, 162, 48));
}

// Checks the state before any Build: the mode and colours are already set, but no child exists
// yet. A button made alone, without an owner, has its own defaults, which Build is free to
// replace.
TEST_F(ControlPanelTest, NewBar) {
  MakeBar();
  EXPECT_EQ(bar->Archive().status, 0);
  EXPECT_EQ(bar->ControlCount(), 0);
  EXPECT_EQ(bar->InfoMode(), 1);
  EXPECT_TRUE(bar->InfoOn());
  EXPECT_FLOAT_EQ(bar->Margin(), 0.06f);
  EXPECT_EQ(bar->Color(), TColor(133, 170, 211));
  EXPECT_EQ(bar->BevelInner(), bvRaised);
  EXPECT_EQ(bar->BevelOuter(), bvSpace);
  EXPECT_FALSE(bar->FeedbackBold());
  EXPECT_FALSE(bar->CaptionsBold());
  ControlButton button(nullptr);
  EXPECT_EQ(button.Width(), 100);
  EXPECT_EQ(button.Height(), 20);
  EXPECT_EQ(button.Color(), clBtnFace);
  EXPECT_EQ(button.borderWidth, 1);
  EXPECT_EQ(button.borderColor, clBlack);
}

// The answer buttons must land on the same pixels in both passes, so neither the clock nor the
// change of right share from 40 to 30 percent may move them.
TEST_F(ControlPanelTest, Layout10WithAndWithoutTheClock) {
  for (bool clock : {true, false}) {
    SCOPED_TRACE(clock ? "clock" : "no clock");
    MakeBar();
    // After the layout number come the speaker flag, the clock flag and the right share in
    // percent; the last flag makes the button captions bold.
    bar->Build(10, false, clock, clock ? 40 : 30, true, true);
    EXPECT_EQ(bar->RightShare(), clock ? 40 : 30);
    if (clock) {
      ASSERT_NE(bar->Clock(), nullptr);
      // The right part is trunc(1024 * 0.40) = 409 wide, with a margin of 0.06 * 409 = 24.54. The
      // clock ends at trunc(1024 - 24.54) = 999, so a side of 88 puts its left edge at 911.
      EXPECT_EQ(bar->Clock()->BoundsRect(), Bounds(911, 5, 88, 88));
      EXPECT_EQ(bar->Clock()->Parent(), bar);
      EXPECT_EQ(bar->Clock()->Step(), 60);
    } else {
      EXPECT_EQ(bar->Clock(), nullptr);
    }
    EXPECT_EQ(bar->Speaker(), nullptr);
    ASSERT_NE(bar->PGotowe(), nullptr);
    // PGotowe spans the height of both other buttons: they take 40 + 6 + 40 = 86 from top 6, and
    // the gap between the columns is 595 - (439 + 146) = 10.
    EXPECT_EQ(bar->PGotowe()->BoundsRect(), Bounds(439, 6, 146, 86));
    EXPECT_EQ(bar->PTak()->BoundsRect(), Bounds(595, 6, 128, 40));
    EXPECT_EQ(bar->PNie()->BoundsRect(), Bounds(595, 52, 128, 40));
    EXPECT_EQ(bar->PGotowe()->Name(), "PGotowe");
    EXPECT_EQ(bar->PTak()->Caption(), "TAK");
    EXPECT_EQ(bar->PNie()->Caption(), "NIE");
    EXPECT_EQ(bar->PGotowe()->Caption(), "GOTOWE");
    // The information panel, the three buttons and the clock are the bar's children.
    EXPECT_EQ(bar->ControlCount(), clock ? 5 : 4);
  }
}

TEST_F(ControlPanelTest, SpeakerSitsLeftOfTheClock) {
  std::vector<trv::ArchiveItem> items = bar_test::ClockItems();
  // The speaker's picture is added to the clock's items and the archive is written before the bar
  // is made. The odd colour (1, 2, 3) lets the pixel check below prove that the picture came from
  // this entry.
  items.push_back({"std\\_głośnik.bmp"_cp, test_support::SolidBmp(4, 4, qRgb(1, 2, 3))});
  ASSERT_TRUE(trv::WriteArchiveFile(dir / "trv_Zirwantelos.dat", items));
  MakeBar();
  bar->Build(10, true, true, 40, true, true);
  // n = 3: side = min(88, (999 - 615 - 49.08) / 3) = 111.64 -> 88; the speaker ends where the
  // clock's margin begins: trunc(999 - 12.27 - 88) = 898.
  ASSERT_NE(bar->Speaker(), nullptr);
  EXPECT_EQ(bar->Clock()->BoundsRect(), Bounds(911, 5, 88, 88));
  EXPECT_EQ(bar->Speaker()->BoundsRect(), Bounds(810, 5, 88, 88));
  EXPECT_TRUE(bar->Speaker()->Stretch());
  EXPECT_EQ(bar->Speaker()->Picture().Image().pixel(0, 0), qRgb(1, 2, 3));
  int clicks = 0;
  // For the speaker the call returns nullptr even though the handler is attached, as the click
  // below shows. The result therefore can't be used to tell whether a handler was set; the answer
  // buttons return themselves instead.
  EXPECT_EQ(bar->SetOnClick(beSpeaker, [&](TObject*) { ++clicks; }), nullptr);
  bar->Speaker()->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlPanelTest, RightShareAtLeastTen) {
  MakeBar();
  // A share of 3 is raised to 10, so the right part is trunc(1024 * 0.10) = 102 wide and starts at
  // 922, with a margin of 0.06 * 102 = 6.12.
  bar->Build(10, false, true, 3, false, false);
  EXPECT_EQ(bar->RightShare(), 10);
  // a = 102: xRight = trunc(1024 - 6.12) = 1017, side = min(88, (1017 - 922 - 12.24) / 2) = 41.
  EXPECT_EQ(bar->Clock()->BoundsRect(), Bounds(976, 5, 41, 41));
}

TEST_F(ControlPanelTest, InfoPanelWidth) {
  struct Case {
    int width, panelWidth;
  };
  // The widths fit a divisor that grows with the bar, with the remainder dropped: 800 / 5 = 160,
  // 1024 / 6 = 170, 1025 / 7 = 146, 1280 / 7 = 182, 1281 / 8 = 160, 1600 / 8 = 200. The pairs 1024
  // and 1025, 1280 and 1281 pin both steps, where one more pixel of bar makes the panel narrower.
  for (Case c : {Case{800, 160}, Case{1024, 170}, Case{1025, 146}, Case{1280, 182}, Case{1281, 160},
                 Case{1600, 200}}) {
    MakeBar(c.width);
    bar->Build(10, false, true, 40, true, true);
    ASSERT_NE(bar->PanelInfo(), nullptr);
    // The panel keeps 8 pixels free above and below, so its height is 96 - 2 * 8 = 80.
    EXPECT_EQ(bar->PanelInfo()->BoundsRect(), Bounds(8, 8, c.panelWidth, 80)) << c.width;
    EXPECT_EQ(bar->PanelInfo()->Name(), "PanelInfo");
    EXPECT_EQ(bar->PanelInfo()->Color(), TColor(131, 168, 209));
    EXPECT_EQ(bar->PanelInfo()->BevelInner(), bvLowered);
    EXPECT_EQ(bar->PanelInfo()->BevelOuter(), bvNone);
    // Value labels reach to two pixels short of the panel's right edge.
    EXPECT_EQ(bar->InfoLabel(1)->Left() + bar->InfoLabel(1)->Width(), c.panelWidth - 2);
    EXPECT_EQ(bar->InfoLabel(12)->BoundsRect().Right, c.panelWidth - 4);
  }
}

TEST_F(ControlPanelTest, InfoModes) {
  struct Case {
    int mode, stored;
    bool panel, rows, number;
  };
  // Mode 0 makes no panel at all. Modes 1 and 2 create the same thirteen labels and differ only in
  // which are visible: the big number alone, or the twelve row labels without it. A mode of -1 is
  // stored as 1.
  const Case cases[] = {{0, 0, false, false, false},
                        {1, 1, true, false, true},
                        {2, 2, true, true, false},
                        {-1, 1, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    MakeBar();
    // The mode is set before Build because Build decides from it whether the panel is created.
    EXPECT_EQ(bar->SetInfoMode(c.mode), c.stored);
    bar->Build(10, false, true, 40, true, true);
    EXPECT_EQ(bar->InfoOn(), c.panel);
    EXPECT_EQ(bar->PanelInfo() != nullptr, c.panel);
    EXPECT_EQ(bar->FindComponent("PanelInfo") != nullptr, c.panel);
    for (int i = 0; i < 13; ++i) {
      TLabel* label = bar->InfoLabel(i);
      // ASSERT stops the test here, since the checks that follow would go through a null label.
      ASSERT_EQ(label != nullptr, c.panel) << i;
      if (!label) continue;
      EXPECT_EQ(label->Name(), kInfoNames[i]);
      EXPECT_EQ(label->Parent(), bar->PanelInfo());
      EXPECT_EQ(label->Visible(), i == 12 ? c.number : c.rows) << kInfoNames[i];
    }
    // Text reaches its label even when the mode hides it, so in mode 2 the big number still gets
    // its "3". In mode 0 there are no labels and both calls must simply do nothing.
    bar->SetInfoText(7, "3");
    bar->SetInfoText(2, "0:01:05");
    if (c.panel) {
      EXPECT_EQ(bar->InfoLabel(12)->Caption(), "3");
      EXPECT_EQ(bar->InfoLabel(3)->Caption(), "0:01:05");
    }
  }
  // The temporary label that sized the rows is gone.
  EXPECT_EQ(bar->FindComponent("LabelTestCzcionki"), nullptr);
}

TEST_F(ControlPanelTest, InfoTextRows) {
  MakeBar();
  bar->SetInfoMode(2);
  bar->Build(10, false, false, 30, true, true);
  // Rows 1 to 6 write to the value labels, 2 * row - 1, and row 7 writes to the big number at 12.
  // All rows are written first and read afterwards, so a row that overwrote another one would
  // show.
  const int valueOfRow[] = {1, 3, 5, 7, 9, 11, 12};
  for (int row = 1; row <= 7; ++row) bar->SetInfoText(row, "r" + std::to_string(row));
  for (int row = 1; row <= 7; ++row)
    EXPECT_EQ(bar->InfoLabel(valueOfRow[row - 1])->Caption(), "r" + std::to_string(row));
  // Rows 0 and 8 lie just outside the valid range of 1 to 7. All thirteen captions are compared
  // with this copy, so a stray write to a neighbouring label is caught as well as one to a value
  // label.
  std::vector<std::string> before;
  for (int i = 0; i < 13; ++i) before.push_back(bar->InfoLabel(i)->Caption());
  bar->SetInfoText(0, "x");
  bar->SetInfoText(8, "x");
  for (int i = 0; i < 13; ++i) EXPECT_EQ(bar->InfoLabel(i)->Caption(), before[i]) << i;
  EXPECT_EQ(bar->InfoLabel(0)->Caption(), "Moduł:"_cp);
  EXPECT_EQ(bar->InfoLabel(10)->Caption(), "Odp. błędne:"_cp);
  EXPECT_EQ(bar->InfoLabel(5)->Font().Color(), clBlue);
  EXPECT_EQ(bar->InfoLabel(9)->Font().Color(), clGreen);
  EXPECT_EQ(bar->InfoLabel(11)->Font().Color(), clRed);
  EXPECT_TRUE(bar->InfoLabel(12)->Font().Style().Contains(fsBold));
  EXPECT_EQ(bar->InfoLabel(12)->Alignment(), taCenter);
}

TEST_F(ControlPanelTest, InfoRowsFollowTheWindowHeight) {
  // Window 768 high: rows 12 apart from 96 / 32 = 3, regular; above 768: (r - 1) * 80 / 7 from
  // 96 / 16 = 6, bold; up to 600: 12 apart from 96 / 64 = 1, at most 7 points.
  struct Case {
    int windowHeight;
    int tops[6];
    bool bold;
  };
  // The tops for 769 drop the fraction before 6 is added: row 3 gives 2 * 80 / 7 = 22, so 28, and
  // row 4 gives 3 * 80 / 7 = 34, so 40. That is why the steps are 11 or 12 and not constant.
  const Case cases[] = {{768, {3, 15, 27, 39, 51, 63}, false},
                        {769, {6, 17, 28, 40, 51, 63}, true},
                        {600, {1, 13, 25, 37, 49, 61}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowHeight);
    MakeBar();
    // The window height alone changes here while the bar stays 96 high. It has to be set before
    // Build, which reads it to place the rows.
    form->SetHeight(c.windowHeight);
    bar->SetInfoMode(2);
    bar->Build(10, false, false, 30, true, true);
    for (int r = 0; r < 6; ++r) {
      EXPECT_EQ(bar->InfoLabel(2 * r)->Left(), 8);
      EXPECT_EQ(bar->InfoLabel(2 * r)->Top(), c.tops[r]);
      EXPECT_EQ(bar->InfoLabel(2 * r + 1)->Top(), c.tops[r]);
      EXPECT_EQ(bar->InfoLabel(2 * r)->Font().Style().Contains(fsBold), c.bold);
    }
    // The size is an upper limit and not an exact value, because the font may shrink further to
    // fit the row height.
    EXPECT_LE(bar->InfoLabel(0)->Font().Size(), c.windowHeight <= 600 ? 7 : 8);
  }
}

TEST_F(ControlPanelTest, InfoFontShrinksToTheRowHeight) {
  // The rows take the largest size up to 7 points (window up to 600 high) or 8 at which the
  // probe caption is at most a sixth of the panel high; the big number four times that.
  for (int barHeight : {96, 75, 60, 40}) {
    SCOPED_TRACE(barHeight);
    MakeBar(1024, barHeight);
    bar->SetInfoMode(2);
    bar->Build(10, false, false, 30, true, true);
    // The panel is 16 lower than the bar, giving 80, 59, 44 and 24, and P / 6 in whole numbers
    // allows text heights of 13, 9, 7 and 4.
    const int P = barHeight - 16;
    TCanvas measure;
    measure.Font().SetName("Arial");
    // The window here is taken as eight times the bar height: 96 stands for 768 and starts at 8
    // points, while 75 stands for exactly 600 and is the highest bar that starts at 7.
    int s = 8 * barHeight <= 600 ? 7 : 8;
    // Steps down a point at a time until the probe text fits. The test for s > 0 comes first, so
    // the loop can't run on below zero, and the assertion after it makes sure a real size was
    // found.
    for (measure.Font().SetSize(s); s > 0 && P / 6 < measure.TextHeight("Teloruvan - panel kontrolny");)
      measure.Font().SetSize(--s);
    ASSERT_GT(s, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bar->InfoLabel(i)->Font().Size(), s) << i;
    EXPECT_EQ(bar->InfoLabel(12)->Font().Size(), 4 * s);
    EXPECT_EQ(bar->InfoLabel(12)->Top(), P / 2 - bar->InfoLabel(12)->Height() / 2);
  }
}

TEST_F(ControlPanelTest, FeedbackHidesEverything) {
  WindowBar(2, true);
  const int children = bar->ControlCount();
  // Even fkNone creates the feedback label, with a blank caption and hidden. The child count
  // therefore grows by one while nothing at all is visible.
  bar->ShowFeedback(fkNone);
  EXPECT_EQ(VisibleChildren(), 0);
  ASSERT_NE(bar->FeedbackLabel(), nullptr);
  EXPECT_EQ(bar->FeedbackLabel()->Caption(), " ");
  EXPECT_EQ(bar->ControlCount(), children + 1);

  // Two feedbacks in a row must leave one label, not two: the second takes the place of the first.
  bar->ShowFeedback(fkDobrze);
  bar->ShowFeedback(fkZle);
  EXPECT_EQ(Labels(), 1);
  EXPECT_EQ(bar->ControlCount(), children + 1);
  EXPECT_EQ(VisibleChildren(), 1);
  EXPECT_EQ(bar->FeedbackLabel()->Caption(), "ŹLE"_cp);

  // The result is the number of children left once the feedback label is gone, here the same count
  // as before the feedback.
  EXPECT_EQ(bar->RestoreControls(true), children);
  EXPECT_EQ(bar->FeedbackLabel(), nullptr);
  EXPECT_EQ(Labels(), 0);
}

TEST_F(ControlPanelTest, FeedbackCaptions) {
  struct Case {
    FeedbackKind kind;
    const char* caption;
    TColor colour;
  };
  const Case cases[] = {{fkDobrze, "DOBRZE", clGreen},
                        {fkZle, "ŹLE", clRed},
                        {fkMinalCzas, "MINĄŁ CZAS", clBlack},
                        {fkPoprawic, "PROSZĘ POPRAWIĆ", clBlack},
                        {fkPrawidlowe, "PRAWIDŁOWE WYKONANIE", clBlack}};
  // 1024 x 96: the height limit (55) decides; 512 x 96: the width limit (296) does.
  for (int width : {1024, 512}) {
    SCOPED_TRACE(width);
    MakeBar(width);
    bar->Build(10, false, true, 40, true, true);
    // The fit leaves out seven margins of 6 percent, so 58 percent remains, cut to whole pixels:
    // 1024 gives 593, 512 gives 296 and 96 gives 55.
    const int wMax = static_cast<int>(width - 7 * 0.06 * width), hMax = static_cast<int>(96 - 7 * 0.06 * 96);
    // The size at which "PROSZĘ POPRAWIĆ" in bold Arial first reaches 58 percent of the bar,
    // less one.
    TCanvas measure;
    measure.Font().SetName("Arial");
    measure.Font().SetStyle(TFontStyles() << fsBold);
    int fitted = 1;
    // Runs one size past the fit, as reaching a limit exactly already counts as too large, and
    // then steps back by one. All kinds share the size found for this one text, so a short caption
    // such as "ŹLE" is not drawn larger.
    for (;; ++fitted) {
      measure.Font().SetSize(fitted);
      TSize s = measure.TextExtent("PROSZĘ POPRAWIĆ"_cp);
      if (s.cx >= wMax || s.cy >= hMax) break;
    }
    --fitted;
    for (const Case& c : cases) {
      bar->ShowFeedback(c.kind);
      TLabel* label = bar->FeedbackLabel();
      ASSERT_NE(label, nullptr);
      // The table holds UTF-8 and the label holds code page 1250, so the text is converted before
      // comparing.
      EXPECT_EQ(label->Caption(), trv::Utf8ToCp1250(c.caption));
      EXPECT_EQ(label->Font().Color(), c.colour) << c.caption;
      EXPECT_EQ(label->Font().Size(), fitted) << c.caption;
      EXPECT_TRUE(label->Font().Style().Contains(fsBold));
      EXPECT_EQ(label->Font().Name(), "Arial");
      EXPECT_TRUE(label->Visible());
      EXPECT_EQ(label->Left(), (width - label->Width()) / 2) << c.caption;
      EXPECT_EQ(label->Top(), (96 - label->Height()) / 2) << c.caption;
    }
    // This relies on the loop above ending with fkPrawidlowe, whose label is still showing.
    EXPECT_GT(bar->FeedbackLabel()->Width(), wMax);  // "PRAWIDŁOWE WYKONANIE" is wider than the fit
    // An unknown kind shows nothing rather than the sizing caption.
    bar->ShowFeedback(static_cast<FeedbackKind>(7));
    EXPECT_EQ(VisibleChildren(), 0);
  }
}

TEST_F(ControlPanelTest, FeedbackOnABarTooLowForAnyCaption) {
  // Nothing fits in 58 percent of 2 pixels: the caption keeps the smallest size rather than 0,
  // which the layer would draw at its default height.
  MakeBar(1024, 2);
  // With a height of 2 the limit is trunc(2 - 0.84) = 1. Text at size 1 already reaches it, so the
  // search would come out at 0 without a lower bound.
  bar->Build(10, false, false, 30, true, true);
  bar->ShowFeedback(fkDobrze);
  EXPECT_EQ(bar->FeedbackLabel()->Font().Size(), 1);
  EXPECT_LE(bar->FeedbackLabel()->Height(), 4);
}

// A Tag of 1 marks a child that was hidden on purpose, as opposed to one hidden by feedback.
// RestoreControls(false) respects the mark and leaves such a child hidden; RestoreControls(true)
// shows it and sets the mark back to 0.
TEST_F(ControlPanelTest, RestoreKeepsHiddenMarks) {
  WindowBar(2, true);
  bar->HideClock();
  bar->SetButtonVisible("PTak", false);
  EXPECT_EQ(bar->Clock()->Tag(), 1);
  EXPECT_EQ(bar->PTak()->Tag(), 1);
  bar->ShowFeedback(fkNone);
  // The count of 5 covers all the children, including the two that stay hidden.
  EXPECT_EQ(bar->RestoreControls(false), 5);
  EXPECT_FALSE(bar->Clock()->Visible());
  EXPECT_FALSE(bar->PTak()->Visible());
  EXPECT_TRUE(bar->PNie()->Visible());
  EXPECT_TRUE(bar->PGotowe()->Visible());
  EXPECT_TRUE(bar->PanelInfo()->Visible());

  bar->ShowFeedback(fkNone);
  EXPECT_EQ(bar->RestoreControls(true), 5);
  EXPECT_EQ(VisibleChildren(), 5);
  EXPECT_EQ(bar->Clock()->Tag(), 0);
  EXPECT_EQ(bar->PTak()->Tag(), 0);

  // Shown again by name, the marks go too.
  bar->HideClock();
  bar->ShowClock();
  bar->SetButtonVisible("PNie", false);
  bar->SetButtonVisible("PNie", true);
  bar->ShowFeedback(fkNone);
  bar->RestoreControls(false);
  EXPECT_EQ(VisibleChildren(), 5);
}

TEST_F(ControlPanelTest, ButtonNamesAreExact) {
  WindowBar(1, true);
  bar->SetButtonVisible("ptak", false);
  bar->SetButtonVisible("PTAK", false);
  bar->SetButtonVisible("PanelInfo", false);  // not a button
  EXPECT_TRUE(bar->PTak()->Visible());
  // A name that doesn't match must leave the mark alone too; otherwise the button would vanish at
  // the next RestoreControls(false).
  EXPECT_EQ(bar->PTak()->Tag(), 0);
  EXPECT_TRUE(bar->PanelInfo()->Visible());
  bar->SetButtonVisible("PTak", false);
  EXPECT_FALSE(bar->PTak()->Visible());
  EXPECT_TRUE(bar->PNie()->Visible());
}

// One call covers all three buttons and sets their marks as if each had been hidden by name, while
// the clock is left as it was.
TEST_F(ControlPanelTest, AnswerButtonsGoAndComeTogether) {
  WindowBar(2, true);
  bar->SetAnswerButtonsVisible(false);
  for (ControlButton* b : {bar->PTak(), bar->PNie(), bar->PGotowe()}) {
    EXPECT_FALSE(b->Visible()) << b->Name();
    EXPECT_EQ(b->Tag(), 1) << b->Name() << " stays hidden when the bar is restored";
  }
  EXPECT_TRUE(bar->Clock()->Visible());
  bar->SetAnswerButtonsVisible(true);
  for (ControlButton* b : {bar->PTak(), bar->PNie(), bar->PGotowe()}) EXPECT_TRUE(b->Visible()) << b->Name();
}

// With neither clock nor panel built, the calls aimed at them must do nothing: no crash, no new
// child and no mark that would upset the restoring.
TEST_F(ControlPanelTest, NoClockNoInfoPanel) {
  WindowBar(0, false);
  bar->HideClock();
  bar->ShowClock();
  bar->SetClockFraction(0.5f);
  bar->SetInfoText(1, "x");
  EXPECT_EQ(bar->ControlCount(), 3);
  bar->ShowFeedback(fkNone);
  EXPECT_EQ(bar->RestoreControls(false), 3);
  EXPECT_EQ(VisibleChildren(), 3);
}

// The fraction is turned into one of 60 steps, so 0.5 gives 30. A value above 1 is held at the
// full 60 and does not run past it.
TEST_F(ControlPanelTest, ClockFraction) {
  WindowBar(1, true);
  bar->SetClockFraction(0.5f);
  EXPECT_EQ(bar->Clock()->Step(), 30);
  bar->SetClockFraction(2);
  EXPECT_EQ(bar->Clock()->Step(), 60);
}

TEST_F(ControlPanelTest, CaptionFontsGrowTogether) {
  for (bool bold : {true, false}) {
    SCOPED_TRACE(bold);
    MakeBar();
    bar->Build(10, false, true, 40, true, bold);
    TCanvas measure;
    // Fitting is strict, below 128 and below 40, and the text measured has a full stop added. The
    // same 128 x 40 serves all three buttons, although PGotowe itself is 146 x 86.
    auto fits = [&](ControlButton* b, int size) {
      measure.Font() = b->Font();
      measure.Font().SetSize(size);
      TSize s = measure.TextExtent(b->Caption() + ".");
      return s.cx < 128 && s.cy < 40;
    };
    for (ControlButton* b : {bar->PTak(), bar->PNie(), bar->PGotowe()}) {
      EXPECT_EQ(b->Font().Name(), "Arial");
      EXPECT_EQ(b->Font().Style().Contains(fsBold), bold);
    }
    // "GOTOWE." reaches the width first; it keeps the size at which it was measured, and TAK and
    // NIE, measured before it in that last pass, are one point larger.
    const int g = bar->PGotowe()->Font().Size();
    // The size kept is the first one that fails the fit, not the last that passes, so g fails and
    // g - 1 passes.
    EXPECT_FALSE(fits(bar->PGotowe(), g));
    EXPECT_TRUE(fits(bar->PGotowe(), g - 1));
    EXPECT_EQ(bar->PTak()->Font().Size(), g + 1);
    EXPECT_EQ(bar->PNie()->Font().Size(), g + 1);
  }
}

TEST_F(ControlPanelTest, ClicksAndPressColours) {
  WindowBar(1, true);
  bar->RestoreControls(true);
  form->Show();
  std::vector<std::string> clicked;
  auto record = [&](TObject* sender) { clicked.push_back(static_cast<TComponent*>(sender)->Name()); };
  EXPECT_EQ(bar->SetOnClick(beTak, record), bar->PTak());
  EXPECT_EQ(bar->SetOnClick(beNie, record), bar->PNie());
  EXPECT_EQ(bar->SetOnClick(beGotowe, record), bar->PGotowe());
  // None of these numbers leads to an answer button in this bar, and the values just outside the
  // range, -1 and 9, must be as harmless as the others.
  for (int missing : {0, 1, 2, 3, 4, 8, -1, 9})
    EXPECT_EQ(bar->SetOnClick(missing, record), nullptr) << missing;

  std::vector<TColor> seen;
  // The handler the button already has is copied into "down" while the new one is being built. It
  // is called first, so the colour is read after the press has changed it and before the release
  // changes it again.
  bar->PTak()->OnMouseDown = [&, down = bar->PTak()->OnMouseDown](TObject* s, TMouseButton b, TShiftState sh,
                                                                  int x, int y) {
    down(s, b, sh, x, y);
    seen.push_back(bar->PTak()->Color());
  };
  // Starting from a colour that is neither yellow nor white shows that a release sets white and
  // does not bring back the colour from before the press.
  bar->PTak()->SetColor(clAqua);
  trv::ClickControl(bar->PTak());
  EXPECT_EQ(seen, std::vector<TColor>{clYellow});
  EXPECT_EQ(bar->PTak()->Color(), clWhite);
  trv::ClickControl(bar->PGotowe());
  trv::ClickControl(bar->PNie());
  EXPECT_EQ(clicked, (std::vector<std::string>{"PTak", "PGotowe", "PNie"}));
  EXPECT_EQ(bar->PGotowe()->Color(), clWhite);
}

TEST_F(ControlPanelTest, ButtonPainting) {
  // A 60-pixel-wide button: the face fills all but a 3-pixel rim, which shows the bar below; the
  // border, b = width / 2 in from the edge, covers part of the rim. A wide pen is centred on the
  // rectangle's edge pixels, so an even width ends one pixel short of the right edge.
  struct Case {
    int borderWidth;
    int leftBorderEnd, firstFace;  // first pixel after the left border, first face pixel
    int rightBorderFirst, rightBorderLast, lastFace;
  };
  const QColor blue(0, 0, 255), yellow(255, 255, 0), barColour(133, 170, 211);
  // For a width of 4, b is 2: the right edge runs along pixel 57 and the pen covers 55 to 58, so
  // pixel 59 still shows the bar. For 3, b is 1 and the pen covers 57 to 59, right up to the edge.
  // With 1, pixels 1, 2, 57 and 58 are the rim left between border and face.
  for (Case c : {Case{1, 1, 3, 59, 59, 56}, Case{3, 3, 3, 57, 59, 56}, Case{4, 4, 4, 55, 58, 54},
                 Case{6, 6, 6, 53, 58, 52}}) {
    SCOPED_TRACE(c.borderWidth);
    MakeBar();
    auto* b = new ControlButton(bar);
    b->SetParent(bar);
    b->SetBounds(10, 10, 60, 40);
    b->SetColor(clYellow);
    b->borderWidth = c.borderWidth;
    b->borderColor = clBlue;
    form->Show();
    // The bar is grabbed rather than the button because the rim shows the bar's colour. This is
    // why 10, the button's offset, is added to the coordinates below.
    QImage bar_image = trv::Grab(bar);
    auto at = [&](int x) { return bar_image.pixelColor(10 + x, 10 + 20); };
    // The border is tested before the face because it is drawn over it; a pixel that belongs to
    // neither keeps the bar's colour.
    for (int x = 0; x < 60; ++x) {
      QColor want = barColour;
      if (x < c.leftBorderEnd || (x >= c.rightBorderFirst && x <= c.rightBorderLast))
        want = blue;
      else if (x >= c.firstFace && x <= c.lastFace)
        want = yellow;
      EXPECT_EQ(at(x), want) << x;
    }
    // The top edge like the left one.
    for (int y = 0; y < c.firstFace; ++y)
      EXPECT_EQ(bar_image.pixelColor(10 + 30, 10 + y), y < c.leftBorderEnd ? blue : barColour) << y;
  }
}

TEST_F(ControlPanelTest, ButtonCaptionIsCentred) {
  MakeBar();
  auto* b = new ControlButton(bar);
  b->SetParent(bar);
  b->SetBounds(0, 0, 200, 60);
  b->SetColor(clWhite);
  b->SetCaption("NIE");
  b->Font().SetName("Arial");
  b->Font().SetSize(20);
  b->Font().SetColor(clRed);
  form->Show();
  QImage image = trv::Grab(b);
  // The limits start beyond the opposite sides, so the first red pixel found sets all four of
  // them. Requiring much red and little green leaves out the white face, the black border and the
  // paler edges of the letters.
  int left = 200, right = -1, top = 60, bottom = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  TCanvas measure;
  measure.Font() = b->Font();
  const int w = measure.TextWidth("NIE"), h = measure.TextHeight("NIE");
  // The ink lies inside the centred text cell, and its middle near the button's.
  EXPECT_GE(left, (200 - w) / 2);
  EXPECT_LE(right, (200 - w) / 2 + w);
  EXPECT_GE(top, (60 - h) / 2);
  EXPECT_LE(bottom, (60 - h) / 2 + h);
  // The ink may be up to 3 pixels off the middle, since a letter does not fill its text cell
  // evenly on both sides.
  EXPECT_NEAR((left + right) / 2.0, 100, 3);
}

TEST_F(ControlPanelTest, ColoursBorderAndCursor) {
  WindowBar(2, true);
  EXPECT_EQ(bar->PTak()->Font().Color(), clGreen);
  EXPECT_EQ(bar->PNie()->Font().Color(), clRed);
  EXPECT_EQ(bar->PGotowe()->Font().Color(), clBlue);
  // A fourth button outside the usual three shows how far each setter reaches: SetCaptionColors
  // changes it but leaves PTak green, while the button colour and border width apply to all four.
  // The info panel keeps its own colour.
  auto* other = new ControlButton(bar);
  other->SetName("PInny");
  other->SetParent(bar);
  bar->SetCaptionColors(clFuchsia);
  bar->SetButtonsColor(clOlive);
  bar->SetBorderWidth(5);
  EXPECT_EQ(other->Font().Color(), clFuchsia);
  EXPECT_EQ(bar->PTak()->Font().Color(), clGreen);
  for (ControlButton* b : {bar->PTak(), bar->PNie(), bar->PGotowe(), other}) {
    EXPECT_EQ(b->Color(), clOlive);
    EXPECT_EQ(b->borderWidth, 5);
  }
  EXPECT_EQ(bar->PanelInfo()->Color(), TColor(131, 168, 209));

  // The cursor goes to the bar and its direct children and no deeper, so a label inside the info
  // panel keeps the default one.
  bar->SetControlsCursor(crHandPoint);
  EXPECT_EQ(bar->Cursor(), crHandPoint);
  for (int i = 0; i < bar->ControlCount(); ++i) EXPECT_EQ(bar->Controls(i)->Cursor(), crHandPoint);
  EXPECT_EQ(bar->InfoLabel(0)->Cursor(), crDefault);
}

TEST_F(ControlPanelTest, BuildAgainAndClear) {
  WindowBar(2, true);
  // Building a second time must replace the old parts. Equal component counts show that no earlier
  // control stays owned by the bar.
  const int components = bar->ComponentCount();
  bar->Build(10, false, true, 40, true, true);
  EXPECT_EQ(bar->ControlCount(), 5);
  EXPECT_EQ(bar->ComponentCount(), components);
  bar->Clear();
  EXPECT_EQ(bar->ControlCount(), 0);
  EXPECT_EQ(bar->ComponentCount(), 0);
  EXPECT_EQ(bar->PTak(), nullptr);
  EXPECT_EQ(bar->Clock(), nullptr);
  EXPECT_EQ(bar->PanelInfo(), nullptr);
  EXPECT_EQ(bar->InfoLabel(12), nullptr);
  // After Clear the getters return nullptr, and the setters must cope with that instead of using
  // controls that are gone.
  bar->SetInfoText(7, "1");
  bar->SetClockFraction(0.5f);
  EXPECT_EQ(bar->SetOnClick(beTak, [](TObject*) {}), nullptr);
  // Layout 11 creates nothing, and the bar simply stays empty.
  bar->Build(11, false, true, 40, true, true);
  EXPECT_EQ(bar->ControlCount(), 0);
}

TEST_F(ControlPanelTest, MissingArchive) {
  // The bar is made by hand here because it needs the path of an archive that doesn't exist. The
  // form comes first, as it is both owner and parent of the bar.
  form = std::make_unique<TForm>(nullptr);
  bar = new ControlPanel(form.get(), dir / "none.dat");
  bar->SetParent(form.get());
  bar->SetBounds(0, 672, 1024, 96);
  bar->Build(10, true, true, 40, true, true);
  EXPECT_EQ(bar->Archive().status, -1);
  // Speaker and clock are still created when their pictures can't be loaded. They stay blank, and
  // the clock goes on counting its steps.
  EXPECT_TRUE(bar->Speaker()->Picture().Empty());
  EXPECT_TRUE(bar->Clock()->Tile(0)->Picture().Empty());
  bar->SetClockFraction(0.5f);
  EXPECT_EQ(bar->Clock()->Step(), 30);
}

}  // namespace

namespace {

// The notice of the training's end: in red right of the answer buttons, which stay where they
// are; feedback hides it with the rest, restoring the controls does not bring it back, and an
// empty text removes it. At every window width it fits the bar.
TEST_F(ControlPanelTest, TheNoticeStandsBesideTheAnswerButtons) {
  for (int width : {800, 1024, 1920}) {
    for (bool clock : {false, true}) {
      WindowBar(1, clock, width);
      // Hiding the clock clears the right side for the notice. In the pass without a clock the
      // call has no effect, so both layouts go through the same checks.
      bar->HideClock();
      bar->ShowNotice("MINĄŁ CZAS TRENINGU"_cp);
      TLabel* notice = bar->NoticeLabel();
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->Visible());
      EXPECT_EQ(notice->Font().Color(), clRed);
      EXPECT_TRUE(bar->PTak()->Visible() && bar->PNie()->Visible() && bar->PGotowe()->Visible());
      EXPECT_GE(notice->Left(), bar->PTak()->Left() + bar->PTak()->Width()) << width;
      EXPECT_LE(notice->Left() + notice->Width(), bar->Width()) << width;
      EXPECT_GE(notice->Top(), 0);
      EXPECT_LE(notice->Top() + notice->Height(), bar->Height()) << width;
      EXPECT_GE(notice->Font().Size(), 10) << width << ": large enough to read";
      bar->ShowFeedback(fkNone);
      EXPECT_FALSE(notice->Visible());
      // Even restoring with true, which brings back children hidden on purpose, leaves the notice
      // hidden. It takes another ShowNotice to show it, and the label is then fetched again
      // instead of using the earlier pointer.
      bar->RestoreControls(true);
      EXPECT_FALSE(notice->Visible()) << "not brought back by restoring";
      bar->ShowNotice("MINĄŁ CZAS TRENINGU"_cp);
      EXPECT_TRUE(bar->NoticeLabel()->Visible());
      bar->ShowNotice("");
      EXPECT_EQ(bar->NoticeLabel(), nullptr);
    }
  }
}

}  // namespace
