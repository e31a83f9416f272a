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

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "SessionDriver.h"
#include "controlbar/Cclockmsz.h"
#include "controlbar/Infopanel.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Exception.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/MessageBoxes.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"

namespace session_test {
namespace {

// The defaults give a session on level 1 with both time limits, two corrections and tempo 2, and a
// test names only what it changes, as in {.training = 1, .reaction = 1}. Designated initializers
// must follow the declaration order, so moving a field breaks the calls that name two of them the
// other way round.
struct Settings {
  int level = 1;
  int training = 30;    // minutes; 0 switches the limit off
  int reaction = 1;     // minutes; 0 switches the limit off
  int corrections = 2;  // -1 switches corrections off
  bool visual = true;
  bool auditory = true;
  bool levelInfo = false;
  int info = 2;  // everything
  int tempo = 2;
};

// Writes the settings through the panel's controls, by control name and as text, the way a
// therapist would fill them in. Each switch is written either way, "1" or "0", because the panel
// keeps its values between sessions (the reached level is even written back into it) and a switch
// left out would keep its last state.
void Configure(Driver& d, const Settings& s) {
  d.Set("CkPoziom", "1");
  d.Set("UDPoziom", std::to_string(s.level));
  // A limit of 0 minutes only clears the check box. The number beside it is not written and keeps
  // its former value, so nothing should read that number while the box is off.
  d.Set("CkCzasTreningu", s.training > 0 ? "1" : "0");
  if (s.training > 0) d.Set("ECzasTreningu", std::to_string(s.training));
  d.Set("CkCzasReakcji", s.reaction > 0 ? "1" : "0");
  if (s.reaction > 0) d.Set("ECzasReakcji", std::to_string(s.reaction));
  // Here 0 is a real setting, unlike for the two time limits: corrections are on but none is
  // granted. Only a negative value clears the box, hence >= 0 where the limits above test > 0.
  d.Set("CkLiczbaPoprawek", s.corrections >= 0 ? "1" : "0");
  if (s.corrections >= 0) d.Set("ELiczbaPoprawek", std::to_string(s.corrections));
  d.Set("CkInformacjaWzrokowa", s.visual ? "1" : "0");
  d.Set("CkInformacjaSluchowa", s.auditory ? "1" : "0");
  d.Set("CkInformacjaZmianyPoziomu", s.levelInfo ? "1" : "0");
  d.Set("CkKlawiatura", "1");
  d.Set("CkMysz", "1");
  d.Set("CBInfoPanel", std::to_string(s.info));
  // The tempo list counts from 0, so tempo 2 is written as "1". The tempo dialog's test reads the
  // same control back and finds "2" for tempo 3.
  d.Set("CBSzybkosc", std::to_string(s.tempo - 1));
}

// The task's answer after waiting a whole seconds from the moment it appeared.
void AnswerAfter(Driver& d, int seconds, bool right) {
  // The steps queued here run inside Run(), long after this function has returned, so a local
  // variable would be gone by then. The first step stores the moment in shared memory, the second
  // one measures from it, and the lambdas keep it alive.
  auto shown = std::make_shared<std::int64_t>(-1);
  // The condition also notes the time: the check that first finds the task awaiting an answer
  // stores d.Ms() and ends the wait. The count therefore starts when this step first sees the
  // task, which is later than the task's appearance if earlier steps have already let time pass on
  // it.
  d.WaitFor([&d, shown] {
    if (!d.TaskAwaitsAnswer()) return false;
    *shown = d.Ms();
    return true;
  });
  // With 0 seconds the condition holds at its first check and the answer follows at once, which
  // the corrections test uses to confirm in the very moment answering resumes. The answer is
  // queued as a step of its own, so it cannot overtake the wait.
  d.WaitFor([&d, shown, seconds] { return d.Ms() >= *shown + seconds * 1000; });
  d.Answer(right);
}

// The usual way to end a scripted session: the task on screen is dropped without being recorded,
// and the closing message then stays 7 / tempo + 1 s. At tempo 2 a task that appears at 14 s thus
// gives a session that ends at 18 s.
void EscWhenTaskShows(Driver& d) {
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_ESCAPE); });
}

// Times in the records are fractions of a day, as the midnight test shows by taking floor(now) + 1
// for the next midnight. One second is about 1.16e-5, so work times are compared as multiples of
// this constant and divided by it when printed.
const double kSecond = trv::kOneSecond;

// The log's two closing entries, as the session line and the results line.
struct Closing {
  std::string session;
  std::string results;
};
// Searches the entries the driver counts as new and keeps the last match of each kind. A line that
// was not written leaves its string empty, so the comparisons on it fail with an empty text. How
// often each line was written is not visible here; RunEndingBehind counts that itself.
Closing ClosingEntries(const Driver& d) {
  Closing c;
  for (const std::string& e : d.NewLogEntries()) {
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of the entry. The prefix has Polish letters and goes through _cp to
    // compare with the log's bytes; the next one is plain ASCII and reads the same in both
    // encodings.
    if (e.rfind("Zamknięcie: "_cp, 0) == 0) c.session = e;
    if (e.rfind("Ustawienia: ", 0) == 0) c.results = e;
  }
  return c;
}

// In days, 1e-6 is about 0.09 s: wide enough for the rounding of sums of day fractions, yet far
// below the one-second ticks the tests count in, so a result that is one tick off still fails.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Follows an unbroken run of right answers to the end of the material. The tasks appear at 3, 10,
// 18, 27, 34 and 44 s, each lasting its answer time plus 5 s, and the sixth is recorded at 52 s,
// where no level is left and the closing message comes up.
TEST(Session, RightThroughoutClimbsToTheTopLevelAndEnds) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  // Two tasks per level over three levels, answered after 2, 3 | 4, 2 | 5, 3 seconds.
  for (int wait : {2, 3, 4, 2, 5, 3}) AnswerAfter(d, wait, true);
  // The steps queued so far run only inside this call, which returns when the session's window has
  // closed. It answers 0 for a session that ended normally and -1 for one that an error ended; the
  // two numbers must come back unchanged in the host's record.
  EXPECT_EQ(d.Run(11, 22), 0);
  // A step whose condition does not come true holds up the steps behind it, and the expectations
  // inside those would go unchecked without a failure. Asking for 0 steps left is what proves that
  // the whole script ran, so each scripted test needs this line after Run().
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();

  // The instruction shows for 3 s, then six tasks of 2+5, 3+5, ... seconds: 3 + 19 + 30 = 52 s.
  const auto& t = d.Timeline();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front().view.message, "Proszę wybrać właściwą nazwę."_cp) << d.TimelineText();
  // When() gives the time of the first moment in the timeline that satisfies the condition, or -1
  // if there is none. An optional second argument makes it start looking at that time, which later
  // tests need when the same state occurs more than once.
  EXPECT_EQ(d.When([](const View& v) { return v.task; }), 3000) << d.TimelineText();
  // The first task appears at 3 s and is confirmed after 2 s, at 5 s; judging takes 1 / 2 + 1 = 1
  // s in whole numbers, so the verdict shows at 6 s.
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "DOBRZE" && v.slotFrame == "green"; }), 6000)
      << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.message == "KONIEC TRENINGU"; }), 52000) << d.TimelineText();
  EXPECT_EQ(d.Ms(), 56000) << "KONIEC TRENINGU stays 7 / 2 + 1 s, then the window closes";

  // An ASSERT and not an EXPECT, because the next line takes element 0 of the list. The exact
  // count also shows that the host was called once and not again while the window closed.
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
  // The score follows (share of right answers - 0.5) / (1 + penalties) * 200. With 6 of 6 right
  // and no corrections or timeouts that is 0.5 / 1 * 200 = 100; the later tests work out the
  // penalised cases.
  EXPECT_FLOAT_EQ(r.Score, 100.0f);
  EXPECT_FLOAT_EQ(r.MinReaction, 2.0f);
  EXPECT_FLOAT_EQ(r.MaxReaction, 5.0f);
  // Level means 2.5, 3 and 4.
  EXPECT_FLOAT_EQ(r.MeanReaction, (2.5f + 3.0f + 4.0f) / 3);
  // The working time covers the whole session, instruction and closing message included: 52 s
  // until the last task is recorded and 4 s of KONIEC TRENINGU. The mean above is taken over the
  // level means and not over the six answers, whose plain mean would be 19 / 6.
  EXPECT_TRUE(Near(r.WorkTime, 56 * kSecond)) << r.WorkTime / kSecond;
  EXPECT_TRUE(Near(r.PauseTime, 0));
  EXPECT_EQ(r.Percent, 99.0);
  EXPECT_FALSE(r.UsrBreak);
  EXPECT_FALSE(ReceivedResults()[0].props.empty());

  // The reached level is written back into the panel, so the next session starts there.
  EXPECT_EQ(d.Get("UDPoziom"), "3");

  const Closing log = ClosingEntries(d);
  // Only the part up to Props= is compared, since what follows it is not fixed here. The end of
  // the line is checked separately below, where 8 is the length of "Script=;".
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=6;CzasPracy=0:00:56;Percent=99;UsrBreak=0;Props="_cp, 0),
            0u)
      << log.session;
  EXPECT_EQ(log.session.substr(log.session.size() - 8), "Script=;") << log.session;
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=3;Correct=6;Incorrect=0;Total=6;TimeExp=0;");
  EXPECT_TRUE(Application->RecordedMessages().empty());
}

