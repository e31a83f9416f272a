// The monkey: random keys and clicks as fast as the virtual clock allows, session after session,
// to the exercise window and to any dialog it opens, through real Qt events. Whatever it does,
// no session may hang (each ends within a bound of virtual time), no modal loop may stall,
// every session hands exactly one results record to the host, every record is consistent, and
// the log closes every session with its two entries.
//
// The run here takes 10^5 events (a few seconds); TRV_MONKEY_EVENTS asks for more, and
// TRV_MONKEY_SEED for another seed, for a long run by hand:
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

class Monkey {
 public:
  Monkey(Driver& driver, unsigned seed) : d_(driver), random_(seed) {}

  // Acts once; returns whether time may move on.
  bool Act() {
    ++events_;
    TCustomForm* window = d_.Window();
    if (Application->ModalStalls() != stalls_) {
      stalls_ = Application->ModalStalls();
      stallNotes_.push_back("stall before event " + std::to_string(events_) + " after " + last_);
    }
    if (d_.Ms() - sessionStartMs_ > kSessionBoundMs) {
      hung_ = true;
      window->Close();
      return true;
    }
    TCustomForm* target = window;
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (f != window && f->Visible()) target = f;  // a dialog the window opened
    }
    const int roll = Pick(1000);
    if (roll < 2 && target == window) {
      trv::PressKey(window, VK_ESCAPE);
      last_ = "Esc";
    } else if (roll < 150) {
      const int x = Pick(std::max(1, target->ClientWidth()));
      const int y = Pick(std::max(1, target->ClientHeight()));
      if (roll < 20)
        trv::DoubleClickAt(target, x, y);
      else
        trv::ClickAt(target, x, y);
      last_ = std::string(roll < 20 ? "double click" : "click") + " at " + std::to_string(x) + "," +
              std::to_string(y);
    } else {
      static const unsigned short kKeys[] = {VK_UP,     VK_DOWN,   VK_LEFT, VK_RIGHT,   VK_SPACE, VK_RETURN,
                                             VK_INSERT, VK_DELETE, VK_BACK, 'N',        VK_PAUSE, VK_MULTIPLY,
                                             VK_TAB,    VK_HOME,   VK_END,  VK_NUMPAD0, VK_F1,    'A'};
      const unsigned short key = kKeys[Pick(sizeof kKeys / sizeof kKeys[0])];
      // Dialogs get Esc now and then, so that they close.
      trv::PressKey(target, target != window && roll > 900 ? VK_ESCAPE : key);
      last_ = "key " + std::to_string(key);
    }
    last_ += std::string(" on ") + (target == window ? "the window" : "dialog '" + target->Caption() + "'");
    // A dialog waits for its answer with the window's clock standing still: time moves on only
    // once it is closed. Elsewhere, now and then several events at one moment.
    return target == window && Pick(4) != 0;
  }

  void BeginSession() { sessionStartMs_ = d_.Ms(); }
  std::int64_t Events() const { return events_; }
  bool Hung() const { return hung_; }
  const std::vector<std::string>& StallNotes() const { return stallNotes_; }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Driver& d_;
  std::mt19937 random_;
  std::int64_t events_ = 0;
  std::int64_t sessionStartMs_ = 0;
  bool hung_ = false;
  int stalls_ = 0;
  std::string last_;
  std::vector<std::string> stallNotes_;
};

TEST(Monkey, RandomEventsKeepEverySessionWholeAndEveryRecordConsistent) {
  const std::int64_t budget = FromEnvironment("TRV_MONKEY_EVENTS", 100000);
  const unsigned seed = static_cast<unsigned>(FromEnvironment("TRV_MONKEY_SEED", 22));
  Driver d;
  ASSERT_TRUE(d.Ready());
  // Short limits, so that time-outs, corrections, level moves and the training's end all come.
  d.Set("CkCzasTreningu", "1");
  d.Set("ECzasTreningu", "3");
  d.Set("CkCzasReakcji", "1");
  d.Set("ECzasReakcji", "1");
  d.Set("CkMysz", "1");
  d.Set("CkInformacjaZmianyPoziomu", "1");
  Monkey monkey(d, seed);
  const int stallsBefore = Application->ModalStalls();
  const std::size_t closedBefore = CountInLogs("Ustawienia: ");
  const auto realStart = std::chrono::steady_clock::now();
  int sessions = 0;
  std::vector<std::string> problems;
  while (monkey.Events() < budget && problems.size() < 10) {
    monkey.BeginSession();
    const std::size_t received = ReceivedResults().size();
    Application->SetIdleHook([&monkey] { return !monkey.Act(); });
    const int shown = d.Host().Show(sessions, 0);
    Application->SetIdleHook(nullptr);
    ++sessions;
    const std::string at = "session " + std::to_string(sessions) + ": ";
    if (shown != 0) problems.push_back(at + "ShowExerForm returned " + std::to_string(shown));
    if (monkey.Hung()) problems.push_back(at + "did not end within three hours of virtual time");
    if (ReceivedResults().size() != received + 1)
      problems.push_back(at + std::to_string(ReceivedResults().size() - received) + " records");
    else if (const std::string why = Inconsistency(ReceivedResults().back().record); !why.empty())
      problems.push_back(at + why);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  EXPECT_EQ(Application->ModalStalls(), stallsBefore) << testing::PrintToString(monkey.StallNotes());
  // Every session closed in the log with its two entries (a long run spreads over several days).
  EXPECT_EQ(CountInLogs("Ustawienia: "), closedBefore + static_cast<std::size_t>(sessions));
  EXPECT_EQ(CountInLogs("Zamknięcie: "_cp), CountInLogs("Ustawienia: "));
  EXPECT_GT(sessions, 10);
  std::cout << "monkey: " << monkey.Events() << " events, " << sessions << " sessions, "
            << ReceivedResults().size() << " records, seed " << seed << ", " << seconds << " s, "
            << static_cast<long>(monkey.Events() / std::max(seconds, 1e-3)) << " events/s\n";
}

}  // namespace
}  // namespace session_test
