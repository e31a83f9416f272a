/*
 * Runs forms modally and modelessly and checks how they end, how large they are and what the
 * screen and the window system see of them. Most modal tests give the form a timer before calling
 * ShowModal, since a run with nothing to wait for is aborted. Timers go by the fixture's clock, so
 * tests can state the exact time a run took. Screen is shared between tests, so a test that
 * changes its size or cursor puts it back.
 */
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/Timer.h"
#include "ui/VirtualKeys.h"

namespace {

using FormTest = UiTest;

TEST_F(FormTest, ModalRunEndsWhenAHandlerSetsTheModalResult) {
  TForm form(nullptr);
  std::vector<std::string> events;
  form.OnShow = [&](TObject*) { events.push_back("show"); };
  form.OnClose = [&](TObject*, TCloseAction& a) {
    events.push_back("close");
    // The action proposed to the handler is to hide the form, and a run ended by its modal result
    // goes through OnClose too.
    EXPECT_EQ(a, caHide);
  };
  auto* timer = new TTimer(&form);
  timer->SetInterval(5000);
  timer->OnTimer = [&](TObject*) { form.SetModalResult(mrYes); };
  EXPECT_EQ(form.ShowModal(), mrYes);
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(clock->ElapsedMs(), 5000);
}

TEST_F(FormTest, CloseEndsTheModalRunUnlessOnCloseRefuses) {
  TForm form(nullptr);
  int ticks = 0, closes = 0;
  auto* timer = new TTimer(&form);
  timer->OnTimer = [&](TObject*) {
    ++ticks;
    form.Close();
  };
  form.OnClose = [&](TObject*, TCloseAction& a) {
    // caNone refuses the first close, so the run goes on to a second tick; that close is let
    // through and gives mrCancel.
    if (++closes == 1) a = caNone;
  };
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(closes, 2);
}

TEST_F(FormTest, IdleHookAnswersADialogByKey) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  new TTimer(&form);  // one second passes between idle calls
  int idle = 0;
  // The hook returns false while it has nothing to do, and the clock then moves on to the timer;
  // true says that it has acted. The calls fall at 0, 1000 and 2000 ms, and the third presses
  // Enter for the default button.
  Application->SetIdleHook([&] {
    if (++idle < 3) return false;
    trv::PressKey(&form, VK_RETURN);
    return true;
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(idle, 3);
  EXPECT_EQ(clock->ElapsedMs(), 2000);
}

TEST_F(FormTest, ModalRunWithNothingToWaitForEndsWithAbort) {
  TForm form(nullptr);
  // The stall counter may already have counted earlier runs, so only its increase is checked.
  int stalls = Application->ModalStalls();
  EXPECT_EQ(form.ShowModal(), mrAbort);
  EXPECT_EQ(Application->ModalStalls(), stalls + 1);
  EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, TimersKeepRunningUnderANestedModalRun) {
  TForm outer(nullptr);
  int outerTicks = 0;
  auto* tick = new TTimer(&outer);
  tick->OnTimer = [&](TObject*) { ++outerTicks; };
  auto* open = new TTimer(&outer);
  open->SetInterval(2500);
  TModalResult inner = mrNone;
  open->OnTimer = [&](TObject*) {
    // Without this the timer would come due again during the nested run and open a second dialog.
    open->SetEnabled(false);
    TForm dialog(nullptr);
    auto* done = new TTimer(&dialog);
    done->SetInterval(10000);
    done->OnTimer = [&](TObject*) { dialog.SetModalResult(mrOk); };
    // Blocks inside the outer timer's handler while the other outer timer goes on. The dialog
    // opens at 2500 ms and ends at 12500, so the one-second timer ticks twelve times, at 1000 to
    // 12000.
    inner = dialog.ShowModal();
    outer.SetModalResult(mrCancel);
  };
  EXPECT_EQ(outer.ShowModal(), mrCancel);
  EXPECT_EQ(inner, mrOk);
  EXPECT_EQ(outerTicks, 12);
  EXPECT_EQ(clock->ElapsedMs(), 12500);
}

TEST_F(FormTest, HalfAnHourSessionOnAOneSecondTimer) {
  TForm form(nullptr);
  auto* second = new TTimer(&form);
  int ticks = 0;
  second->OnTimer = [&](TObject*) {
    if (++ticks == 1800) form.Close();
  };
  trv::TDateTime start = trv::Now();
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(ticks, 1800);
  // A TDateTime counts days, so 86400 turns the difference into seconds; the tolerance allows for
  // rounding in the day fraction.
  EXPECT_NEAR((trv::Now() - start) * 86400.0, 1800.0, 1e-6);
}

TEST_F(FormTest, BorderlessMaximizedFormCoversTheScreen) {
  // A new form is 320 x 240: on a screen of that size maximizing changes no size, and still
  // reports one resize, as every change of the window state does.
  const struct { int width, height; } screens[] = {{1024, 768}, {320, 240}, {321, 241}};
  for (const auto& screen : screens) {
    Screen->SetSize(screen.width, screen.height);
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    std::vector<std::string> events;
    form.OnResize = [&](TObject*) {
      events.push_back("resize " + std::to_string(form.ClientWidth()) + "x" +
                       std::to_string(form.ClientHeight()) + (form.Visible() ? " visible" : ""));
    };
    // Maximizing from inside OnShow must give a single resize, after the show and with the form
    // already visible.
    form.OnShow = [&](TObject*) {
      events.push_back("show");
      form.SetWindowState(wsMaximized);
    };
    form.Show();
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "resize " + size + " visible"})) << size;
    EXPECT_EQ(form.Widget()->width(), screen.width);
    events.clear();
    form.SetWindowState(wsNormal);
    EXPECT_EQ(form.Width(), 320);
    EXPECT_EQ(events.size(), 1u) << size;
  }
  Screen->SetSize(1024, 768);
}