// With corrections off, a wrong answer is followed directly by the right one: the verdict stays 3
// s, and then the tiles and the divider give way to the right word in the green-framed slot. The
// checks on the tiles run as a step while that view is up, because the timeline does not record
// their captions.
TEST(Session, WrongAnswerWithoutCorrectionsShowsTheRightAnswer) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.corrections = -1});
  AnswerAfter(d, 2, false);
  d.WaitFor([&d] { return d.Look().feedback == "PRAWIDŁOWE WYKONANIE"_cp; });
  d.Do([&d] {
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(d.Shows("wordTile" + std::to_string(k)));
    EXPECT_FALSE(d.Shows("divider"));
    // The tile is hidden at this point, as checked just above, but it still carries a caption. Its
    // word must be one of the fixture's right words.
    EXPECT_EQ(RightWords().count(d.Caption("wordTile1")), 1u) << "tile 1 holds the right word for the slot";
  });
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();

  // Confirmed at 5 s, judged at 6 s, the right answer from 9 s to 13 s (6 / 2 + 1), recorded at
  // 14 s; Esc on the next task closes at 18 s.
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "ŹLE"_cp && v.slotFrame == "red"; }), 6000)
      << d.TimelineText();
  const std::int64_t shown =
      d.When([](const View& v) { return v.feedback == "PRAWIDŁOWE WYKONANIE"_cp && v.slotFrame == "green"; });
  EXPECT_EQ(shown, 9000) << d.TimelineText();
  // The search has to start at the moment the right answer came up. Without the second argument
  // the first view without a task would be the instruction at the start of the session.
  EXPECT_EQ(d.When([](const View& v) { return !v.task; }, shown), 13000) << d.TimelineText();
  EXPECT_EQ(d.Ms(), 18000);

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Correct, 0);
  EXPECT_EQ(r.Incorrect, 1);
  EXPECT_EQ(r.Corrections, 0);
  EXPECT_EQ(r.TimeExp, 0);
  EXPECT_EQ(r.LevelStart, 1);
  EXPECT_EQ(r.LevelStop, 1);
  // No right answer out of one and no penalties: (0 - 0.5) / 1 * 200 = -100, the lower end for a
  // session without corrections or timeouts in which nothing was right.
  EXPECT_FLOAT_EQ(r.Score, -100.0f);
  // A wrong answer's reaction time does count for the minimum and the maximum, so both are 2 s
  // here although the mean stays 0.
  EXPECT_FLOAT_EQ(r.MinReaction, 2.0f);
  EXPECT_FLOAT_EQ(r.MaxReaction, 2.0f);
  EXPECT_FLOAT_EQ(r.MeanReaction, 0.0f);  // the mean counts right answers only
  EXPECT_TRUE(Near(r.WorkTime, 18 * kSecond));
  EXPECT_EQ(r.Percent, 0.0);
  EXPECT_TRUE(r.UsrBreak);
  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=1;CzasPracy=0:00:18;Percent=0;UsrBreak=1;Props="_cp, 0),
            0u)
      << log.session;
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=1;Correct=0;Incorrect=1;Total=1;TimeExp=0;");
}

// Spends both corrections and then gets the right answer shown. All three attempts belong to one
// task: the record counts one task and one wrong answer, and the attempts appear only as
// Corrections and in the score's divisor.
TEST(Session, TwoCorrectionsThenTheRightAnswer) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.corrections = 2});
  auto wrongWord = std::make_shared<std::string>();
  AnswerAfter(d, 1, false);
  d.WaitFor([&d] { return d.Look().feedback == "PROSZĘ POPRAWIĆ"_cp; });
  // The word has to be read while the request to correct is on screen. When answering resumes it
  // has gone back to its tile and the slot holds dots, so the next step could no longer tell which
  // word had been chosen.
  d.Do([&d, wrongWord] { *wrongWord = d.Caption("answerSlot"); });
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d, wrongWord] {
    // The word went back to its tile, which is highlighted; the slot shows the dots again.
    const int k = d.Highlighted();
    // Highlighted() gives 0 for the slot and 1 to 4 for the tiles. The ASSERT leaves only this
    // step, before a tile name is built from a number that stands for no tile.
    ASSERT_GE(k, 1);
    // The slot shows its word between spaces, so the tile's caption is looked for inside the
    // slot's text instead of being compared with it.
    EXPECT_NE(wrongWord->find(d.Caption("wordTile" + std::to_string(k))), std::string::npos);
    EXPECT_EQ(d.Caption("answerSlot").find_first_not_of(". "), std::string::npos) << d.Caption("answerSlot");
  });
  AnswerAfter(d, 0, false);
  AnswerAfter(d, 0, false);  // after the second correction
  d.WaitFor([&d] { return d.Look().feedback == "PRAWIDŁOWE WYKONANIE"_cp; });
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();

  // Reduces the timeline to the order of the captions: views without feedback are skipped and a
  // caption equal to the last one kept is not added again. The many views taken while one caption
  // is up thus count once, and only the sequence is compared.
  std::vector<std::string> captions;
  for (const Moment& m : d.Timeline())
    if (!m.view.feedback.empty() && (captions.empty() || captions.back() != m.view.feedback))
      captions.push_back(m.view.feedback);
  EXPECT_EQ(captions, (std::vector<std::string>{"ŹLE"_cp, "PROSZĘ POPRAWIĆ"_cp, "ŹLE"_cp,
                                                "PROSZĘ POPRAWIĆ"_cp, "ŹLE"_cp, "PRAWIDŁOWE WYKONANIE"_cp}))
      << d.TimelineText();
  // Attempts confirmed at 4, 11 and 18 s; judged a second later; corrections at 8 and 15 s, back
  // to answering 3 s later; the right answer at 22 s for 4 s; recorded at 27 s, closed at 31 s.
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "PRAWIDŁOWE WYKONANIE"_cp; }), 22000)
      << d.TimelineText();
  EXPECT_EQ(d.Ms(), 31000);

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Incorrect, 1);
  EXPECT_EQ(r.Corrections, 2) << "three wrong answers, two of them corrected";
  // (0 - 0.5) / (1 + 2 / 1 * 0.2) * 200
  EXPECT_FLOAT_EQ(r.Score, -0.5f / 1.4f * 200.0f);
  // The third attempt's reaction time counts from the end of the second correction: 0 s, so 1 s.
  EXPECT_FLOAT_EQ(r.MinReaction, 1.0f);
  EXPECT_TRUE(Near(r.WorkTime, 31 * kSecond));
  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=1;Correct=0;Incorrect=1;Total=1;TimeExp=0;");
}

// Lets the first task time out and uses a pause on the second to read the running figures. The
// task appears at 3 s and its 60 s are over at 63 s, but the limit counts as passed only at the
// following tick, 64 s; from there the views change tick by tick until the task is recorded at 71
// s.
TEST(Session, ReactionTimeRunsOut) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.reaction = 1});
  // The first task is left unanswered; Esc on the second.
  d.WaitFor([&d] { return d.Ms() > 3000 && d.Look().feedback == "MINĄŁ CZAS"_cp; });
  d.Do([&d] { EXPECT_FALSE(d.Look().buttons); });
  d.WaitFor([&d] { return d.Look().feedback == "PRAWIDŁOWE WYKONANIE"_cp; });
  // The summary of a pause on the next task counts the timed-out task's reaction time: 68 s on
  // screen less 7 s of waiting (3 over time, 3 with the right answer, 1 message).
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] {
    // The summary is filled in as the key is handled, so it can be read in the same step, with no
    // time passing in between.
    d.Key(VK_PAUSE);
    auto* summary = static_cast<InfoPanel*>(d.Find("summaryPanel"));
    EXPECT_EQ(summary->WorkTime()->Caption(), "0:01:01");
    EXPECT_EQ(summary->DelayedCount()->Caption(), "1");
    EXPECT_EQ(summary->WrongCount()->Caption(), "1");
    // A timed-out task counts both as delayed and as wrong, one each, and the delayed share comes
    // to half. Shares are shown with two decimals and a decimal comma, so the text is compared as
    // it stands.
    EXPECT_EQ(summary->DelayedShare()->Caption(), "50,00");
    // Esc works from within the pause too. The task behind it is not recorded, and the session
    // closes 4 s after 71 s.
    d.Key(VK_ESCAPE);
  });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();

  // Shown at 3 s: the deadline 63 s passes at the tick of 64 s, where the buttons and the clock go
  // at once; "MINĄŁ CZAS" on the next two ticks; the right answer on the third, for 3 s.
  const std::int64_t gone = d.When([](const View& v) { return v.task && !v.buttons && !v.clock; }, 3001);
  // The search starts at 3001 ms, just after the task came up. Both the buttons and the clock must
  // be gone in one view, which shows that answering is cut off one tick before the caption tells
  // the patient.
  EXPECT_EQ(gone, 64000) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "MINĄŁ CZAS"_cp; }), 65000) << d.TimelineText();
  EXPECT_EQ(
      d.When([](const View& v) { return v.feedback == "PRAWIDŁOWE WYKONANIE"_cp && v.slotFrame == "green"; }),
      67000)
      << d.TimelineText();
  EXPECT_EQ(d.Ms(), 75000) << "recorded at 71 s, Esc then closes after 4 s";

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Correct, 0);
  EXPECT_EQ(r.Incorrect, 1);
  EXPECT_EQ(r.TimeExp, 1);
  // No answer in time: the level's minimum stays 60 and its maximum 0, so the session's becomes 1.
  EXPECT_FLOAT_EQ(r.MinReaction, 1.0f);
  EXPECT_FLOAT_EQ(r.MaxReaction, 0.0f);
  EXPECT_FLOAT_EQ(r.MeanReaction, 0.0f);
  // (0 - 0.5) / (1 + 0 + 1 / 1 * 0.8) * 200
  EXPECT_FLOAT_EQ(r.Score, -0.5f / 1.8f * 200.0f);
  EXPECT_TRUE(Near(r.WorkTime, 75 * kSecond));
  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=1;CzasPracy=0:01:15;Percent=0;UsrBreak=1;"_cp, 0), 0u)
      << log.session;
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=1;Correct=0;Incorrect=1;Total=1;TimeExp=1;");
}

