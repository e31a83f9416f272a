// The monkey: random keys (Ctrl keys, F1, H, Pause and the tempo key among them), clicks (on the
// task area's "?" and "Podpowiedź" too), drags by mouse and by touch, and resizes, as fast as the virtual
// clock allows, session after session, to the exercise window and to any dialog it opens, through real Qt
// events. Whatever it does, no session may hang (each ends within a bound of virtual time, and within seconds
// of two Esc presses whatever shows), no modal loop may stall, every session hands exactly one results record
// to the host, every record is consistent, and the log closes every session with its two entries.
//
// The run here takes 10^5 events (a few seconds); TRV_MONKEY_EVENTS asks for more, and
// TRV_MONKEY_SEED for another seed, for a long run by hand (bench_monkey_events runs 10^6):
//   TRV_MONKEY_EVENTS=1000000 build/tests/session/session_tests --gtest_filter='Monkey.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "SessionDriver.h"
#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"

namespace session_test {
namespace {

// Longer than any session can last with its limits on: the training of 3 minutes, then the
// closing message; a dialog the monkey leaves open adds its time.
constexpr std::int64_t kSessionBoundMs = 3 * 3600 * 1000;
// Two Esc presses end the training: the first shows its closing message for seven seconds (or
// takes the help screen away, and the second starts that message), the second closes the window.
constexpr std::int64_t kAfterEscBoundMs = 10 * 1000;

std::int64_t FromEnvironment(const char* name, std::int64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoll(value) : fallback;
}

// The record's own rules.
std::string Inconsistency(const TRN_RESULTS& r) {
  if (r.Correct < 0 || r.Incorrect < 0 || r.Correct + r.Incorrect != r.Total)
    return "Correct + Incorrect != Total";
  if (r.TimeExp < 0 || r.TimeExp > r.Total) return "TimeExp outside 0..Total";
  if (r.WorkTime < 0) return "negative WorkTime";
  if (r.PauseTime < 0 || r.PauseTime > r.WorkTime + 1e-9) return "PauseTime outside 0..WorkTime";
  if (!(r.Score >= -100 && r.Score <= 100)) return "Score outside -100..100";
  if (r.Corrections < 0 || r.Pauses < 0) return "negative count";
  if (r.MinReaction < 0 || r.MeanReaction < 0 || r.MaxReaction < 0) return "negative reaction time";
  if (r.Total > 0 && (r.LevelStart < 1 || r.LevelStart > r.LevelStop))
    return "LevelStart outside 1..LevelStop";
  // With every task timed out the record's rule gives MinReaction 1 over MaxReaction 0.
  if (r.Total > r.TimeExp && r.MinReaction > r.MaxReaction + 1e-3)
    return "MinReaction " + std::to_string(r.MinReaction) + " over MaxReaction " +
           std::to_string(r.MaxReaction);
  return "";
}

// Entries starting with prefix in every day file of the module's log.
std::size_t CountInLogs(const std::string& prefix) {
  std::size_t n = 0;
  const std::string folder = std::string(std::getenv("APPDATA")) + "/Kestu/Teloruvan/Log/trv_Zirwantelos";
  if (!std::filesystem::is_directory(folder)) return 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".log") continue;
    const std::string text = test_support::ReadWholeFile(file.path());
    for (std::size_t at = text.find(" > " + prefix); at != std::string::npos;
         at = text.find(" > " + prefix, at + 1))
      ++n;
  }
  return n;
}

// The keys the monkey presses, the window's own among them.
constexpr unsigned short kKeys[] = {
    VK_UP,    VK_DOWN,     VK_LEFT, VK_RIGHT, VK_SPACE, VK_RETURN,  VK_INSERT, VK_DELETE, VK_BACK, 'N',
    VK_PAUSE, VK_MULTIPLY, VK_TAB,  VK_HOME,  VK_END,   VK_NUMPAD0, VK_F1,     'A',       VK_ADD,  'H'};