TEST_F(FormTest, ScreenCentredDialogSizesItselfToItsChildren) {
  TForm form(nullptr);
  form.SetBorderStyle(bsDialog);
  form.SetPosition(poScreenCenter);
  form.SetBorderWidth(8);
  form.SetAutoSize(true);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 608, 309);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(528, 317, 80, 25);
  // The contents set the client size: the button ends at 528 + 80 = 608 across and 317 + 25 = 342
  // down.
  EXPECT_EQ(form.ClientWidth(), 608);
  EXPECT_EQ(form.ClientHeight(), 342);
  // Outer: 608 + 2 * 8 + 2 * 3 across; 342 + 2 * 8 + 3 + 19 + 3 down.
  EXPECT_EQ(form.Width(), 630);
  EXPECT_EQ(form.Height(), 383);
  // A size asked for later gives way to the contents; the position is taken.
  form.SetBounds(10, 20, 630, 355);
  EXPECT_EQ(form.BoundsRect(), Bounds(10, 20, 630, 383));
  form.SetWidth(300);
  EXPECT_EQ(form.Width(), 630);
  form.Show();
  // Showing the form centres it and overrides the position set above; integer division turns 192.5
  // into 192.
  EXPECT_EQ(form.Left(), (1024 - 630) / 2);
  EXPECT_EQ(form.Top(), (768 - 383) / 2);
  // The widget holds the client area and the border of 8 on each side: 608 + 16 by 342 + 16.
  EXPECT_EQ(form.Widget()->size(), QSize(624, 358));  // the frame is the window system's
  EXPECT_EQ(panel->Widget()->x(), 8);                 // children count from inside the border
  // Without AutoSize the size asked for is the size.
  form.SetAutoSize(false);
  form.SetBounds(0, 0, 630, 355);
  EXPECT_EQ(form.ClientHeight(), 355 - 25 - 16);
}

TEST_F(FormTest, OuterSizeHoldsTheFrameOfEachBorderStyle) {
  // The client size is the outer 200 x 185 less the frame: nothing for bsNone, 6 x 25 for the
  // dialog and single styles, 8 x 27 for the sizeable one.
  struct Case {
    TBorderStyle style;
    int clientWidth, clientHeight;
  } cases[] = {{bsNone, 200, 185}, {bsDialog, 194, 160}, {bsSingle, 194, 160}, {bsSizeable, 192, 158}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    TForm form(nullptr);
    form.SetBorderStyle(c.style);
    form.SetBounds(0, 0, 200, 185);
    EXPECT_EQ(form.ClientWidth(), c.clientWidth);
    EXPECT_EQ(form.ClientHeight(), c.clientHeight);
    form.Show();
    EXPECT_EQ(form.Widget()->size(), QSize(c.clientWidth, c.clientHeight));
    form.SetClientWidth(100);
    form.SetClientHeight(50);
    EXPECT_EQ(form.Width() - form.ClientWidth(), 200 - c.clientWidth);
    EXPECT_EQ(form.Height(), 50 + 185 - c.clientHeight);
  }
  // A new border style keeps the outer size.
  TForm host(nullptr);
  auto* form = new TForm(&host);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 630, 355);
  form->SetBorderStyle(bsDialog);
  EXPECT_EQ(form->BoundsRect(), Bounds(0, 0, 630, 355));
  EXPECT_EQ(form->ClientWidth(), 624);
  // A form inside another control has no frame.
  form->SetParent(&host);
  EXPECT_EQ(form->ClientWidth(), 630);
}