// Pauses the second task for 10 s, 2 s after it appeared, and follows the clocks across it.
// Several figures treat the pause differently: the bar's working time and the reaction time leave
// it out, while the record's WorkTime includes it and gives its length again in PauseTime.
TEST(Session, PauseShowsTheSummaryAndBothClocksGoOnWhereTheyStopped) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.reaction = 1});
  AnswerAfter(d, 2, true);  // shown at 3 s, recorded at 10 s with 2 s
  // The helpers read the controls anew at each call. The steps capture them by reference, which
  // holds because Run() is called in this function and the steps are used up before it returns.
  auto clockFraction = [&d] { return static_cast<CClock*>(d.Clock())->Fraction(); };
  auto worked = [&d] { return d.Caption("LabelTimeExpired"); };
  d.WaitFor([&d] { return d.Ms() >= 12000 && d.TaskAwaitsAnswer(); });
  d.Do([&] {
    EXPECT_EQ(worked(), "0:00:12");
    // The clock runs down over the 60 s reaction limit: 2 s after the task appeared at 10 s it
    // stands at 58 / 60.
    EXPECT_FLOAT_EQ(clockFraction(), 1.0f - 2.0f / 60);
    d.Key(VK_PAUSE);
    const View v = d.Look();
    EXPECT_EQ(v.message, "PAUZA");
    EXPECT_TRUE(v.summary);
    EXPECT_FALSE(v.task);
    EXPECT_FALSE(d.Shows("PTak"));
    auto* summary = static_cast<InfoPanel*>(d.Find("summaryPanel"));
    EXPECT_EQ(summary->CorrectCount()->Caption(), "1");
    EXPECT_EQ(summary->CorrectShare()->Caption(), "100,00");
    EXPECT_EQ(summary->WrongShare()->Caption(), "0,00");
    // The summary's working time is the sum of the recorded reaction times, 2 s for the one
    // finished task, and not the 12 s on the bar. The time left follows from the same sum: 30
    // minutes less 2 s is 0:29:58.
    EXPECT_EQ(summary->WorkTime()->Caption(), "0:00:02");
    EXPECT_EQ(summary->TimeLeft()->Caption(), "0:29:58");
    EXPECT_EQ(summary->LevelStart()->Caption(), "1");
    EXPECT_EQ(summary->PauseMoment()->Caption().rfind("2026-03-15 ", 0), 0u);
    // Keys other than Pause and Esc do nothing now.
    d.Key(VK_INSERT);
    EXPECT_EQ(d.Look().message, "PAUZA");
  });
  d.WaitMs(10000);
  d.Do([&] {
    EXPECT_TRUE(d.Look().summary);
    EXPECT_EQ(worked(), "0:00:12") << "the working time stands still in the pause";
    d.Key(VK_PAUSE);
    EXPECT_FALSE(d.Look().summary);
    EXPECT_TRUE(d.TaskAwaitsAnswer());
  });
  d.WaitMs(1000);
  d.Do([&] {
    // The pause lasted from 12 s to 22 s, so at 23 s the session has worked for 13 s, and the
    // reaction clock has used up 3 s of its 60. Both would be 10 s further on if the pause were
    // counted.
    EXPECT_EQ(worked(), "0:00:13");
    EXPECT_FLOAT_EQ(clockFraction(), 1.0f - 3.0f / 60);
  });
  d.WaitMs(1000);
  d.Answer(true);  // 2 s of answering before the pause and 2 s after it
  // The next task's working time still leaves out the pause of the task before.
  d.WaitFor([&d] { return d.Ms() >= 30000 && d.TaskAwaitsAnswer(); });
  d.Do([&] {
    // The answer at 24 s is recorded at 29 s. At 30 s the bar must read 20 s, so the 10 s have to
    // be kept for the whole session and not only for the task they interrupted.
    EXPECT_EQ(worked(), "0:00:20");
    d.Key(VK_ESCAPE);
  });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  EXPECT_EQ(d.Ms(), 34000) << d.TimelineText();

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 2);
  EXPECT_EQ(r.Correct, 2);
  EXPECT_EQ(r.Pauses, 1);
  EXPECT_TRUE(Near(r.PauseTime, 10 * kSecond)) << r.PauseTime / kSecond;
  // The session lasts from 0 to 34 s by the clock, with the pause inside it. Taking the pause off
  // here as well would give 24 s.
  EXPECT_TRUE(Near(r.WorkTime, 34 * kSecond)) << r.WorkTime / kSecond;
  EXPECT_FLOAT_EQ(r.MinReaction, 2.0f);
  EXPECT_FLOAT_EQ(r.MaxReaction, 4.0f);
  EXPECT_FLOAT_EQ(r.MeanReaction, 3.0f);
  EXPECT_FLOAT_EQ(r.Score, 100.0f);
  EXPECT_EQ(r.LevelStart, 1);
  EXPECT_EQ(r.LevelStop, 1);
  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=1;Correct=2;Incorrect=0;Total=2;TimeExp=0;");
}

struct EscCase {
  const char* name;
  std::int64_t firstAt;   // ms of the first Esc (after the task appeared at 3000, or 0)
  std::int64_t secondAt;  // ms of a second Esc, or -1
  std::int64_t closedAt;
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter in
// failure reports. Without it the report would list the object's raw bytes.
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class EscTest : public testing::TestWithParam<EscCase> {};

// One Esc starts the closing message and a second one cuts it short. Waiting for KONIEC TRENINGU
// before the second key makes sure that it meets the ending and not the task.
TEST_P(EscTest, EndsTheSessionWithoutRecordingTheTaskOnScreen) {
  const EscCase& c = GetParam();
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.WaitFor([&d, &c] { return d.Ms() >= c.firstAt; });
  d.Do([&d] { d.Key(VK_ESCAPE); });
  d.WaitFor([&d] { return d.Look().message == "KONIEC TRENINGU"; });
  if (c.secondAt >= 0) {
    d.WaitFor([&d, &c] { return d.Ms() >= c.secondAt; });
    d.Do([&d] { d.Key(VK_ESCAPE); });
  }
  EXPECT_EQ(d.Run(5, 6), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  EXPECT_EQ(d.Ms(), c.closedAt) << d.TimelineText();

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 0);
  // With no task recorded the record holds 100 and 0 for the two levels, a pair that no session
  // with a recorded task gives here. The results line in the log shows the same pair.
  EXPECT_EQ(r.LevelStart, 100);
  EXPECT_EQ(r.LevelStop, 0);
  EXPECT_TRUE(r.UsrBreak);
  EXPECT_EQ(r.HostArg1, 5);
  EXPECT_EQ(r.HostArg2, 6);
  const Closing log = ClosingEntries(d);
  // The seconds differ from case to case (4, 5 or 8), so the comparison stops after the minutes
  // and the rest of the line is looked for separately.
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=0;CzasPracy=0:00:"_cp, 0), 0u) << log.session;
  EXPECT_NE(log.session.find(";Percent=0;UsrBreak=1;Props="), std::string::npos) << log.session;
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=100;LevelStop=0;Correct=0;Incorrect=0;Total=0;TimeExp=0;");
}

// At tempo 2 the closing message lasts 7 / 2 + 1 = 4 s: Esc at 4 s closes at 8 s, and during the
// instruction at 0 s it closes at 4 s. A second Esc at 5 s closes in that same moment. The names
// become part of the test names, where GoogleTest wants only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Session, EscTest,
                         testing::Values(EscCase{"OnceDuringATask", 4000, -1, 8000},
                                         EscCase{"TwiceClosesAtOnce", 4000, 5000, 5000},
                                         EscCase{"OnceDuringTheInstruction", 0, -1, 4000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the training time the task keeps its own reaction limit: a patient who does nothing waits
// until the task's deadline (4 s + 60 s), not a whole reaction time from the training's end.
TEST(Session, AfterTheTrainingTimeTheTaskKeepsItsReactionLimit) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.training = 1, .reaction = 1});
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.When([](const View& v) { return v.message == "MINĄŁ CZAS TRENINGU"_cp; }), 64000)
      << d.TimelineText();
  EXPECT_EQ(d.Ms(), 68000);
  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 0);
  EXPECT_FALSE(r.UsrBreak);
  EXPECT_EQ(
      ClosingEntries(d).session.rfind("Zamknięcie: Ekranow=0;CzasPracy=0:01:08;Percent=0;UsrBreak=0;"_cp, 0),
      0u);
}

TEST(Session, TrainingTimeRunsOutDuringATask) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.training = 1, .reaction = 2});
  // Past the training time (60 s) the task on screen is still judged when confirmed at 65 s,
  // within its own reaction time.
  d.WaitFor([&d] { return d.Ms() >= 65000; });
  d.Do([&d] { EXPECT_EQ(d.Caption("LabelTimeLeft"), "0:00:00") << "the time to the end stops at 0"; });
  d.Answer(true);
  d.WaitFor([&d] { return d.Look().message == "MINĄŁ CZAS TRENINGU"_cp; });
  d.Do([&d] {
    d.Key(VK_PAUSE);  // keys are blocked now
    EXPECT_EQ(d.Look().message, "MINĄŁ CZAS TRENINGU"_cp);
    EXPECT_FALSE(d.Look().summary);
  });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "MINĄŁ CZAS"_cp; }), -1) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "DOBRZE"; }), 66000) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.message == "MINĄŁ CZAS TRENINGU"_cp; }), 70000)
      << d.TimelineText();
  EXPECT_EQ(d.Ms(), 74000);

  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 0) << "the task on screen when the time ran out is not recorded";
  EXPECT_FALSE(r.UsrBreak);
  EXPECT_TRUE(Near(r.WorkTime, 74 * kSecond));
  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=0;CzasPracy=0:01:14;Percent=0;UsrBreak=0;Props="_cp, 0),
            0u)
      << log.session;
}

// The name is the one the control is found by, and the numbers are compared with its Left, Top,
// Width and Height as they stand.
struct Bounds {
  const char* name;
  int left, top, width, height;
};

struct LayoutCase {
  int w, h;
  std::vector<Bounds> bounds;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

// Checks the layout with a task on screen. Example for 1024 x 768: the picture's side is 0.45 of
// the height, 345, its top a fifth of it, 153, and it is centred left of the divider, (665 - 345)
// / 2 = 160. Each frame reaches 7 pixels beyond its tile or slot on every side, hence 675 against
// 682 and 337 against 323. The bar takes the lowest eighth, 96 pixels.
TEST_P(LayoutTest, ATaskIsLaidOutInProportionToTheScreen) {
  const LayoutCase& c = GetParam();
  Driver d(c.w, c.h);
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&] {
    for (const Bounds& b : c.bounds) {
      TControl* control = d.Find(b.name);
      // Stops the step at a name that was not found, before the pointer is used, and the message
      // says which control is missing.
      ASSERT_NE(control, nullptr) << b.name;
      EXPECT_EQ(control->Left(), b.left) << b.name;
      EXPECT_EQ(control->Top(), b.top) << b.name;
      EXPECT_EQ(control->Width(), b.width) << b.name;
      EXPECT_EQ(control->Height(), b.height) << b.name;
    }
    // The first Esc starts the ending and the second closes the window at once, so the test does
    // not have to wait out the closing message.
    d.Key(VK_ESCAPE);
    d.Key(VK_ESCAPE);
  });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u);
  // Screen is a global object that outlives this test, so the size is put back and does not carry
  // over to the next one. The other tests that resize the window do the same at their end.
  Screen->SetSize(1024, 768);
}