// What the monkey did and saw, for its figures.
struct MonkeyCounts {
  std::int64_t events = 0;
  std::int64_t clicks = 0;
  std::int64_t drags = 0;
  std::int64_t touchDrags = 0;
  std::int64_t helpPresses = 0;
  std::int64_t helpScreens = 0;  // times the help screen came up
  std::int64_t tempoDialogs = 0;
  std::int64_t pauses = 0;
  std::int64_t ctrlKeys = 0;
  std::int64_t resizes = 0;
  std::int64_t escPairs = 0;     // two Esc presses that must end the session
  std::int64_t helpButtons = 0;  // clicks on the task area's "?"
  std::int64_t cueRequests = 0;  // H, Ctrl+H and clicks on "Podpowiedź"
};

class Monkey {
 public:
  Monkey(Driver& driver, unsigned seed) : d_(driver), random_(seed) {}

  // Acts once; returns whether time may move on.
  bool Act() {
    ++n_.events;
    TCustomForm* window = d_.Window();
    if (Application->ModalStalls() != stalls_) {
      stalls_ = Application->ModalStalls();
      stallNotes_.push_back("stall before event " + std::to_string(n_.events) + " after " + last_);
    }
    if (d_.Ms() - sessionStartMs_ > kSessionBoundMs) {
      hung_ = true;
      window->Close();
      return true;
    }
    if (escapedAtMs_ >= 0 && d_.Ms() - escapedAtMs_ > kAfterEscBoundMs) {
      escapeIgnored_ = true;
      escapeView_ = Describe(d_.Look()) + (d_.Shows("helpScreen") ? " help" : "") + ", last: " + last_;
      escapedAtMs_ = -1;
      window->Close();
      return true;
    }
    const bool help = d_.Shows("helpScreen");
    if (help && !helpShown_) ++n_.helpScreens;
    helpShown_ = help;
    TCustomForm* target = window;
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (f != window && f->Visible()) target = f;  // a dialog the window opened
    }
    if (target != window && target != dialog_) {
      dialog_ = target;
      if (target->Caption() == "Przyspieszenie") ++n_.tempoDialogs;
    } else if (target == window) {
      dialog_ = nullptr;
    }
    last_ = ActOn(window, target);
    last_ += std::string(" on ") + (target == window ? "the window" : "dialog '" + target->Caption() + "'");
    // A dialog waits for its answer with the window's clock standing still: time moves on only
    // once it is closed. Elsewhere, now and then several events at one moment.
    return target == window && Pick(4) != 0;
  }

  void BeginSession() {
    sessionStartMs_ = d_.Ms();
    escapesLeft_ = 0;
    escapedAtMs_ = -1;
    escapeIgnored_ = false;
    helpShown_ = false;
  }
  const MonkeyCounts& Counts() const { return n_; }
  std::int64_t Events() const { return n_.events; }
  bool Hung() const { return hung_; }
  // The session went on past the bound after two Esc presses; what was on the screen then.
  bool EscapeIgnored() const { return escapeIgnored_; }
  const std::string& EscapeView() const { return escapeView_; }
  const std::vector<std::string>& StallNotes() const { return stallNotes_; }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // The middle of a control of the window, in the window's client area; false when it is hidden.
  bool MiddleOf(const std::string& name, TPoint& at) const {
    TControl* c = d_.Find(name);
    if (!c || !d_.Shows(name)) return false;
    at = {c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
    for (TWinControl* p = c->Parent(); p && p != static_cast<TControl*>(d_.Window()); p = p->Parent()) {
      at.X += p->Left();
      at.Y += p->Top();
    }
    return true;
  }

  std::string ActOn(TCustomForm* window, TCustomForm* target) {
    // Two Esc presses in a row that reach the window, each dialog above it closed first by one
    // more: whatever shows, the session must end soon after them.
    if (escapesLeft_ > 0) {
      trv::PressKey(target, VK_ESCAPE);
      if (target == window && --escapesLeft_ == 0) escapedAtMs_ = d_.Ms();
      return "Esc of a pair";
    }
    const int roll = Pick(1000);
    if (target != window) {
      // Dialogs get Esc now and then, so that they close; otherwise keys and clicks.
      if (roll > 900) {
        trv::PressKey(target, VK_ESCAPE);
        return "Esc";
      }
      if (roll < 150) {
        trv::ClickAt(target, Pick(std::max(1, target->ClientWidth())),
                     Pick(std::max(1, target->ClientHeight())));
        return "click";
      }
      // Every key the window takes, too: a dialog must pass none of them on to the window.
      const unsigned short key = kKeys[Pick(sizeof kKeys / sizeof kKeys[0])];
      trv::PressKey(target, key);
      return "key " + std::to_string(key);
    }
    if (roll < 2) {
      trv::PressKey(window, VK_ESCAPE);
      return "Esc";
    }
    if (roll < 3 && escapedAtMs_ < 0) {
      ++n_.escPairs;
      escapesLeft_ = 2;
      return ActOn(window, target);
    }
    if (roll < 5) {
      static const TPoint kSizes[] = {{1024, 768}, {800, 600}, {640, 480}, {1000, 500}, {300, 700}};
      const TPoint size = kSizes[Pick(sizeof kSizes / sizeof kSizes[0])];
      window->SetBounds(0, 0, size.X, size.Y);
      ++n_.resizes;
      return "resize to " + std::to_string(size.X) + "x" + std::to_string(size.Y);
    }
    if (roll < 150) {
      const int x = Pick(std::max(1, target->ClientWidth()));
      const int y = Pick(std::max(1, target->ClientHeight()));
      ++n_.clicks;
      if (roll < 20)
        trv::DoubleClickAt(target, x, y);
      else
        trv::ClickAt(target, x, y);
      return std::string(roll < 20 ? "double click" : "click") + " at " + std::to_string(x) + "," +
             std::to_string(y);
    }
    if (roll < 200) {
      // A drag of a word onto the slot or away, of the slot's word out, or from anywhere.
      static const char* kFrom[] = {"wordTile1", "wordTile2",  "wordTile3",
                                    "wordTile4", "answerSlot", "picture"};
      static const char* kTo[] = {"answerSlot", "answerSlot", "answerSlot",
                                  "picture",    "wordTile2",  "controlBar"};
      TPoint from;
      TPoint to;
      if (!MiddleOf(kFrom[Pick(6)], from))
        from = {Pick(std::max(1, window->ClientWidth())), Pick(std::max(1, window->ClientHeight()))};
      if (!MiddleOf(kTo[Pick(6)], to))
        to = {Pick(std::max(1, window->ClientWidth())), Pick(std::max(1, window->ClientHeight()))};
      const bool touch = Pick(2) == 0;
      ++n_.drags;
      n_.touchDrags += touch;
      // Now and then a key (Esc among them) in the middle of the drag.
      std::function<void()> midway;
      if (Pick(8) == 0) {
        const unsigned short key = Pick(4) == 0 ? VK_ESCAPE : kKeys[Pick(sizeof kKeys / sizeof kKeys[0])];
        midway = [window, key] { trv::PressKey(window, key); };
      }
      trv::DragFromTo(window, from, to, touch, midway);
      return std::string(touch ? "touch" : "mouse") + " drag " + std::to_string(from.X) + "," +
             std::to_string(from.Y) + " to " + std::to_string(to.X) + "," + std::to_string(to.Y);
    }
    if (roll < 215) {
      // The task area's buttons for a pointer, when they show.
      const bool help = Pick(2) == 0;
      TPoint at;
      if (MiddleOf(help ? "helpButton" : "cueButton", at)) {
        ++(help ? n_.helpButtons : n_.cueRequests);
        trv::ClickAt(window, at.X, at.Y);
        return help ? "click on ?" : "click on Podpowiedź";
      }
    }
    if (roll < 230) {
      static const unsigned short kCtrlKeys[] = {'P', 'T', VK_F11, 'A', 'C', 'V', 'Z', VK_F1, 'H'};
      const unsigned short key = kCtrlKeys[Pick(sizeof kCtrlKeys / sizeof kCtrlKeys[0])];
      ++n_.ctrlKeys;
      n_.pauses += key == 'P';
      n_.helpPresses += key == VK_F1;
      n_.cueRequests += key == 'H';
      trv::PressKey(window, key, TShiftState() << ssCtrl);
      return "Ctrl+key " + std::to_string(key);
    }
    const unsigned short key = kKeys[Pick(sizeof kKeys / sizeof kKeys[0])];
    n_.pauses += key == VK_PAUSE;
    n_.helpPresses += key == VK_F1;
    n_.cueRequests += key == 'H';
    trv::PressKey(window, key);
    return "key " + std::to_string(key);
  }

  Driver& d_;
  std::mt19937 random_;
  MonkeyCounts n_;
  std::int64_t sessionStartMs_ = 0;
  bool hung_ = false;
  int escapesLeft_ = 0;
  std::int64_t escapedAtMs_ = -1;
  bool escapeIgnored_ = false;
  std::string escapeView_;
  bool helpShown_ = false;
  TCustomForm* dialog_ = nullptr;
  int stalls_ = 0;
  std::string last_;
  std::vector<std::string> stallNotes_;
};

