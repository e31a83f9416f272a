// The task file of a whole session, as the module writes it beside its day log: one line per
// recorded task, whatever the task's end (right, corrected, wrong, timed out, solved after the
// demonstration, confirmed with the mouse), and past midnight in the new day's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "SessionDriver.h"
#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Simulate.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"

namespace session_test {
namespace {

std::vector<std::vector<std::string>> TaskFileRows(trv::TDateTime day, std::string* header) {
  const std::string path = std::string(std::getenv("APPDATA")) + "/Kestu/Teloruvan/Log/trv_Zirwantelos/" +
                           trv::FormatShortDate(day) + ".tasks.tsv";
  const std::string text = test_support::ReadWholeFile(path);
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      *header = line;
      first = false;
      continue;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

void AnswerAfter(Driver& d, int seconds, bool right, bool confirm = true) {
  auto shown = std::make_shared<std::int64_t>(-1);
  d.WaitFor([&d, shown] {
    if (!d.TaskAwaitsAnswer()) return false;
    *shown = d.Ms();
    return true;
  });
  d.WaitFor([&d, shown, seconds] { return d.Ms() >= *shown + seconds * 1000; });
  d.Answer(right, confirm);
}

TEST(TaskFile, OneLinePerRecordedTaskWhateverItsEndAndPastMidnightInTheNewDaysFile) {
  trv::VirtualClock* clock = Application->VirtualTime();
  const trv::TDateTime midnight = std::floor(trv::Now()) + 1;
  clock->AdvanceTo(midnight - 60 * trv::kOneSecond);
  const trv::TDateTime start = trv::Now();
  Driver d;
  ASSERT_TRUE(d.Ready());
  d.Set("CkPoziom", "1");
  d.Set("UDPoziom", "1");
  d.Set("CkCzasTreningu", "1");
  d.Set("ECzasTreningu", "30");
  d.Set("CkCzasReakcji", "1");
  d.Set("ECzasReakcji", "1");
  d.Set("CkLiczbaPoprawek", "1");
  d.Set("ELiczbaPoprawek", "1");
  d.Set("EPoziomNizszy", "0");    // never down
  d.Set("EPoziomWyzszy", "100");  // up only when every task of the level was right
  d.Set("CkKlawiatura", "1");
  d.Set("CkMysz", "1");
  d.Set("CBSzybkosc", "1");  // tempo 2

  AnswerAfter(d, 2, true);  // 1: right, keyboard
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.WaitFor([&d] { return !d.Look().buttons; });  // 2: left to run out of time
  AnswerAfter(d, 1, false);                       // 3: wrong, corrected, then right
  AnswerAfter(d, 0, true);
  AnswerAfter(d, 3, false);  // 4: wrong, corrected, wrong again
  AnswerAfter(d, 0, false);
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });  // 5: the demonstration, then the patient
  d.Do([&d] { d.Key(VK_F11, TShiftState() << ssCtrl); });
  d.WaitMs(1000);
  d.Do([&d] { d.Key(VK_SPACE); });
  d.Answer(true);
  AnswerAfter(d, 1, true, false);  // 6: right, confirmed with GOTOWE
  d.Do([&d] { trv::ClickControl(d.Find("PGotowe")); });
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_ESCAPE); });
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.StepsLeft(), 0u) << d.TimelineText();
  ASSERT_EQ(ReceivedResults().size(), 1u);
  EXPECT_EQ(ReceivedResults()[0].record.Total, 6);

  std::string header1, header2;
  std::vector<std::vector<std::string>> rows = TaskFileRows(start, &header1);
  const std::size_t beforeMidnight = rows.size();
  for (auto& row : TaskFileRows(midnight, &header2)) rows.push_back(row);
  EXPECT_EQ(header1, header2);
  EXPECT_EQ(header1.substr(0, header1.find('\t')), "początek sesji");

  const std::string session = trv::FormatShortDate(start) + " 23:59:00";
  // The given word: the right one, a distractor (they begin with "x") or nothing.
  enum Given { kRight, kDistractor, kNothing };
  const struct Row {
    std::string day;
    std::string level;
    std::string result;
    std::string timedOut;
    std::string corrections;
    std::string reaction;
    std::string excluded;
    std::string way;
    Given given;
    // The attempts: their number, the first one's result, and the results, times from the task's
    // start (the excluded time left out, the correction's message not) and ways of each.
    std::string attempts, first, results, times, ways;
  } expected[] = {
      // Excluded: one second for each tick of a waiting state (confirmed 1, judged 3, message 1,
      // time over 3, the right answer shown 3 or 4); a correction starts the reaction time afresh,
      // and a reaction time under one second counts as one.
      {trv::FormatShortDate(start), "1", "dobrze", "nie", "0", "2,000", "5,000", "klawiatura", kRight, "1",
       "dobrze", "dobrze", "2,000", "klawiatura"},
      // Runs out at the 61st tick; the only task left before midnight is the first.
      {trv::FormatShortDate(midnight), "1", "źle", "tak", "0", "61,000", "7,000", "", kNothing, "0", "brak",
       "", "", ""},
      {trv::FormatShortDate(midnight), "1", "dobrze", "nie", "1", "1,000", "9,000", "klawiatura", kRight, "2",
       "źle", "źle|dobrze", "1,000|4,000", "klawiatura|klawiatura"},
      // Two attempts, one correction allowed: the record counts 1.
      {trv::FormatShortDate(midnight), "1", "źle", "nie", "1", "1,000", "13,000", "klawiatura", kDistractor,
       "2", "źle", "źle|źle", "3,000|6,000", "klawiatura|klawiatura"},
      // Space hands the demonstrated task over: the patient's time starts there.
      {trv::FormatShortDate(midnight), "1", "dobrze", "nie", "0", "1,000", "5,000", "pokaz", kRight, "1",
       "dobrze", "dobrze", "0,000", "pokaz"},
      // The level of task 5 alone was all right: one level up.
      {trv::FormatShortDate(midnight), "2", "dobrze", "nie", "0", "1,000", "5,000", "mysz", kRight, "1",
       "dobrze", "dobrze", "1,000", "mysz"},
  };
  // The session's last line says how it ended (Esc) and holds no task.
  ASSERT_FALSE(rows.empty());
  const std::vector<std::string> end = rows.back();
  rows.pop_back();
  ASSERT_EQ(end.size(), 22u);
  EXPECT_EQ(end[0], session);
  EXPECT_EQ(end[21], "zakończona przez użytkownika");
  for (const std::size_t k : {4, 5, 6, 12, 14, 15, 16}) EXPECT_EQ(end[k], "") << k;
  ASSERT_EQ(rows.size(), std::size(expected)) << "before midnight: " << beforeMidnight;
  EXPECT_EQ(beforeMidnight, 1u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("task " + std::to_string(i + 1));
    const std::vector<std::string>& r = rows[i];
    ASSERT_EQ(r.size(), 22u);
    const Row& e = expected[i];
    EXPECT_EQ(r[0], session);
    EXPECT_EQ(r[1].substr(0, 10), e.day);
    EXPECT_EQ(r[2], e.level);
    EXPECT_EQ(r[3], "") << "levels mode";
    EXPECT_EQ(RightWords().count(trv::Utf8ToCp1250(r[4])), 1u) << r[4];
    switch (e.given) {
      case kRight:
        EXPECT_EQ(r[5], r[4]);
        break;
      case kDistractor:
        EXPECT_EQ(r[5].substr(0, 1), "x") << r[5];
        break;
      case kNothing:
        EXPECT_EQ(r[5], "");
        break;
    }
    EXPECT_EQ(r[6], e.result);
    EXPECT_EQ(r[7], e.timedOut);
    EXPECT_EQ(r[8], e.corrections);
    EXPECT_EQ(r[9], e.reaction);
    EXPECT_EQ(r[10], e.excluded);
    EXPECT_EQ(r[11], "2");
    EXPECT_EQ(r[12], e.way);
    EXPECT_EQ(r[13], end[13]) << "one session, one id";
    EXPECT_EQ(r[14], e.attempts);
    EXPECT_EQ(r[15], e.first);
    EXPECT_EQ(r[17], e.results);
    EXPECT_EQ(r[18], e.times);
    EXPECT_EQ(r[19], e.ways);
    EXPECT_EQ(r[20], "0") << "no cues at the defaults";
    EXPECT_EQ(r[21], "");
    if (e.given == kRight) {
      EXPECT_EQ(r[16].substr(r[16].rfind('|') + 1), r[4]);
    }
  }
  // The id: the session's start to the millisecond and the process.
  EXPECT_EQ(end[13], session + ".000/" + std::to_string(::getpid()));
}

}  // namespace
}  // namespace session_test