// 1024 x 768 (u = 64, divider at trunc(0.65 * 1024)) and 800 x 600 (u = 50, divider at 520). The
// tiles' tops follow the picture's first top, one eighth of the height: trunc(H / 8 + i * 1.45 * u).
// 320 x 240 is the size a window has before it is first laid out, so maximizing to it changes no
// size; the session's start lays it out all the same. (At 240 the question's top, H / 5 - 100,
// lies above the screen.)
INSTANTIATE_TEST_SUITE_P(
    Session, LayoutTest,
    testing::Values(LayoutCase{1024,
                               768,
                               {{"divider", 665, 0, 4, 768},
                                {"picture", 160, 153, 345, 345},
                                {"LQuestion", 160, 53, 345, 50},
                                {"answerSlot", 58, 537, 549, 64},
                                {"slotFrame", 51, 530, 563, 78},
                                {"wordTile1", 682, 195, 323, 64},
                                {"wordTile2", 682, 288, 323, 64},
                                {"wordTile3", 682, 381, 323, 64},
                                {"wordTile4", 682, 474, 323, 64},
                                {"tileFrame1", 675, 188, 337, 78},
                                {"tileFrame2", 675, 281, 337, 78},
                                {"tileFrame3", 675, 374, 337, 78},
                                {"tileFrame4", 675, 467, 337, 78},
                                {"Shape101", 682, 195, 323, 64},
                                {"Shape104", 682, 474, 323, 64},
                                {"controlBar", 0, 672, 1024, 96}}},
                    LayoutCase{800,
                               600,
                               {{"divider", 520, 0, 4, 600},
                                {"picture", 125, 120, 270, 270},
                                {"LQuestion", 125, 20, 270, 50},
                                {"answerSlot", 47, 420, 426, 50},
                                {"slotFrame", 40, 413, 440, 64},
                                {"wordTile1", 534, 154, 252, 50},
                                {"wordTile2", 534, 227, 252, 50},
                                {"wordTile3", 534, 299, 252, 50},
                                {"wordTile4", 534, 372, 252, 50},
                                {"tileFrame1", 527, 147, 266, 64},
                                {"tileFrame3", 527, 292, 266, 64},
                                {"tileFrame4", 527, 365, 266, 64},
                                {"controlBar", 0, 525, 800, 75}}},
                    LayoutCase{320,
                               240,
                               {{"divider", 208, 0, 4, 240},
                                {"picture", 50, 48, 108, 108},
                                {"LQuestion", 50, 0, 108, 50},  // 48 - 100, kept on the screen
                                {"answerSlot", 23, 168, 162, 20},
                                {"slotFrame", 16, 161, 176, 34},
                                {"wordTile1", 213, 66, 100, 20},
                                {"wordTile2", 213, 95, 100, 20},
                                {"wordTile3", 213, 124, 100, 20},
                                {"wordTile4", 213, 153, 100, 20},
                                {"tileFrame1", 206, 59, 114, 34},
                                {"tileFrame2", 206, 88, 114, 34},
                                {"tileFrame3", 206, 117, 114, 34},
                                {"tileFrame4", 206, 146, 114, 34},
                                {"Shape101", 213, 66, 100, 20},
                                {"Shape102", 213, 95, 100, 20},
                                {"Shape103", 213, 124, 100, 20},
                                {"Shape104", 213, 153, 100, 20},
                                {"controlBar", 0, 210, 320, 30}}},
                    LayoutCase{321,
                               241,
                               {{"divider", 208, 0, 4, 241},
                                {"picture", 50, 48, 108, 108},
                                {"LQuestion", 50, 0, 108, 50},  // 48 - 100, kept on the screen
                                {"answerSlot", 23, 168, 162, 20},
                                {"slotFrame", 16, 161, 176, 34},
                                {"wordTile1", 213, 66, 101, 20},
                                {"wordTile2", 213, 95, 101, 20},
                                {"wordTile3", 213, 124, 101, 20},
                                {"wordTile4", 213, 153, 101, 20},
                                {"tileFrame1", 206, 59, 115, 34},
                                {"tileFrame2", 206, 88, 115, 34},
                                {"tileFrame3", 206, 117, 115, 34},
                                {"tileFrame4", 206, 146, 115, 34},
                                {"Shape101", 213, 66, 101, 20},
                                {"Shape102", 213, 95, 101, 20},
                                {"Shape103", 213, 124, 101, 20},
                                {"Shape104", 213, 153, 101, 20},
                                {"controlBar", 0, 211, 321, 30}}},
                    LayoutCase{1366,
                               768,
                               {{"divider", 887, 0, 4, 768},
                                {"picture", 271, 153, 345, 345},
                                {"LQuestion", 271, 53, 345, 50},
                                {"answerSlot", 75, 537, 737, 64},
                                {"slotFrame", 68, 530, 751, 78},
                                {"wordTile1", 910, 195, 431, 64},
                                {"wordTile2", 910, 288, 431, 64},
                                {"wordTile3", 910, 381, 431, 64},
                                {"wordTile4", 910, 474, 431, 64},
                                {"tileFrame1", 903, 188, 445, 78},
                                {"tileFrame2", 903, 281, 445, 78},
                                {"tileFrame3", 903, 374, 445, 78},
                                {"tileFrame4", 903, 467, 445, 78},
                                {"Shape101", 910, 195, 431, 64},
                                {"Shape102", 910, 288, 431, 64},
                                {"Shape103", 910, 381, 431, 64},
                                {"Shape104", 910, 474, 431, 64},
                                {"controlBar", 0, 672, 1366, 96}}},
                    LayoutCase{1920,
                               1080,
                               {{"divider", 1248, 0, 4, 1080},
                                {"picture", 381, 216, 486, 486},
                                {"LQuestion", 381, 116, 486, 50},
                                {"answerSlot", 103, 756, 1042, 90},
                                {"slotFrame", 96, 749, 1056, 104},
                                {"wordTile1", 1281, 272, 604, 90},
                                {"wordTile2", 1281, 403, 604, 90},
                                {"wordTile3", 1281, 533, 604, 90},
                                {"wordTile4", 1281, 664, 604, 90},
                                {"tileFrame1", 1274, 265, 618, 104},
                                {"tileFrame2", 1274, 396, 618, 104},
                                {"tileFrame3", 1274, 526, 618, 104},
                                {"tileFrame4", 1274, 657, 618, 104},
                                {"Shape101", 1281, 272, 604, 90},
                                {"Shape102", 1281, 403, 604, 90},
                                {"Shape103", 1281, 533, 604, 90},
                                {"Shape104", 1281, 664, 604, 90},
                                {"controlBar", 0, 945, 1920, 135}}}),
    [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// A resize lays the window out again; it restarts the task only while one is being worked on.
TEST(Session, ResizeDuringAnsweringPresentsANewTask) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  // Waits until the task has been up for a second, so that the resize falls within answering and
  // between two presentations.
  d.WaitFor([&d] { return d.Ms() >= 4000 && d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Window()->SetBounds(0, 0, 800, 600); });
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] {
    // The resize drops the task at once, but the new one is drawn only at the next tick. That is
    // why the step before waits for a task again before the sizes are read.
    EXPECT_EQ(d.Ms(), 5000) << "the new task comes at the next tick";
    // These widths are those of the 800 x 600 case in the layout test, so the new task must have
    // been laid out for the new size and not for the one the session started with.
    EXPECT_EQ(d.Find("wordTile1")->Width(), 252);
    EXPECT_EQ(d.Find("answerSlot")->Width(), 426);
    EXPECT_EQ(d.Find("controlBar")->Width(), 800);
  });
  AnswerAfter(d, 1, true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  // The new task, answered after 1 s, is recorded at 11 s; Esc on the next closes at 15 s.
  EXPECT_EQ(d.Ms(), 15000) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 1) << "the task dropped by the resize is not recorded";
  EXPECT_EQ(r.Correct, 1);
  EXPECT_FLOAT_EQ(r.MinReaction, 1.0f);
  EXPECT_TRUE(Near(r.WorkTime, 15 * kSecond));
  const Closing log = ClosingEntries(d);
  EXPECT_EQ(log.session.rfind("Zamknięcie: Ekranow=1;CzasPracy=0:00:15;Percent=0;UsrBreak=1;Props="_cp, 0),
            0u)
      << log.session;
  EXPECT_EQ(log.results, "Ustawienia: LevelStart=1;LevelStop=1;Correct=1;Incorrect=0;Total=1;TimeExp=0;");
  Screen->SetSize(1024, 768);
}

// A resize during a pause must lay the window out without touching the task behind it, in contrast
// to a resize while answering. The four tile captions joined together serve as the task's mark:
// another task or another order of the words would give another text.
TEST(Session, ResizeKeepsAPauseAndItsTask) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  auto slot = std::make_shared<std::string>();
  d.WaitFor([&d] { return d.Ms() >= 4000 && d.TaskAwaitsAnswer(); });
  d.Do([&d, slot] {
    *slot = d.Caption("wordTile1") + d.Caption("wordTile2") + d.Caption("wordTile3") + d.Caption("wordTile4");
    d.Key(VK_PAUSE);
  });
  d.WaitMs(1000);
  d.Do([&d] {
    d.Window()->SetBounds(0, 0, 800, 600);
    EXPECT_EQ(d.Look().message, "PAUZA");
    EXPECT_EQ(d.Find("infoLabel")->Top(), 200) << "a third down the new height";
  });
  d.WaitMs(2000);
  d.Do([&d, slot] {
    EXPECT_EQ(d.Look().message, "PAUZA");
    EXPECT_TRUE(d.Look().summary);
    // The paused task has to be back as soon as the key is handled. Waiting for a tick first would
    // also let a newly drawn task pass this check, so everything is compared in the same step.
    d.Key(VK_PAUSE);
    EXPECT_TRUE(d.TaskAwaitsAnswer()) << "the paused task comes back with its tiles";
    EXPECT_EQ(
        d.Caption("wordTile1") + d.Caption("wordTile2") + d.Caption("wordTile3") + d.Caption("wordTile4"),
        *slot);
    EXPECT_EQ(d.Find("wordTile1")->Width(), 252);
  });
  d.Answer(true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 1);
  EXPECT_EQ(ReceivedResults()[0].record.Pauses, 1);
  Screen->SetSize(1024, 768);
}