using Settings = std::vector<std::pair<std::string, std::string>>;

struct MonkeyRun {
  int sessions = 0;
  std::vector<std::string> problems;
  double seconds = 0;
};

// Sessions one after another with these settings until the monkey has used its events.
MonkeyRun RunMonkey(Driver& d, Monkey& monkey, const Settings& settings, std::int64_t budget) {
  for (const auto& [name, value] : settings) d.Set(name, value);
  MonkeyRun run;
  const int stallsBefore = Application->ModalStalls();
  const std::size_t closedBefore = CountInLogs("Ustawienia: ");
  const auto realStart = std::chrono::steady_clock::now();
  const std::int64_t until = monkey.Events() + budget;
  while (monkey.Events() < until && run.problems.size() < 10) {
    monkey.BeginSession();
    const std::size_t received = ReceivedResults().size();
    Application->SetIdleHook([&monkey] { return !monkey.Act(); });
    const int shown = d.Host().Show(run.sessions, 0);
    Application->SetIdleHook(nullptr);
    ++run.sessions;
    const std::string at = "session " + std::to_string(run.sessions) + ": ";
    if (shown != 0) run.problems.push_back(at + "ShowExerForm returned " + std::to_string(shown));
    if (monkey.Hung()) run.problems.push_back(at + "did not end within three hours of virtual time");
    if (monkey.EscapeIgnored())
      run.problems.push_back(at + "still open 10 s after two Esc presses, showing " + monkey.EscapeView());
    if (ReceivedResults().size() != received + 1)
      run.problems.push_back(at + std::to_string(ReceivedResults().size() - received) + " records");
    else if (const std::string why = Inconsistency(ReceivedResults().back().record); !why.empty())
      run.problems.push_back(at + why);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  if (Application->ModalStalls() != stallsBefore)
    run.problems.push_back("modal stalls: " + testing::PrintToString(monkey.StallNotes()));
  // Every session closed in the log with its two entries (a long run spreads over several days).
  const std::size_t closed = CountInLogs("Ustawienia: ") - closedBefore;
  if (closed != static_cast<std::size_t>(run.sessions))
    run.problems.push_back(std::to_string(closed) + " closing entries for " + std::to_string(run.sessions) +
                           " sessions");
  if (CountInLogs("Zamknięcie: "_cp) != CountInLogs("Ustawienia: "))
    run.problems.push_back("the two closing entries differ in number");
  return run;
}

void Report(const char* name, const Monkey& monkey, const MonkeyRun& run, unsigned seed) {
  const MonkeyCounts& n = monkey.Counts();
  std::cout << "monkey " << name << ": " << n.events << " events, " << run.sessions << " sessions, seed "
            << seed << ", " << run.seconds << " s ("
            << static_cast<long>(n.events / std::max(run.seconds, 1e-3)) << " events/s); " << n.clicks
            << " clicks, " << n.drags << " drags (" << n.touchDrags << " by touch), " << n.helpPresses
            << " F1, " << n.helpScreens << " help screens, " << n.tempoDialogs << " tempo dialogs, "
            << n.pauses << " pause keys, " << n.ctrlKeys << " Ctrl keys, " << n.resizes << " resizes, "
            << n.escPairs << " Esc pairs, " << n.helpButtons << " clicks on ?, " << n.cueRequests
            << " cue requests\n";
}

// Short limits, so that time-outs, corrections, level moves and the training's end all come.
const Settings kShortLimits = {{"CkCzasTreningu", "1"},
                               {"ECzasTreningu", "3"},
                               {"CkCzasReakcji", "1"},
                               {"ECzasReakcji", "1"},
                               {"CkMysz", "1"},
                               {"CkEkran", "1"},
                               {"CkInformacjaZmianyPoziomu", "1"},
                               // Cues on, and three words a task.
                               {"CkPodpowiedzGlos", "1"},
                               {"CkPodpowiedzLitera", "1"},
                               {"CkPodpowiedzMniej", "1"},
                               {"CBLiczbaSlow", "3"}};

TEST(Monkey, RandomEventsKeepEverySessionWholeAndEveryRecordConsistent) {
  const std::int64_t budget = FromEnvironment("TRV_MONKEY_EVENTS", 100000);
  const unsigned seed = static_cast<unsigned>(FromEnvironment("TRV_MONKEY_SEED", 22));
  Driver d;
  ASSERT_TRUE(d.Ready());
  Monkey monkey(d, seed);
  const MonkeyRun run = RunMonkey(d, monkey, kShortLimits, budget);
  EXPECT_TRUE(run.problems.empty()) << testing::PrintToString(run.problems);
  EXPECT_GT(run.sessions, 10);
  const MonkeyCounts& n = monkey.Counts();
  // Every way in was taken.
  for (const std::int64_t count : {n.drags, n.touchDrags, n.helpScreens, n.tempoDialogs, n.pauses, n.resizes,
                                   n.escPairs, n.helpButtons, n.cueRequests})
    EXPECT_GT(count, 0);
  Report("short limits", monkey, run, seed);
}

// A session of a therapist's settings on which random input once left the window with neither the
// task nor a message for an hour, and two Esc presses did not end it: the keyboard off, the
// mouse, the touch screen and the bar on, long limits, visual feedback off.
const Settings kKeyboardOff = {{"CkPoziom", "1"},
                               {"UDPoziom", "1"},
                               {"CkCzasTreningu", "1"},
                               {"ECzasTreningu", "48"},
                               {"CkCzasReakcji", "1"},
                               {"ECzasReakcji", "9"},
                               {"CkLiczbaPoprawek", "1"},
                               {"ELiczbaPoprawek", "2"},
                               {"CBInfoPanel", "0"},
                               {"CBSzybkosc", "0"},
                               {"UDPoziomNizszy", "34"},
                               {"UDPoziomWyzszy", "76"},
                               {"CkInformacjaWzrokowa", "0"},
                               {"CkInformacjaSluchowa", "1"},
                               {"CkInformacjaZmianyPoziomu", "1"},
                               {"CkKlawiatura", "0"},
                               {"CkPanel", "1"},
                               {"CkMysz", "1"},
                               {"CkEkran", "1"}};

TEST(Monkey, WithTheKeyboardOffTwoEscPressesStillEndEverySession) {
  const std::int64_t budget = FromEnvironment("TRV_MONKEY_EVENTS", 100000) / 4;
  const unsigned seed = static_cast<unsigned>(FromEnvironment("TRV_MONKEY_SEED", 22));
  Driver d;
  ASSERT_TRUE(d.Ready());
  Monkey monkey(d, seed);
  const MonkeyRun run = RunMonkey(d, monkey, kKeyboardOff, budget);
  EXPECT_TRUE(run.problems.empty()) << testing::PrintToString(run.problems);
  EXPECT_GT(monkey.Counts().escPairs, 0);
  Report("keyboard off", monkey, run, seed);
}

}  // namespace
}  // namespace session_test
