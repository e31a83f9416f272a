// The report's readers, line by line: the day files' closing entries, the task files' columns,
// the results history's JSON lines (with and without the readable twins), the bounded line
// reader, and the numbers and dates they read.
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "report/DayLogReader.h"
#include "report/LineReader.h"
#include "report/ResultsReader.h"
#include "report/TaskFileReader.h"
#include "report/TextTools.h"
#include "support/TaskLog.h"

namespace report_test {
namespace {

using namespace trv::report;

TEST(DayLogReader, ClosingEntries) {
  // The rejected texts each break one rule: the working time stands only behind Props=, the
  // minutes reach 61, the screen count is negative, one of the two fields is missing, the opening
  // word lacks its Polish letter, or the entry is of another kind.
  const struct {
    std::string text;
    bool ok;
    int screens;
    // Worked out from CzasPracy: 0:09:41 is 9 * 60 + 41 = 581, and 25:00:00 is 90000, as the hours
    // may pass 24. In the rejected cases the figures are placeholders that nothing compares.
    int workSeconds;
    bool userBreak;
  } cases[] = {
      {"Zamknięcie: Ekranow=12;CzasPracy=0:09:41;Percent=99;UsrBreak=1;Props=CBInfoPanel=poziom;Script=;"_cp,
       true, 12, 581, true},
      // The settings text may hold anything, "CzasPracy=" included: only what stands before it counts.
      {"Zamknięcie: Ekranow=0;CzasPracy=0:00:03;Percent=0;UsrBreak=0;Props=CzasPracy=9:99:99;Ekranow=x;Script=;"_cp,
       true, 0, 3, false},
      {"Zamknięcie: Ekranow=3;CzasPracy=25:00:00;Percent=99;UsrBreak=0;Props=Script=;"_cp, true, 3, 90000,
       false},
      {"Zamknięcie: Ekranow=3;Percent=0;UsrBreak=0;Props=CBx=1;CzasPracy=0:00:05;Script=;"_cp, false, 0, 0,
       false},
      {"Zamknięcie: Ekranow=3;CzasPracy=0:61:00;"_cp, false, 0, 0, false},
      {"Zamknięcie: Ekranow=-3;CzasPracy=0:01:00;"_cp, false, 0, 0, false},
      {"Zamknięcie: CzasPracy=0:01:00;"_cp, false, 0, 0, false},
      {"Zamknięcie: Ekranow=3;"_cp, false, 0, 0, false},
      {"Zamkniecie: Ekranow=3;CzasPracy=0:01:00;", false, 0, 0, false},
      {"Ustawienia: LevelStart=1;", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(trv::Cp1250ToUtf8(c.text));
    ClosingEntry e;
    EXPECT_EQ(ParseClosingText(c.text, e), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(e.screens, c.screens);
    // workTime is a fraction of a day, so 86400 turns it into seconds; the tolerance absorbs the
    // rounding of that division.
    EXPECT_NEAR(e.workTime * 86400, c.workSeconds, 1e-6);
    EXPECT_EQ(e.userBreak, c.userBreak);
  }
  ClosingEntry e;
  EXPECT_TRUE(
      ParseResultsText("Ustawienia: LevelStart=2;LevelStop=4;Correct=9;Incorrect=3;Total=12;TimeExp=1;", e));
  EXPECT_TRUE(e.hasResults);
  const SessionCounts& c = e.counts;
  // Compared as one vector, so that a failure prints all six counts side by side and a swapped
  // pair is easy to see.
  EXPECT_EQ(std::vector<int>({c.levelStart, c.levelStop, c.correct, c.incorrect, c.total, c.timeExp}),
            std::vector<int>({2, 4, 9, 3, 12, 1}));
  // The same text without Incorrect: one missing count rejects the entry, and hasResults must stay
  // false so that no half-read counts are used.
  ClosingEntry untouched;
  EXPECT_FALSE(
      ParseResultsText("Ustawienia: LevelStart=2;LevelStop=4;Correct=9;Total=12;TimeExp=1;", untouched));
  EXPECT_FALSE(untouched.hasResults);
}

// A session closed just before midnight has its "Ustawienia" entry in the next day's file; an
// entry that is no closing one, or a line of a longer entry, is passed over.
TEST(DayLogReader, TheResultsEntryFollowsItsClosingAcrossMidnight) {
  test_support::TempDir dir("trv-report");
  // The first entry is not a closing one, and the two lines after it have no time in front, as the
  // tail of a longer entry has. Neither may hide the closing entry that follows.
  test_support::WriteFile(
      dir / "2026-03-01.log",
      "9:00:00 > Rozpoczęcie ładowania zasobów.\r\n"_cp +
          "Lista brakujących zasobów:\r\nfot\\kot.jpg\r\n"_cp +
          "23:59:59 > Zamknięcie: Ekranow=2;CzasPracy=0:10:00;Percent=0;UsrBreak=1;Props=Script=;\r\n"_cp);
  // Only one closing entry is waiting for results when this file is read, so the first line
  // completes it and the second finds nothing to attach to.
  test_support::WriteFile(
      dir / "2026-03-02.log",
      "0:00:00 > Ustawienia: LevelStart=1;LevelStop=1;Correct=1;Incorrect=1;Total=2;TimeExp=0;\r\n"
      "0:00:01 > Ustawienia: LevelStart=5;LevelStop=5;Correct=1;Incorrect=1;Total=2;TimeExp=0;\r\n");
  // Its closing entry is well formed; only the file name is not a date. If the reader took it,
  // there would be two entries below.
  test_support::WriteFile(dir / "notes.log", "10:00:00 > Zamknięcie: Ekranow=2;CzasPracy=0:10:00;\r\n"_cp);
  Notes notes;
  const std::vector<ClosingEntry> entries = ReadDayLogs(dir.path(), notes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].hasResults);
  EXPECT_EQ(entries[0].counts.levelStart, 1) << "the first, not the stray second";
  // The date can come only from the file's name, since the line itself holds just the time.
  EXPECT_EQ(trv::FormatShortDate(entries[0].closedAt), "2026-03-01");
  EXPECT_EQ(trv::FormatLongTime(entries[0].closedAt), "23:59:59");
}

// First a line goes through the module's own writer and back, then a foreign header with other
// columns is read, then rows that must be refused with a reason.
TEST(TaskFileReader, ColumnsAreFoundByName) {
  TaskColumns written;
  // The writer ends the header with a line break, while Read expects the bare line, so the last
  // character is cut; line.pop_back() below does the same for the row.
  ASSERT_TRUE(written.Read(trv::TaskHeader().substr(0, trv::TaskHeader().size() - 1)));
  trv::TaskEntry e;
  e.sessionStart = trv::EncodeDate(2026, 3, 1) + trv::EncodeTime(9, 0, 0, 0);
  e.time = e.sessionStart + 9 * trv::kOneSecond;
  e.level = 4;
  e.category = 2;
  // The entry holds Windows-1250 and the row UTF-8, so the comparison with the plain literal
  // further down also checks the conversion.
  e.rightWord = "żółw"_cp;
  e.givenWord = "xkot";
  e.timedOut = true;
  e.corrections = 1;
  // Durations are fractions of a day in the entry but seconds in the row: 61.5 * kOneSecond must
  // come back as 61.5. A value over a minute shows that it is not split into minutes.
  e.reactionTime = 61.5 * trv::kOneSecond;
  e.excludedTime = 7 * trv::kOneSecond;
  e.tempo = 3;
  e.way = trv::AnswerWay::kMouse;
  std::string line = trv::TaskLine(e);
  line.pop_back();
  TaskRow r;
  std::string why;
  ASSERT_TRUE(written.Row(line, r, why)) << why;
  // The start is a whole second built in one step and must match exactly, because it identifies
  // the session; the task's time was reached by adding seconds and may differ in the last bits.
  EXPECT_EQ(r.sessionStart, e.sessionStart);
  EXPECT_NEAR(r.time, e.time, trv::kOneMillisecond);
  EXPECT_EQ(std::vector<int>({r.level, r.category, r.corrections, r.tempo}), std::vector<int>({4, 2, 1, 3}));
  EXPECT_EQ(r.rightWord, "żółw");
  EXPECT_EQ(r.givenWord, "xkot");
  EXPECT_FALSE(r.correct);
  EXPECT_TRUE(r.timedOut);
  EXPECT_DOUBLE_EQ(r.reactionSeconds, 61.5);
  EXPECT_DOUBLE_EQ(r.excludedSeconds, 7);
  EXPECT_EQ(r.way, Way::kMouse);

  // Another order, a column more, a point for the decimal separator.
  TaskColumns other;
  ASSERT_TRUE(other.Read("wynik\tprawidłowe słowo\tnowe pole\tpoczątek sesji\tczas reakcji [s]"));
  ASSERT_TRUE(other.Row("dobrze\tkot\t?\t2026-03-01 09:00:00\t2.5", r, why)) << why;
  EXPECT_TRUE(r.correct);
  EXPECT_EQ(r.rightWord, "kot");
  EXPECT_DOUBLE_EQ(r.reactionSeconds, 2.5);
  // r still held kMouse from the row before, so this also shows that Row resets the fields whose
  // column is absent.
  EXPECT_EQ(r.way, Way::kUnknown);

  // Each row fits the five columns of `other` except for one fault. The last two are texts that a
  // plain number parser could accept as not-a-number or infinity; they must not reach the
  // averages.
  const struct {
    const char* line;
    const char* why;
  } bad[] = {
      {"dobrze\tkot\t?\t2026-03-01 09:00:00", "liczba pól 4 zamiast 5"},
      {"tak\tkot\t?\t2026-03-01 09:00:00\t2.5", "wynik"},
      {"dobrze\t\t?\t2026-03-01 09:00:00\t2.5", "brak prawidłowego słowa"},
      {"dobrze\tkot\t?\t2026-03-01 24:00:00\t2.5", "nieczytelny początek sesji"},
      {"dobrze\tkot\t?\t2026-02-30 09:00:00\t2.5", "nieczytelny początek sesji"},
      {"dobrze\tkot\t?\t2026-03-01 09:00:00\t-1", "nieczytelny czas"},
      {"dobrze\tkot\t?\t2026-03-01 09:00:00\tnan", "nieczytelny czas"},
      {"dobrze\tkot\t?\t2026-03-01 09:00:00\t1e999", "nieczytelny czas"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(other.Row(c.line, r, why));
    // rfind from position 0 tests for a prefix: the reason must begin with this text and may go on
    // with details.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
  // Without the column of the right word no row could be used, so the header itself is refused.
  TaskColumns none;
  EXPECT_FALSE(none.Read("początek sesji\twynik"));
}

TEST(ResultsReader, LinesWithAndWithoutTheReadableTwins) {
  const std::string plain =
      "{\"DateTime\":46082.375,\"WorkTime\":0.0069444444444444441,\"PauseTime\":0,\"HostArg1\":0,"
      "\"HostArg2\":0,"
      "\"LevelStart\":2,\"LevelStop\":3,\"Correct\":9,\"Incorrect\":3,\"Total\":12,\"TimeExp\":1,\"Pauses\":"
      "0,"
      "\"Presentations\":0,\"Corrections\":2,\"Score\":41.5,\"MinReaction\":1,\"MaxReaction\":9,"
      "\"MeanReaction\":3.25,\"Script\":\"\",\"Props\":\"ZirwantelosCBInfoPanel=poziom; \\\"\\u017c\\\"\","
      "\"Percent\":99,\"UsrBreak\":true}";
  // Drops the closing brace, appends the three twins and closes the object again, so both lines
  // describe the same session.
  const std::string twins =
      plain.substr(0, plain.size() - 1) +
      ",\"DateTimeIso\":\"2026-03-01T09:00:00\",\"WorkTimeSeconds\":600,\"PauseTimeSeconds\":0}";
  // A host that writes only the twins and leaves the day counts out.
  const std::string onlyTwins =
      "{\"DateTimeIso\":\"2026-03-01T09:00:00\",\"WorkTimeSeconds\":600,\"Total\":12,\"Correct\":9,\"Score\":"
      "-20}";
  for (const std::string& line : {plain, twins, onlyTwins}) {
    SCOPED_TRACE(line);
    ResultsLine r;
    std::string why;
    ASSERT_TRUE(ParseResultsLine(line, r, why)) << why;
    EXPECT_NEAR(r.start, trv::EncodeDate(2026, 3, 1) + trv::EncodeTime(9, 0, 0, 0), trv::kOneMillisecond);
    EXPECT_NEAR(r.workTime * 86400, 600, 1e-6);
    EXPECT_EQ(r.counts.total, 12);
    EXPECT_EQ(r.counts.correct, 9);
    // The line with only the twins has no level, corrections or mean reaction, and a different
    // Score, so these checks are for the two full lines.
    if (line != onlyTwins) {
      EXPECT_EQ(r.counts.levelStop, 3);
      EXPECT_EQ(r.corrections, 2);
      EXPECT_DOUBLE_EQ(r.score, 41.5);
      EXPECT_DOUBLE_EQ(r.meanReaction, 3.25);
      EXPECT_TRUE(r.userBreak);
    }
  }
  // The first five break the JSON itself, a comma before the closing brace among them. Then come
  // values: an unknown escape, a raw line break inside a string, an array for Props, a negative
  // date, a null date whose twin names month 13, and a count given as text. The last has something
  // after the object.
  const struct {
    std::string line;
    const char* why;
  } bad[] = {
      {"", "to nie obiekt JSON"},
      {"[1]", "to nie obiekt JSON"},
      {"{\"Total\":1,}", "nieczytelna nazwa pola"},
      {"{\"Total\" 1}", "brak dwukropka"},
      {"{\"DateTime\":1,\"Total\":1", "brak przecinka lub nawiasu"},
      {"{\"DateTime\":46082,\"Total\":1,\"Props\":\"\\x\"}", "nieczytelna wartość pola Props"},
      {"{\"DateTime\":46082,\"Total\":1,\"Props\":\"a\nb\"}", "nieczytelna wartość pola Props"},
      {"{\"DateTime\":46082,\"Total\":1,\"Props\":[1]}", "nieczytelna wartość pola Props"},
      {"{\"DateTime\":-5,\"Total\":1}", "brak daty sesji"},
      {"{\"DateTime\":null,\"DateTimeIso\":\"2026-13-01T09:00:00\",\"Total\":1}", "brak daty sesji"},
      {"{\"DateTime\":46082,\"Total\":\"12\"}", "brak liczby zadań"},
      {"{\"DateTime\":46082,\"Total\":1} {}", "tekst po obiekcie JSON"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.line);
    ResultsLine r;
    std::string why;
    EXPECT_FALSE(ParseResultsLine(c.line, r, why));
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

TEST(LineReader, LinesAreBoundedAndEndsAreForgiving) {
  test_support::TempDir dir("trv-report");
  // Ten bytes over the limit, while the run of y further down is exactly at it: the pair fixes on
  // which side the limit itself falls.
  const std::string huge(kMaxLineBytes + 10, 'x');
  test_support::WriteFile(dir / "f",
                          "one\r\n\n" + huge + "\r\ntwo\n" + std::string(kMaxLineBytes, 'y') + "\nlast");
  LineReader in(dir / "f", true);
  ASSERT_TRUE(in.Open());
  std::vector<std::pair<std::string, bool>> got;
  std::string line;
  bool tooLong = false;
  while (in.Next(line, tooLong)) got.emplace_back(line.size() > 20 ? "long" : line, tooLong);
  // A line over the limit comes back empty with the flag set, and the next one, "two", is read
  // whole, so the rest of the long line was skipped. The line exactly at the limit is kept, shown
  // here as "long". The last needs no line break.
  EXPECT_EQ(got,
            (std::vector<std::pair<std::string, bool>>{
                {"one", false}, {"", false}, {"", true}, {"two", false}, {"long", false}, {"last", false}}));
  // The blank line and the one too long count as well, so the numbers in the notes match those an
  // editor shows.
  EXPECT_EQ(in.LineNumber(), 6u);
}

TEST(TextTools, NumbersDatesAndEscaping) {
  EXPECT_EQ(Decimal(62.5, 1), "62,5");
  // Rounds to zero and must lose its minus sign, or the page would show "-0,0".
  EXPECT_EQ(Decimal(-0.04, 1), "0,0");
  EXPECT_EQ(Decimal(21.739, 1), "21,7");
  // Thousands are parted by a narrow no-break space, so a number cannot be split at a line's end.
  EXPECT_EQ(Whole(100000), "100\u202F000");
  // The seconds are cut off, not rounded: 23:58:30 stays 23:58.
  EXPECT_EQ(PolishDateTime(trv::EncodeDate(2026, 2, 19) + trv::EncodeTime(23, 58, 30, 0)),
            "19.02.2026, 23:58");
  trv::TDateTime t = 0;
  EXPECT_TRUE(TryStrToSpan("0:09:41", t));
  EXPECT_NEAR(t * 86400, 581, 1e-9);
  // In turn: two parts only, a one-digit minute, no hours, 60 seconds, five digits of hours, and a
  // trailing space.
  for (const char* no : {"9:41", "0:9:41", ":00:01", "0:00:60", "12345:00:00", "0:00:01 "})
    EXPECT_FALSE(TryStrToSpan(no, t)) << no;
  EXPECT_TRUE(TryParseDate("2024-02-29", t));
  EXPECT_FALSE(TryParseDate("2023-02-29", t));
  double d = 0;
  EXPECT_TRUE(TryParseDecimal("5,250", d));
  EXPECT_DOUBLE_EQ(d, 5.25);
  // Stricter than strtod, which would take "+1", "inf" and "0x10".
  for (const char* no : {"", "1,2,3", "+1", "1 ", "inf", "0x10"}) EXPECT_FALSE(TryParseDecimal(no, d)) << no;
  EXPECT_EQ(Html("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
  // The control character and the lead byte without its continuation each become U+FFFD; the
  // bracket after that byte is kept, as it is a character of its own.
  EXPECT_EQ(Html("ok\x01\xc3("), "ok\xEF\xBF\xBD\xEF\xBF\xBD(");
  // A replacement character already in the text is valid UTF-8 and passes unchanged, like the
  // Polish letters.
  EXPECT_EQ(ValidUtf8("żółw \xEF\xBF\xBD"), "żółw \xEF\xBF\xBD");
}

}  // namespace
}  // namespace report_test