// The window is resized at 5 s, one second into the closing message. The end must still come at 8
// s, 4 s after the Esc, and no task may show after 4 s; a restart of the layout's task would break
// both.
TEST(Session, ResizeDuringTheEndingKeepsIt) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.WaitFor([&d] { return d.Ms() >= 4000 && d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_ESCAPE); });
  d.WaitMs(1000);
  d.Do([&d] { d.Window()->SetBounds(0, 0, 800, 600); });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.Ms(), 8000) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.task; }, 4001), -1) << d.TimelineText();
  Screen->SetSize(1024, 768);
}

// The two short sessions share one driver, one panel and one window. The first records two tasks
// at 9 s and 15 s, which uses up level 1, so the task that Esc meets is already on level 2; its
// record nevertheless stops at level 1, because that task was not recorded.
TEST(Session, TwoSessionsInARowTheSecondStartsWhereTheFirstEnded) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  AnswerAfter(d, 1, true);
  AnswerAfter(d, 1, true);
  EscWhenTaskShows(d);  // the third task is on level 2
  EXPECT_EQ(d.Run(1, 1), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  // The panel holds the level the session had moved on to, not the LevelStop of its record. The
  // second session reads it from there, since Configure is not called again.
  EXPECT_EQ(d.Get("UDPoziom"), "2");
  // Taken before the second run, after which the same search finds the second session's entries.
  const Closing firstLog = ClosingEntries(d);
  EXPECT_EQ(
      firstLog.session.rfind("Zamknięcie: Ekranow=2;CzasPracy=0:00:19;Percent=0;UsrBreak=1;Props="_cp, 0), 0u)
      << firstLog.session;
  EXPECT_EQ(firstLog.results,
            "Ustawienia: LevelStart=1;LevelStop=1;Correct=2;Incorrect=0;Total=2;TimeExp=0;");

  d.NewScript();
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.WaitMs(1000);
  d.Do([&d] {
    // The second session must not build its controls on top of those of the first: a bar or a slot
    // left behind would show as a count of 2.
    EXPECT_EQ(d.Count("controlBar"), 1);
    EXPECT_EQ(d.Count("answerSlot"), 1);
    EXPECT_EQ(d.Caption("LabelLevel"), "2");
  });
  // The wait of 1 s above comes before AnswerAfter starts counting, so the task is confirmed 3 s
  // after it appeared, and 3 s is what the record must show. It is recorded at 3 + 3 + 5 = 11 s
  // and the session closes at 15 s.
  AnswerAfter(d, 2, true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(2, 2), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  ASSERT_FALSE(d.Timeline().empty());
  EXPECT_EQ(d.Timeline().front().view.message, "Proszę wybrać właściwą nazwę."_cp);

  ASSERT_EQ(ReceivedResults().size(), 2u);
  const TRN_RESULTS& first = ReceivedResults()[0].record;
  EXPECT_EQ(first.LevelStart, 1);
  EXPECT_EQ(first.LevelStop, 1);
  EXPECT_EQ(first.Total, 2);
  const TRN_RESULTS& second = ReceivedResults()[1].record;
  EXPECT_EQ(second.HostArg1, 2);
  EXPECT_EQ(second.LevelStart, 2);
  EXPECT_EQ(second.LevelStop, 2);
  EXPECT_EQ(second.Total, 1);
  EXPECT_EQ(second.Correct, 1);
  EXPECT_FLOAT_EQ(second.MinReaction, 3.0f);
  EXPECT_EQ(second.Pauses, 0);
  EXPECT_TRUE(Near(second.WorkTime, 15 * kSecond));
  const Closing secondLog = ClosingEntries(d);
  EXPECT_EQ(
      secondLog.session.rfind("Zamknięcie: Ekranow=1;CzasPracy=0:00:15;Percent=0;UsrBreak=1;Props="_cp, 0),
      0u)
      << secondLog.session;
  EXPECT_EQ(secondLog.results,
            "Ustawienia: LevelStart=2;LevelStop=2;Correct=1;Incorrect=0;Total=1;TimeExp=0;");
}

// The divisions are in whole numbers, so the waits do not shrink evenly: at tempo 3 the
// instruction takes 5 / 3 + 1 = 2 s, and judging takes 1 s at tempo 2 and at tempo 3 alike, since
// 1 / 2 and 1 / 3 are both 0.
struct TempoCase {
  int tempo;
  std::int64_t instruction;  // the instruction shows this long: 5 / tempo + 1 s
  std::int64_t judging;      // from the confirmation to the verdict: 1 / tempo + 1 s
  std::int64_t judged;       // the verdict shows: 5 / tempo + 1 s
  std::int64_t ending;       // "KONIEC TRENINGU" shows: 7 / tempo + 1 s
};

void PrintTo(const TempoCase& c, std::ostream* os) { *os << "tempo " << c.tempo; }

class TempoTest : public testing::TestWithParam<TempoCase> {};

// Measures each wait as the distance between two views of the timeline, so that a wrong wait fails
// on its own line and does not shift the ones after it. The task is confirmed 1 s after it
// appeared, which is the moment shown + 1000 that judging counts from.
TEST_P(TempoTest, WaitsAreDividedByTheTempo) {
  const TempoCase& c = GetParam();
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.tempo = c.tempo});
  AnswerAfter(d, 1, true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  const std::int64_t shown = d.When([](const View& v) { return v.task; });
  EXPECT_EQ(shown, c.instruction) << d.TimelineText();
  const std::int64_t verdict = d.When([](const View& v) { return v.feedback == "DOBRZE"; });
  EXPECT_EQ(verdict - (shown + 1000), c.judging) << d.TimelineText();
  // Starts at the verdict, so the first view without a task is the message that follows the
  // verdict and not the instruction at the beginning.
  const std::int64_t message = d.When([](const View& v) { return !v.task; }, verdict);
  EXPECT_EQ(message - verdict, c.judged) << d.TimelineText();
  const std::int64_t ending = d.When([](const View& v) { return v.message == "KONIEC TRENINGU"; });
  EXPECT_EQ(d.Ms() - ending, c.ending) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 1);
  EXPECT_EQ(ReceivedResults()[0].record.Correct, 1);
  EXPECT_EQ(ClosingEntries(d).results,
            "Ustawienia: LevelStart=1;LevelStop=1;Correct=1;Incorrect=0;Total=1;TimeExp=0;");
}

INSTANTIATE_TEST_SUITE_P(Session, TempoTest,
                         testing::Values(TempoCase{1, 6000, 2000, 6000, 8000},
                                         TempoCase{2, 3000, 1000, 3000, 4000},
                                         TempoCase{3, 2000, 1000, 2000, 3000}),
                         [](const auto& info) { return "Tempo" + std::to_string(info.param.tempo); });

TEST(Session, TheTempoDialogChangesTheWaitsAndTheSettings) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.tempo = 1});
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_MULTIPLY); });  // runs the dialog modally; the steps below go on inside
  d.WaitFor([] { return Driver::OpenDialog("Przyspieszenie") != nullptr; });
  d.Do([] {
    TCustomForm* dialog = Driver::OpenDialog("Przyspieszenie");
    TControl* fast = nullptr;
    for (const char* name : {"RadioButton3", "RBSzybkie"}) fast = fast ? fast : FindControl(dialog, name);
    if (!fast) {
      std::function<TControl*(TControl*)> byCaption = [&](TControl* c) -> TControl* {
        if (c->Caption() == "szybkie") return c;
        if (TWinControl* w = c->AsWinControl())
          for (int i = 0; i < w->ControlCount(); ++i)
            if (TControl* f = byCaption(w->Controls(i))) return f;
        return nullptr;
      };
      fast = byCaption(dialog);
    }
    ASSERT_NE(fast, nullptr);
    trv::ClickControl(fast);
    trv::PressKey(dialog, VK_RETURN);
  });
  d.Do([] { EXPECT_EQ(Driver::OpenDialog("Przyspieszenie"), nullptr); });
  AnswerAfter(d, 1, true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  const std::int64_t verdict = d.When([](const View& v) { return v.feedback == "DOBRZE"; });
  const std::int64_t message = d.When([](const View& v) { return !v.task; }, verdict);
  EXPECT_EQ(message - verdict, 2000) << "judged at tempo 3\n" << d.TimelineText();
  EXPECT_EQ(d.Get("CBSzybkosc"), "2") << "the next draw wrote the tempo back";
}

