/*
 * Checks timer firing, clock readings and the swapping of the global application and screen, using
 * virtual clocks so that times compare exactly. In the ordering tests, advancing the clock runs
 * the handlers that fall due, these append a name and the elapsed milliseconds to a shared list,
 * and the list is then compared whole or by its last entry. Timers have to be gone before the
 * clock can be replaced, which shapes the teardown and the inner scopes. Tests that install their
 * own application or screen on the stack put the previous one back before the local object dies.
 */
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

namespace {

struct Fired {
  std::string who;
  std::int64_t at;
  bool operator==(const Fired&) const = default;
};

class TimerTest : public UiTest {
 protected:
  // The handler keeps the name pointer itself and copies the text only when it fires, so the name
  // must outlive the timer; string literals do.
  TTimer* Make(const char* name, int interval) {
    auto* t = new TTimer(&owner);
    t->SetName(name);
    t->SetInterval(interval);
    t->OnTimer = [this, name](TObject*) { fired.push_back({name, clock->ElapsedMs()}); };
    return t;
  }
  // Timers go before the base teardown pumps messages, and so that the next test's setup can take
  // a new clock, which throws while a timer is running.
  void TearDown() override {
    owner.reset();
    UiTest::TearDown();
  }
  struct Owner : TComponent {
    Owner() : TComponent(nullptr) {}
    void reset() { DestroyComponents(); }
  } owner;
  std::vector<Fired> fired;
};

TEST_F(TimerTest, TwoIntervalsFireInterleavedInDueOrderTiesByCreation) {
  Make("A", 300);
  Make("B", 500);
  clock->AdvanceBy(1500);
  // At 1500 both are due (5 x 300 and 3 x 500); A comes first because it was created first.
  EXPECT_EQ(fired, (std::vector<Fired>{{"A", 300},
                                       {"B", 500},
                                       {"A", 600},
                                       {"A", 900},
                                       {"B", 1000},
                                       {"A", 1200},
                                       {"A", 1500},
                                       {"B", 1500}}));
  EXPECT_EQ(clock->ElapsedMs(), 1500);
}

TEST_F(TimerTest, ATimerStoppedByAnothersHandlerDoesNotFire) {
  TTimer* a = Make("A", 1000);
  TTimer* b = Make("B", 1000);
  // Replaces the recording handler from Make. Both timers fall due at 1000, and A, created first,
  // disables B before its turn.
  a->OnTimer = [&](TObject*) {
    fired.push_back({"A", clock->ElapsedMs()});
    b->SetEnabled(false);
  };
  clock->AdvanceBy(3000);
  EXPECT_EQ(fired, (std::vector<Fired>{{"A", 1000}, {"A", 2000}, {"A", 3000}}));
  b->SetEnabled(true);  // starts afresh from now
  a->SetEnabled(false);
  clock->AdvanceBy(1000);
  EXPECT_EQ(fired.back(), (Fired{"B", 4000}));
}

TEST_F(TimerTest, HandlersStartRestartAndDestroyTimersAtOnce) {
  TTimer* a = Make("A", 1000);
  TTimer* late = nullptr;
  a->OnTimer = [&](TObject*) {
    fired.push_back({"A", clock->ElapsedMs()});
    if (!late) {
      // Created at 1000, so it is due at 1700, 2400, 3100 and 3800, while A's restarted interval
      // brings its second firing to 3000.
      late = Make("late", 700);
      a->SetInterval(2000);  // restarts: next in 2 s
    } else {
      delete a;  // its own timer, from its own handler
    }
  };
  clock->AdvanceBy(4000);
  EXPECT_EQ(fired,
            (std::vector<Fired>{
                {"A", 1000}, {"late", 1700}, {"late", 2400}, {"A", 3000}, {"late", 3100}, {"late", 3800}}));
  // Setting the interval it already has changes nothing.
  fired.clear();
  // The clock goes to 4300 and then 4500. The timer last fired at 3800, so 4500 is its due time; a
  // restart at 4300 would have moved it to 5000.
  clock->AdvanceBy(300);
  late->SetInterval(700);
  clock->AdvanceBy(200);
  EXPECT_EQ(fired, (std::vector<Fired>{{"late", 4500}}));
}

TEST_F(TimerTest, NowReadsTheVirtualClock) {
  trv::TDateTime start = trv::Now();
  EXPECT_EQ(start, trv::EncodeDate(2024, 3, 4) + trv::EncodeTime(10, 0, 0, 0));
  clock->AdvanceBy(61500);
  EXPECT_EQ(trv::FormatLongTime(trv::Now()), "10:01:01");
  clock->AdvanceTo(start);  // never back
  EXPECT_EQ(clock->ElapsedMs(), 61500);
  EXPECT_FALSE(clock->FireNext());
}

// A clock that follows the zone's rules (TZ: summer time ends at 10:00:30 on 2024-03-04, day
// J63): the local time goes back an hour, while the monotonic reading and the timers go on
// evenly. A clock that does not follow the zone reads the same for both.
TEST(VirtualClockZone, LocalTimeJumpsAndSpansDoNot) {
  const char* old = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("TZ", "XST-1XDT,J1/0,J63/10:00:30", 1);
  tzset();
  const trv::TDateTime start = trv::EncodeDate(2024, 3, 4) + trv::EncodeTime(10, 0, 0, 0);
  trv::VirtualClock zone(start, true);
  struct Ticker : trv::TimerClient {
    int ticks = 0;
    void TimerDue() override { ++ticks; }
  } ticker;
  const int id = zone.AddTimer(&ticker);
  zone.SetTimer(id, 1000);
  EXPECT_EQ(trv::FormatLongTime(zone.Now()), "10:00:00");
  zone.AdvanceBy(45000);
  // Thirty seconds reach 10:00:30, where the local time drops to 9:00:30; the other fifteen give
  // 9:00:45.
  EXPECT_EQ(trv::FormatLongTime(zone.Now()), "9:00:45");
  // Date-times count in days, so the difference times 86400 is in seconds.
  EXPECT_NEAR((zone.Monotonic() - start) * 86400.0, 45.0, 1e-6);
  EXPECT_EQ(ticker.ticks, 45);
  zone.RemoveTimer(id);
  trv::VirtualClock plain(start);
  plain.AdvanceBy(45000);
  EXPECT_EQ(plain.Now(), plain.Monotonic());
  EXPECT_EQ(trv::FormatLongTime(plain.Now()), "10:00:45");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(TimerTest, ClockCannotChangeUnderRunningTimers) {
  Make("A", 100);
  EXPECT_THROW(Application->UseVirtualClock(0), std::logic_error);
  EXPECT_THROW(Application->UseRealClock(), std::logic_error);
}

TEST_F(TimerTest, InstalledHostApplicationServesClockTimersAndMessages) {
  TApplication host;
  trv::VirtualClock* hostClock = host.UseVirtualClock(trv::EncodeDate(2030, 1, 1));
  host.SetRecordMessageBoxes(true);
  TApplication* own = InstallApplication(&host);
  ASSERT_EQ(Application, &host);
  EXPECT_EQ(trv::Date(), trv::EncodeDate(2030, 1, 1));
  int ticks = 0;
  {
    // The timer runs on the host's clock: advancing the fixture's clock leaves it still. Its scope
    // ends before the previous application returns.
    TTimer t(nullptr);
    t.OnTimer = [&](TObject*) { ++ticks; };
    clock->AdvanceBy(5000);
    EXPECT_EQ(ticks, 0);
    hostClock->AdvanceBy(2000);
    EXPECT_EQ(ticks, 2);
    ShowMessage("hello");
  }
  EXPECT_EQ(host.RecordedMessages().size(), 1u);
  EXPECT_TRUE(own->RecordedMessages().empty());
  EXPECT_EQ(InstallApplication(own), &host);
  EXPECT_EQ(Application, own);
  EXPECT_EQ(trv::Now(), clock->Now());
}

TEST_F(TimerTest, RunEndsOnTerminateOrWhenNothingIsLeft) {
  TApplication app;
  app.UseVirtualClock(0);
  TApplication* own = InstallApplication(&app);
  {
    TTimer t(nullptr);
    int ticks = 0;
    t.OnTimer = [&](TObject*) {
      if (++ticks == 3) Application->Terminate();
    };
    app.Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(app.Terminated());
    TForm form(nullptr);
    EXPECT_EQ(form.ShowModal(), mrCancel);  // a terminated application runs no modal loop
  }
  TApplication idle;
  idle.UseVirtualClock(0);
  idle.Run();  // nothing to do: returns at once
  EXPECT_FALSE(idle.Terminated());
  InstallApplication(own);
}

TEST_F(TimerTest, InstalledScreenServesMetrics) {
  TScreen host;
  host.SetSize(800, 600);
  host.SetPixelsPerInch(120);
  TScreen* own = InstallScreen(&host);
  TFont f;
  f.SetSize(9);
  // 9 points at 120 pixels per inch are 9 x 120 / 72 = 15 pixels, negative because it is a
  // character height.
  EXPECT_EQ(f.Height(), -15);
  EXPECT_EQ(Screen->Width(), 800);
  InstallScreen(own);
  EXPECT_EQ(Screen->Width(), 1024);
}

}  // namespace