TEST_F(FormTest, CloseBoxGoesThroughCloseAndEndsAModalRunWithCancel) {
  TForm form(nullptr);
  form.SetBorderStyle(bsDialog);
  int closes = 0;
  form.OnClose = [&](TObject*, TCloseAction& a) {
    if (++closes == 1) a = caNone;  // the first press is refused
  };
  auto* timer = new TTimer(&form);
  int presses = 0;
  timer->OnTimer = [&](TObject*) {
    // A way out, so that a close box without effect fails the test instead of keeping the run
    // going.
    if (++presses > 3) form.SetModalResult(mrAbort);  // the close box did nothing
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Widget()->isVisible());
    trv::PressCloseBox(&form);
  };
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Widget()->isVisible());

  // A modeless form: OnClose, then hidden in the layer and on the screen alike.
  form.Show();
  // The handler refuses only the first close, so this third one keeps the default action and hides
  // the form.
  trv::PressCloseBox(&form);
  EXPECT_EQ(closes, 3);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Widget()->isVisible());
  form.OnClose = [&](TObject*, TCloseAction& a) { a = caNone; };
  form.Show();
  trv::PressCloseBox(&form);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.Widget()->isVisible());
}

TEST_F(FormTest, ShowModalRunsWithTheDefaultCursorAndPutsTheScreensBack) {
  Screen->SetCursor(crHourGlass);
  TForm form(nullptr);
  // Starts as neither of the cursors expected below, so a handler that never ran would show.
  TCursor during = crNone;
  auto* timer = new TTimer(&form);
  timer->OnTimer = [&](TObject*) {
    during = Screen->Cursor();
    form.SetModalResult(mrOk);
  };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(during, crDefault);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
}

TEST_F(FormTest, CloseOfAModelessFormHidesOrReleasesIt) {
  auto* form = new TForm(nullptr);
  form->Show();
  form->Close();
  EXPECT_FALSE(form->Visible());
  // The token is taken while the form lives, because the pointer itself must not be used once the
  // form is gone.
  auto alive = form->LifeToken();
  form->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  form->Show();
  form->Close();
  // With caFree the form outlives the call to Close and is released when messages are next
  // processed. After that, the local pointer dangles.
  EXPECT_TRUE(TControl::Alive(alive));
  Application->ProcessMessages();
  EXPECT_FALSE(TControl::Alive(alive));
}

TEST_F(FormTest, ScreenCursorNoneHidesThePointerEverywhere) {
  Screen->SetCursor(crNone);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormTest, HintsShowWhenTheControlOrItsParentShowsHints) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* edit = new TPanel(&form);
  edit->SetParent(panel);
  edit->SetHint("Ilość czasu\nna trening.|long"_cp);
  EXPECT_TRUE(edit->Widget()->toolTip().isEmpty());
  // The form's setting reaches the edit through the panel between them, and the tooltip follows at
  // once. Only the part of the hint before the bar is shown. The edit's own setting then wins over
  // the inherited one.
  form.SetShowHint(true);
  EXPECT_EQ(edit->Widget()->toolTip(), QString::fromUtf8("Ilość czasu\nna trening."));
  edit->SetShowHint(false);
  EXPECT_TRUE(edit->Widget()->toolTip().isEmpty());
}

TEST_F(FormTest, ScreenListsTheForms) {
  // Counted from a starting value, since other forms may exist. A form joins the list when
  // constructed, shown or not, and leaves it when destroyed.
  int before = Screen->FormCount();
  {
    TForm a(nullptr), b(nullptr);
    EXPECT_EQ(Screen->FormCount(), before + 2);
    b.Show();
    EXPECT_EQ(Screen->ActiveForm(), &b);
  }
  EXPECT_EQ(Screen->FormCount(), before);
}

}  // namespace