// Ctrl+F11 starts a demonstration in which the program solves the tasks itself. Seven tasks are
// more than the six items the fixture holds, so a demonstration that used them up like answers
// would run out of material; afterwards nothing may be recorded, judged or moved to another level.
TEST(Session, DemonstrationSolvesTasksWithoutRecordingOrMovingTheLevel) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.tempo = 2});
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_F11, TShiftState() << ssCtrl); });
  // Once a word is in the slot, GOTOWE on the bar must not confirm the demonstration's task.
  d.WaitFor([&d] { return d.Look().task && d.Highlighted() == 0; });
  // The highlight is 0 only when it stands on the slot, which means that the demonstration has
  // just placed its word. This is the moment when a confirmation would otherwise find a complete
  // answer.
  d.Do([&d] { trv::ClickControl(d.Find("PGotowe")); });
  // Seven tasks, more than a level holds, then Esc.
  d.WaitFor([&d] {
    int tasks = 0;
    // Each change of the highlight from 0, the slot, to 1, the first tile, counts as one task
    // presented. The loop starts at 1 because each view is compared with the one before it.
    for (std::size_t i = 1; i < d.Timeline().size(); ++i)
      tasks += d.Timeline()[i].view.highlight == 1 && d.Timeline()[i - 1].view.highlight == 0 ? 1 : 0;
    return tasks >= 7;
  });
  d.Do([&d] { d.Key(VK_ESCAPE); });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();

  // Started at 3 s; the first step after 500 ms presents a task; the highlight then moves every
  // 350 ms until it reaches the right word, which is put in 350 ms later; 800 ms after that the
  // next task comes.
  const auto& t = d.Timeline();
  // The ordinary task at 3000 ms also has tile 1 highlighted, so the search starts just after it
  // and finds the demonstration's first task.
  const std::int64_t first = d.When([](const View& v) { return v.task && v.highlight == 1; }, 3001);
  EXPECT_EQ(first, 3500) << d.TimelineText();
  std::int64_t last = first;
  int steps = 0;
  // Walks through the first demonstrated task only. Each view after the first must come 350 ms
  // after the last one; the first view with the highlight on the slot shows the word put in, and
  // the walk ends there once the 800 ms to the next task are checked.
  for (const Moment& m : t) {
    if (m.ms <= first || !m.view.task) continue;
    if (m.view.highlight == 0) {
      EXPECT_EQ(m.ms - last, 350) << "the word goes in one step after the highlight reached it\n"
                                  << d.TimelineText();
      // The slot shows its word with two spaces on either side, so the first two characters and
      // four of the length are taken off to compare the bare word.
      EXPECT_EQ(RightWords().count(m.view.slot.substr(2, m.view.slot.size() - 4)), 1u) << m.view.slot;
      const std::int64_t next = d.When([](const View& v) { return v.task && v.highlight == 1; }, m.ms + 1);
      EXPECT_EQ(next - m.ms, 800) << d.TimelineText();
      break;
    }
    EXPECT_EQ(m.ms - last, 350) << d.TimelineText();
    last = m.ms;
    ++steps;
  }
  EXPECT_EQ(d.When([](const View& v) { return !v.feedback.empty(); }), -1) << "nothing is judged\n"
                                                                           << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 0);
  EXPECT_EQ(d.Get("UDPoziom"), "1") << "the demonstration used up levels without the level rule";
  EXPECT_EQ(ClosingEntries(d).results,
            "Ustawienia: LevelStart=100;LevelStop=0;Correct=0;Incorrect=0;Total=0;TimeExp=0;");
}

// Space at 4 s stops the demonstration between two of its steps and leaves its task to the
// patient. The right answer given to it is then judged and recorded like any other.
TEST(Session, SpaceLeavesTheDemonstrationWithTheTaskToAnswer) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {.tempo = 2});
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_F11, TShiftState() << ssCtrl); });
  d.WaitFor([&d] { return d.Ms() >= 4000; });
  d.Do([&d] { d.Key(VK_SPACE); });
  // Two seconds are longer than several 350 ms steps, or one step and the 800 ms before the next
  // task, so a demonstration still running would have changed the view by now.
  d.WaitMs(2000);
  d.Do([&d] { EXPECT_TRUE(d.TaskAwaitsAnswer()) << "no demonstration step moved it"; });
  d.Answer(true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 1);
  EXPECT_EQ(ReceivedResults()[0].record.Correct, 1);
}

// A host whose screen object fails when the session hides the pointer for a touch screen.
class FailingScreen : public TScreen {
 public:
  // Only the hidden pointer fails; other cursors go on to the base class, so the session gets as
  // far as the touch-screen setting before the error arises.
  void SetCursor(TCursor cursor) override {
    if (cursor == crNone) throw Exception("Ekran nie odpowiada.");
    TScreen::SetCursor(cursor);
  }
};

// An exception thrown while the session starts must not get past Run(). It is expected to close
// the window, show one message box, reach the log and turn the answer into -1, while the host
// still gets its record and the log its closing lines.
TEST(Session, AnErrorInTheSessionClosesItAndShowExerFormAnswersMinusOne) {
  // Declared before the driver, so it is destroyed after it and the driver does not outlive the
  // screen it was given.
  FailingScreen screen;
  screen.SetSize(1024, 768);
  Driver d(1024, 768, &screen);
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  // This setting makes the session hide the pointer, which is the call FailingScreen refuses. No
  // steps are queued, because the session fails before a script could do anything.
  d.Set("CkEkran", "1");
  EXPECT_EQ(d.Run(3, 4), -1);
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  const TMessageRecord& box = Application->RecordedMessages()[0];
  EXPECT_EQ(box.text, "Ekran nie odpowiada.");
  EXPECT_EQ(box.type, mtCustom) << "a plain box, shown after the window closed";
  ASSERT_EQ(ReceivedResults().size(), 1u) << "the host still gets the figures";
  EXPECT_EQ(ReceivedResults()[0].record.HostArg1, 3);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 0);
  const std::vector<std::string> log = d.NewLogEntries();
  EXPECT_NE(std::find(log.begin(), log.end(), "Błąd w trakcie treningu: Ekran nie odpowiada."_cp), log.end());
  EXPECT_FALSE(ClosingEntries(d).results.empty());
  EXPECT_FALSE(d.Window()->Visible());
}

// A clock that kept only the time of day would jump back by 24 hours at midnight. The session
// starts 10 s before midnight and is looked at 15 s in, so both the working time and the time left
// have to be worked out across the change of date.
TEST(Session, ClocksStayRightPastMidnight) {
  trv::VirtualClock* clock = Application->VirtualTime();
  // The whole part of the time is the date, so the floor plus 1 is the coming midnight, less 10 s.
  // This has to happen before the driver is made, so that the session lies fully after the jump of
  // the clock.
  clock->AdvanceTo(std::floor(trv::Now()) + 1 - 10 * kSecond);
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.WaitFor([&d] { return d.Ms() >= 15000 && d.TaskAwaitsAnswer(); });
  d.Do([&d] {
    EXPECT_EQ(d.Caption("LabelTimeExpired"), "0:00:15");
    EXPECT_EQ(d.Caption("LabelTimeLeft"), "0:29:45");
  });
  // The task appeared at 3 s, 7 s before midnight, and is confirmed at 16 s, so its reaction time
  // crosses midnight as well. The bounds below let any plausible value pass but not one that is a
  // day off or negative.
  AnswerAfter(d, 1, true);
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  const TRN_RESULTS& r = ReceivedResults()[0].record;
  EXPECT_EQ(r.Total, 1);
  EXPECT_GE(r.MinReaction, 1.0f);
  EXPECT_LT(r.MinReaction, 60.0f);
}

// Goes through the keyboard in one long task: the movement of the highlight, the debounce, and the
// keys that put a word into the slot and take it out. The steps build on one another, each check
// relying on the highlight the step before left behind.
TEST(Session, KeysMoveTheHighlightAndTheWord) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  // Queues the key and a wait of 200 ms, the time within which a further navigation key is
  // ignored. Keys sent without this helper test the debounce itself, or are keys the debounce does
  // not hold back.
  auto press = [&d](unsigned short vk) {
    d.Do([&d, vk] { d.Key(vk); });
    d.WaitMs(200);  // past the navigation debounce
  };
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  // Queues the check as a step, so that it takes place between the key presses around it; a direct
  // EXPECT would run before the session has started. The text is a literal and still valid when
  // the step runs.
  auto expect = [&d](int highlight, const char* what) {
    d.Do([&d, highlight, what] { EXPECT_EQ(d.Highlighted(), highlight) << what; });
  };
  expect(1, "a new task highlights tile 1");
  press(VK_UP);
  expect(4, "Up from the first tile wraps to the last");
  press(VK_DOWN);
  expect(1, "Down from the last wraps to the first");
  d.Do([&d] {
    d.Key(VK_DOWN);
    d.Key(VK_DOWN);  // within 200 ms: ignored
    EXPECT_EQ(d.Highlighted(), 2);
  });
  d.WaitMs(200);
  d.Do([&d] {
    d.Key(VK_LEFT);  // starts the debounce, moves nothing
    d.Key(VK_DOWN);
    EXPECT_EQ(d.Highlighted(), 2);
  });
  d.WaitMs(200);
  d.Do([&d] { d.Key(VK_RETURN); });  // a tile is highlighted: no confirmation
  // Judging takes 1 s at tempo 2, so a confirmation made by mistake would show its verdict by the
  // end of this wait.
  d.WaitMs(1000);
  d.Do([&d] {
    EXPECT_TRUE(d.Look().feedback.empty());
    EXPECT_TRUE(d.TaskAwaitsAnswer());
    const std::string word = d.Caption("wordTile2");
    // Insert moves the highlighted word into the slot: its tile disappears, the slot shows the
    // word between spaces and the highlight goes to the slot, reported as 0. From then on the
    // empty tile is left out of the cycle.
    d.Key(VK_INSERT);
    EXPECT_FALSE(d.Shows("wordTile2"));
    EXPECT_EQ(d.Caption("answerSlot"), "  " + word + "  ");
    EXPECT_EQ(d.Highlighted(), 0);
    d.Key(VK_INSERT);  // the slot is highlighted: nothing
    EXPECT_EQ(d.Caption("answerSlot"), "  " + word + "  ");
  });
  press(VK_DOWN);
  expect(1, "with a word in the slot the slot takes part in the cycle: slot, 1, 3, 4");
  press(VK_UP);
  expect(0, "Up from tile 1 reaches the slot");
  d.Do([&d] {
    // Any of several keys takes the word back out, and the numpad's 0 puts it in as Insert does.
    // None of them is held up by the debounce, so they can follow one another within one step.
    d.Key('N');
    EXPECT_TRUE(d.Shows("wordTile2"));
    EXPECT_EQ(d.Highlighted(), 2) << "the word went back to its tile, highlighted";
    EXPECT_EQ(d.Caption("answerSlot").find_first_not_of(". "), std::string::npos);
    d.Key(VK_NUMPAD0);
    EXPECT_FALSE(d.Shows("wordTile2"));
    d.Key(VK_BACK);
    EXPECT_TRUE(d.Shows("wordTile2"));
    d.Key(VK_DELETE);  // the slot is empty: nothing
    EXPECT_TRUE(d.Shows("wordTile2"));
    EXPECT_EQ(d.Highlighted(), 2);
  });
  d.WaitMs(200);
  press(VK_TAB);
  expect(3, "Tab moves as Space does");
  d.Do([&d] { d.Key(VK_ADD); });  // the task is dropped and another one drawn
  // Runs as a step of its own after the key. The new task starts with tile 1 highlighted again,
  // where the old one had tile 3, which tells the two apart.
  d.Do([&d] {
    EXPECT_TRUE(d.TaskAwaitsAnswer());
    EXPECT_EQ(d.Highlighted(), 1);
    d.Key(VK_ESCAPE);
    d.Key(VK_ESCAPE);
  });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 0);
}

