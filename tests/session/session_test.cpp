// Whole training sessions through the module's entry points: what the patient sees, what the host
// receives and what the log holds. The fixture (Fixture.cpp) has three levels of two items; every
// session starts with the instruction, and a task's times follow from the waits:
//   instruction      5 / tempo + 1 s
//   judging          1 / tempo + 1 s after the confirmation
//   judged (frame)   5 / tempo + 1 s
//   message          1 s, then the task is recorded and the next one drawn.
// A task answered a whole seconds after it appeared (confirmed right after that tick) therefore
// takes a + 5 s at tempo 2 and records a reaction time of a seconds (at least 1).
#include <gtest/gtest.h>

#include <cmath>

#include "SessionDriver.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/VirtualKeys.h"

namespace session_test {
namespace {

struct Settings {
  int level = 1;
  int training = 30;      // minutes; 0 switches the limit off
  int reaction = 1;       // minutes; 0 switches the limit off
  int corrections = 2;    // -1 switches corrections off
  bool visual = true;
  bool auditory = true;
  bool levelInfo = false;
  int info = 2;  // everything
  int tempo = 2;
};

void Configure(Driver& d, const Settings& s) {
  d.Set("CkPoziom", "1");
  d.Set("UDPoziom", std::to_string(s.level));
  d.Set("CkCzasTreningu", s.training > 0 ? "1" : "0");
  if (s.training > 0) d.Set("ECzasTreningu", std::to_string(s.training));
  d.Set("CkCzasReakcji", s.reaction > 0 ? "1" : "0");
  if (s.reaction > 0) d.Set("ECzasReakcji", std::to_string(s.reaction));
  d.Set("CkLiczbaPoprawek", s.corrections >= 0 ? "1" : "0");
  if (s.corrections >= 0) d.Set("ELiczbaPoprawek", std::to_string(s.corrections));
  d.Set("CkInformacjaWzrokowa", s.visual ? "1" : "0");
  d.Set("CkInformacjaSluchowa", s.auditory ? "1" : "0");
  d.Set("CkInformacjaZmianyPoziomu", s.levelInfo ? "1" : "0");
  d.Set("CkKlawiatura", "1");
  d.Set("CkMysz", "1");
  d.Set("CBInfoPanel", std::to_string(s.info));
  d.Set("CBSzybkosc", std::to_string(s.tempo - 1));
}

// The task's answer after waiting a whole seconds from the moment it appeared.
void AnswerAfter(Driver& d, int seconds, bool right) {
  auto shown = std::make_shared<std::int64_t>(-1);
  d.WaitFor([&d, shown] {
    if (!d.TaskAwaitsAnswer()) return false;
    *shown = d.Ms();
    return true;
  });
  d.WaitFor([&d, shown, seconds] { return d.Ms() >= *shown + seconds * 1000; });
  d.Answer(right);
}

void EscWhenTaskShows(Driver& d) {
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_ESCAPE); });
}

const double kSecond = trv::kOneSecond;

// The log's two closing entries, as the session line and the results line.
struct Closing {
  std::string session;
  std::string results;
};
Closing ClosingEntries(const Driver& d) {
  Closing c;
  for (const std::string& e : d.NewLogEntries()) {
    if (e.rfind("Zamknięcie: "_cp, 0) == 0) c.session = e;
    if (e.rfind("Ustawienia: ", 0) == 0) c.results = e;
  }
  return c;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

TEST(Session, RightThroughoutClimbsToTheTopLevelAndEnds) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  // Two tasks per level over three levels, answered after 2, 3 | 4, 2 | 5, 3 seconds.
  for (int wait : {2, 3, 4, 2, 5, 3}) AnswerAfter(d, wait, true);
  EXPECT_EQ(d.Run(11, 22), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();

  // The instruction shows for 3 s, then six tasks of 2+5, 3+5, ... seconds: 3 + 19 + 30 = 52 s.
  const auto& t = d.Timeline();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front().view.message, "Proszę wybrać właściwą nazwę."_cp) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.task; }), 3000) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "DOBRZE" && v.slotFrame == "green"; }), 6000)
      << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.message == "KONIEC TRENINGU"; }), 52000) << d.TimelineText();
  EXPECT_EQ(d.Ms(), 56000) << "KONIEC TRENINGU stays 7 / 2 + 1 s, then the window closes";

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.HostArg1, 11);
  EXPECT_EQ(r.HostArg2, 22);
  EXPECT_EQ(r.LevelStart, 1);
  EXPECT_EQ(r.LevelStop, 3);
  EXPECT_EQ(r.Correct, 6);
  EXPECT_EQ(r.Incorrect, 0);
  EXPECT_EQ(r.Total, 6);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_EQ(r.Pauses, 0);
  EXPECT_EQ(r.Corrections, 0);
  EXPECT_FLOAT_EQ(r.Score, 100.0f);
  EXPECT_FLOAT_EQ(r.MinReaction, 2.0f);
  EXPECT_FLOAT_EQ(r.MaxReaction, 5.0f);
  // Level means 2.5, 3 and 4.
  EXPECT_FLOAT_EQ(r.MeanReaction, (2.5f + 3.0f + 4.0f) / 3);
  EXPECT_TRUE(Near(r.WorkTime, 56 * kSecond)) << r.WorkTime / kSecond;
  EXPECT_TRUE(Near(r.PauseTime, 0));
  EXPECT_EQ(r.Percent, 99.0);
  EXPECT_FALSE(r.UsrBreak);
  EXPECT_FALSE(ReceivedResults()[0].props.empty());

  // The reached level is written back into the panel, so the next session starts there.
  EXPECT_EQ(d.Get("UDPoziom"), "3");

  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=6;CzasPracy=0:00:56;Percent=99;UsrBreak=0;Props="_cp, 0), 0u)
      << log.session;
  EXPECT_EQ(log.session.substr(log.session.size() - 8), "Script=;") << log.session;
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=3;Correct=6;Incorrect=0;Total=6;TimeExp=0;");
  EXPECT_TRUE(Application->RecordedMessages().empty());
}

}  // namespace
}  // namespace session_test