struct MouseCase {
  const char* name;
  bool mouse;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseTest : public testing::TestWithParam<MouseCase> {};

// Makes the same clicks with the mouse setting on and off. With it off the highlight must stay on
// tile 1, where a new task puts it, and the confirmation at the end must lead to no verdict.
TEST_P(MouseTest, ClicksMoveTheWordOnlyWithTheMouseOn) {
  const bool on = GetParam().mouse;
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.Set("CkMysz", on ? "1" : "0");
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d, on] {
    trv::ClickControl(d.Find("wordTile3"));
    EXPECT_EQ(d.Highlighted(), on ? 3 : 1);
    const std::string word = d.Caption("wordTile3");
    trv::ClickControl(d.Find("answerSlot"));
    if (!on) {
      EXPECT_EQ(d.Highlighted(), 1);
      EXPECT_TRUE(d.Shows("wordTile3"));
      // Even the confirmation button has to be dead with the mouse off. The return ends the step
      // here; the last line of the test then expects that no verdict was seen.
      trv::ClickControl(d.Find("PGotowe"));
      return;
    }
    EXPECT_EQ(d.Caption("answerSlot"), "  " + word + "  ");
    EXPECT_EQ(d.Highlighted(), 0);
    // Where the tile was, the invisible shape beneath takes the click: the word goes back.
    trv::ClickControl(d.Find("wordTile3"));
    EXPECT_TRUE(d.Shows("wordTile3"));
    EXPECT_EQ(d.Highlighted(), 3);
    // Tile(true) gives the number of the tile with the right word, so the answer can be given by
    // clicks alone: the tile, the slot, then the confirmation.
    const int right = d.Tile(true);
    trv::ClickControl(d.Find("wordTile" + std::to_string(right)));
    trv::ClickControl(d.Find("answerSlot"));
    trv::ClickControl(d.Find("PGotowe"));
  });
  // The verdict on a confirmed answer comes after 1 s, so 3 s are enough to see it, or to see that
  // it did not come, before Esc ends the session.
  d.WaitMs(3000);
  d.Do([&d] { d.Key(VK_ESCAPE); });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.feedback == "DOBRZE"; }) >= 0, on) << d.TimelineText();
}

INSTANTIATE_TEST_SUITE_P(Session, MouseTest,
                         testing::Values(MouseCase{"MouseOn", true}, MouseCase{"MouseOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The therapist chose a category by its name on the panel; the box that says the material lacks
// its set names it the same way. (The fixture has 2 sets; item 7 of the panel is "Transport".)
TEST(Session, MissingSetBoxNamesTheCategoryAsThePanelShowsIt) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  // Configure chooses the level mode, so these three lines switch to sets after it and pick the
  // category by its place in the list.
  d.Set("CkPoziom", "0");
  d.Set("CkZestawy", "1");
  d.Set("CBKategoria", "7");
  // Messages recorded earlier are cleared so that the count of exactly one below covers this run
  // alone.
  Application->ClearRecordedMessages();
  d.Run();
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(
      Application->RecordedMessages()[0].text,
      trv::Utf8ToCp1250("Materiał ćwiczenia nie ma zestawu dla kategorii „Transport” (zestawów jest 2). "
                        "Proszę wybrać w ustawieniach inną kategorię albo uzupełnić materiał."));
  EXPECT_EQ(Application->RecordedMessages()[0].type, mtError);
}

// Plays both tasks of a set and compares the slot before and after the answer. A text that belongs
// before the word must stand in the slot from the start, in front of the dots, and stay there when
// the word replaces them.
TEST(Session, SetsModeShowsTheBeforeTextAndFindsPicturesStoredWithUnderscores) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.Set("CkPoziom", "0");
  d.Set("CkZestawy", "1");
  d.Set("CBKategoria", "1");
  std::vector<std::string> empty, filled;
  for (int task = 0; task < 2; ++task) {
    d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
    d.Do([&d, &empty] {
      empty.push_back(d.Caption("answerSlot"));
      // Looks among the direct children of the picture's frame for an image that is really
      // showing. An image that exists but is hidden would mean that the file was not found, so its
      // mere presence is not enough.
      TWinControl* picture = d.Find("picture")->AsWinControl();
      bool shown = false;
      for (int i = 0; i < picture->ControlCount(); ++i)
        shown = shown || (std::string(picture->Controls(i)->ClassName()) == "TImage" &&
                          picture->Controls(i)->Showing());
      EXPECT_TRUE(shown) << "the picture was found";
    });
    d.Answer(true);
    d.WaitFor([&d] { return d.Look().feedback == "DOBRZE"; });
    d.Do([&d, &filled] { filled.push_back(d.Caption("answerSlot")); });
  }
  // After the set's two tasks the session either draws another one or ends, and the step accepts
  // both. Two Esc cover either case: the first ends a task or an ending, and a second closes what
  // is then left on screen.
  d.WaitFor([&d] { return d.TaskAwaitsAnswer() || d.Look().message == "KONIEC TRENINGU"; });
  d.Do([&d] {
    d.Key(VK_ESCAPE);
    d.Key(VK_ESCAPE);
  });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  // The tasks may be drawn in either order, so both lists are sorted first. The captions with two
  // leading spaces come before the one whose second character is a letter, and the expected lists
  // are written in that order.
  std::sort(empty.begin(), empty.end());
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(empty, (std::vector<std::string>{"  ...  ", " duży czarny  ..... ....  "_cp}));
  EXPECT_EQ(filled, (std::vector<std::string>{"  ul  ", " duży czarny  abcde fgh  "_cp}));
}

// Screenshots of the moments a patient sees, kept in the build folder (screenshots/) for looking
// at; the frames' colours are checked on the pixels.
class ScreenshotTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreenshotTest, TheMomentsOfASession) {
  const auto [w, h] = GetParam();
  Driver d(w, h);
  ASSERT_TRUE(d.Ready());
  Configure(d, {.corrections = 1});
  const std::string dir = std::string(std::getenv("TRV_BUILD_DIR")) + "/screenshots";
  std::filesystem::create_directories(dir);
  auto shot = [&d, &dir, w = w, h = h](const std::string& name) {
    QImage image = trv::Grab(d.Window());
    EXPECT_EQ(image.width(), w);
    EXPECT_EQ(image.height(), h);
    EXPECT_TRUE(image.save(QString::fromStdString(dir + "/" + std::to_string(w) + "x" + std::to_string(h) +
                                                  "-" + name + ".png")));
    return image;
  };
  // The colour of a frame's border, three pixels inside its left edge at half its height.
  auto border = [&d](const QImage& image, const std::string& frame) {
    TControl* f = d.Find(frame);
    const QRgb p = image.pixel(f->Left() + 3, f->Top() + f->Height() / 2);
    return TColor(qRed(p), qGreen(p), qBlue(p));
  };
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&] { EXPECT_EQ(border(shot("1-task"), "tileFrame1"), TColor(241, 248, 7)); });
  d.Answer(false);
  d.WaitFor([&d] { return d.Look().feedback == "ŹLE"_cp; });
  d.Do([&] { EXPECT_EQ(border(shot("2-judged"), "slotFrame"), TColor(255, 0, 0)); });
  d.WaitFor([&d] { return d.Look().feedback == "PROSZĘ POPRAWIĆ"_cp; });
  d.Do([&] { shot("3-correction"); });
  d.Answer(false);
  d.WaitFor([&d] { return d.Look().feedback == "PRAWIDŁOWE WYKONANIE"_cp; });
  d.Do([&] { EXPECT_EQ(border(shot("4-right-answer"), "slotFrame"), TColor(23, 198, 19)); });
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.WaitMs(2000);
  d.Do([&] {
    d.Key(VK_PAUSE);
    shot("5-pause");
    d.Key(VK_PAUSE);
    d.Key(VK_F1);
    shot("6-help");
    d.Key(VK_F1);
    d.Key(VK_ESCAPE);
  });
  d.WaitFor([&d] { return d.Look().message == "KONIEC TRENINGU"; });
  d.Do([&] { shot("7-end"); });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  Screen->SetSize(1024, 768);
}

INSTANTIATE_TEST_SUITE_P(Session, ScreenshotTest,
                         testing::Values(std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Pause is accepted only while a task awaits its answer. It is tried 1 s into the 3 s instruction
// and again during a verdict; both times the view must stay, and the timeline as a whole must hold
// no summary.
TEST(Session, PauseOutsideAnsweringDoesNothing) {
  Driver d;
  ASSERT_TRUE(d.Ready());
  Configure(d, {});
  d.WaitMs(1000);
  d.Do([&d] {
    d.Key(VK_PAUSE);  // during the instruction
    EXPECT_FALSE(d.Look().summary);
  });
  AnswerAfter(d, 1, true);
  d.WaitFor([&d] { return d.Look().feedback == "DOBRZE"; });
  d.Do([&d] {
    d.Key(VK_PAUSE);  // while the answer is judged
    EXPECT_FALSE(d.Look().summary);
    EXPECT_EQ(d.Look().feedback, "DOBRZE");
  });
  EscWhenTaskShows(d);
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  EXPECT_EQ(d.When([](const View& v) { return v.summary; }), -1) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Pauses, 0);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 1);
}

// The session ends behind a modal box that the therapist left open. In sets mode with the
// thresholds 35 and 50: the first set's one task right moves up to the second set; its first task
// right, its second left to time out: 50 % is above the upper threshold on the last set, so the
// level rule ends the training, and the end falls due while the box is open. From that moment
// nothing may move the session on, however long the box stays open: the record and the log are
// those of the same session without the box, and the window closes once, as soon as the box is
// gone.
enum class Opened { kNothing, kTempoDialog, kMessageBox };

void PrintTo(Opened o, std::ostream* os) {
  *os << (o == Opened::kNothing ? "nothing" : o == Opened::kTempoDialog ? "tempo dialog" : "message box");
}

// Gathers what one run leaves behind, so that a run behind a box can be compared with one without
// it. Failures to start leave callbacks at 0, which the test catches first.
struct EndingRun {
  TRN_RESULTS record{};
  Closing log;
  std::size_t callbacks = 0;
  std::int64_t due = -1;     // when the window's close fell due
  std::int64_t closed = -1;  // when the session's run ended
  int closingEntries = 0;    // the log's session and results lines
  int endings = 0;           // how often "KONIEC TRENINGU" came up
  bool taskAfterEnd = false;
  std::string timeline;
};

// Five minutes are far longer than the 60 s reaction limit and all the waits of a session, so any
// timer still at work behind the box would have time to show itself.
constexpr std::int64_t kLeftOpenMs = 5 * 60 * 1000;

// Moves the virtual time on by ms, a second at a time, noting what the patient sees after each.
// (The driver watches only when the session's loop is idle, not while a step runs.)
void PassTime(Driver& d, std::int64_t ms, std::vector<Moment>& seen) {
  // Time goes on in steps of a second and each step is followed by a view, so a state that lasts a
  // tick is not missed. An amount that is no multiple of 1000 is rounded up: 1500 ms would take
  // two steps.
  for (std::int64_t left = ms; left > 0; left -= 1000) {
    Application->VirtualTime()->AdvanceBy(1000);
    seen.push_back({d.Ms(), d.Look()});
  }
}

// Plays the same session to its end, with or without something left open over it, and reports what
// came out. The box is opened while the third task is on screen, and that task is then left to
// time out.
EndingRun RunEndingBehind(Opened opened) {
  EndingRun out;
  Driver d;
  // GoogleTest's ASSERT macros need a function that returns void, so this one returns the empty
  // result, and the caller's ASSERT on the number of callbacks reports it.
  if (!d.Ready()) return out;
  Configure(d, {.level = 1, .reaction = 1});
  d.Set("CkPoziom", "0");
  d.Set("CkZestawy", "1");
  d.Set("CBKategoria", "0");
  d.Set("UDPoziomNizszy", "35");
  d.Set("UDPoziomWyzszy", "50");
  AnswerAfter(d, 2, true);
  AnswerAfter(d, 2, true);
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  // Filled in by the steps and read after Run(). Without a box nothing sets the time, so it stays
  // -1 and the list of views stays empty.
  auto due = std::make_shared<std::int64_t>(-1);
  auto seen = std::make_shared<std::vector<Moment>>();
  if (opened == Opened::kTempoDialog) {
    // This step returns only when the dialog has closed, and the dialog's own loop carries the
    // script on meanwhile. The close can therefore fall due, and be seen to, while the dialog is
    // still open.
    d.Do([&d] { d.Key(VK_MULTIPLY); });  // the dialog's run; the steps below go on inside it
    d.WaitFor([] { return Driver::OpenDialog("Przyspieszenie") != nullptr; });
    d.WaitFor([&d] { return d.Window()->CloseDue(); });
    d.Do([&d, due, seen] {
      *due = d.Ms();
      // Keys that reach the window behind the dialog (as a robot's would) change nothing either.
      const View before = d.Look();
      d.Key(VK_F11, TShiftState() << ssCtrl);  // the demonstration, which runs on a timer of its own
      for (unsigned short key : {VK_ADD, VK_PAUSE}) d.Key(key);
      // Both views are compared as text, which covers the whole description at once and shows the
      // difference in a failure.
      EXPECT_EQ(Describe(d.Look()), Describe(before));
      PassTime(d, kLeftOpenMs, *seen);
      TCustomForm* dialog = Driver::OpenDialog("Przyspieszenie");
      ASSERT_NE(dialog, nullptr) << "the dialog stays open until it is closed";
      trv::PressKey(dialog, VK_RETURN);
    });
  } else if (opened == Opened::kMessageBox) {
    // A real Qt message box: while its own loop runs, time passes as it would for a person
    // reading it, and the window's due timers fire from inside that loop (where the driver does
    // not watch, so the views are sampled here, once a second).
    d.Do([&d, due, seen] {
      // Queued before the box opens, because ShowMessage does not return until the box is closed.
      // The callback runs from the box's own loop, lets the session reach its end, passes the
      // extra five minutes and closes the box.
      QTimer::singleShot(0, [&d, due, seen] {
        // The limit of 3600 passes, an hour of virtual time, keeps the test from hanging if the
        // close does not fall due.
        for (int s = 0; s < 3600 && !d.Window()->CloseDue(); ++s) PassTime(d, 1000, *seen);
        *due = d.Ms();
        PassTime(d, kLeftOpenMs, *seen);
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
      // Message boxes are normally recorded instead of shown. Recording is switched off for this
      // one call, so that a real box blocks the session, and is switched on again straight after.
      Application->SetRecordMessageBoxes(false);
      ShowMessage("Uwaga");
      Application->SetRecordMessageBoxes(true);
    });
  }
  EXPECT_EQ(d.Run(), 0);
  out.closed = d.Ms();
  out.due = *due;
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  out.callbacks = ReceivedResults().size();
  if (!ReceivedResults().empty()) out.record = ReceivedResults()[0].record;
  out.log = ClosingEntries(d);
  // Counted separately because ClosingEntries keeps only the last line of each kind and would hide
  // a session that was closed twice. One session should give 2: its session line and its results
  // line.
  for (const std::string& e : d.NewLogEntries())
    if (e.rfind("Zamknięcie: "_cp, 0) == 0 || e.rfind("Ustawienia: ", 0) == 0) ++out.closingEntries;
  // The driver's views and those sampled behind the box are merged by time. The sort is stable, so
  // views of the same millisecond keep their order; a view present in both lists does no harm,
  // since only changes are counted below.
  std::vector<Moment> views = d.Timeline();
  views.insert(views.end(), seen->begin(), seen->end());
  std::stable_sort(views.begin(), views.end(), [](const Moment& a, const Moment& b) { return a.ms < b.ms; });
  bool ended = false;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const bool ending = views[i].view.message == "KONIEC TRENINGU";
    // Counts a change to the message and not each view showing it, so a message that stays up for
    // minutes still gives 1, and one that goes away and returns gives 2.
    if (ending && (i == 0 || views[i - 1].view.message != "KONIEC TRENINGU")) ++out.endings;
    // Evaluated before ended is updated, so only a task seen in a view later than the first
    // closing message counts.
    out.taskAfterEnd = out.taskAfterEnd || (ended && views[i].view.task);
    ended = ended || ending;
  }
  out.timeline = d.TimelineText();
  return out;
}

class EndingBehindTest : public testing::TestWithParam<Opened> {};

// The run without a box is the yardstick: its own figures are checked first, and the run behind
// the box must then match it in everything but the moment the window closes.
TEST_P(EndingBehindTest, NothingMovesTheSessionOnOnceItsEndIsDue) {
  const EndingRun plain = RunEndingBehind(Opened::kNothing);
  ASSERT_EQ(plain.callbacks, 1u) << plain.timeline;
  EXPECT_EQ(plain.record.Total, 3) << plain.timeline;
  EXPECT_EQ(plain.record.TimeExp, 1);
  EXPECT_EQ(plain.log.results,
            "Ustawienia: LevelStart=1;LevelStop=2;Correct=2;Incorrect=1;Total=3;TimeExp=1;");

  const EndingRun run = RunEndingBehind(GetParam());
  EXPECT_EQ(run.callbacks, 1u) << "one callback\n" << run.timeline;
  EXPECT_EQ(run.closingEntries, 2) << run.timeline;
  EXPECT_EQ(run.endings, 1) << "KONIEC TRENINGU once\n" << run.timeline;
  EXPECT_FALSE(run.taskAfterEnd) << run.timeline;
  // The plain run closes its window in the moment the close falls due, so its end gives the time
  // expected here; behind the box the two differ by the five minutes it was left open.
  EXPECT_EQ(run.due, plain.closed) << "the end falls due when it would without the box";
  EXPECT_EQ(run.closed, run.due + kLeftOpenMs) << "the window closes once the box is gone";
  EXPECT_EQ(run.log.results, plain.log.results);
  EXPECT_EQ(run.log.session, plain.log.session) << "the working time ends where the session did";
  const TRN_RESULTS& a = run.record;
  const TRN_RESULTS& b = plain.record;
  EXPECT_EQ(a.Total, b.Total);
  EXPECT_EQ(a.Correct, b.Correct);
  EXPECT_EQ(a.Incorrect, b.Incorrect);
  EXPECT_EQ(a.TimeExp, b.TimeExp);
  EXPECT_EQ(a.LevelStop, b.LevelStop);
  EXPECT_EQ(a.Score, b.Score);
  // The working time must stop when the end falls due. Measured up to the real closing it would be
  // 300 s longer than in the plain run.
  EXPECT_TRUE(Near(a.WorkTime, b.WorkTime)) << a.WorkTime / kSecond << " s against " << b.WorkTime / kSecond;
  EXPECT_TRUE(Near(a.PauseTime, b.PauseTime));
}

// Only the two kinds of box are parameters; kNothing is left out because each case already plays
// that run for comparison.
INSTANTIATE_TEST_SUITE_P(Session, EndingBehindTest,
                         testing::Values(Opened::kTempoDialog, Opened::kMessageBox), [](const auto& info) {
                           return info.param == Opened::kTempoDialog ? std::string("TempoDialog")
                                                                     : std::string("MessageBox");
                         });

}  // namespace
}  // namespace session_test
