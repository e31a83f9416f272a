// The results record as JSON: the record's own fields exactly as scripts outside the project read
// them, then the readable twins of the day counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "host/ResultsJson.h"
#include "platform/DateTime.h"

namespace {

// The length of one second in a record's times, which count days: 35 * kSecond is 35 / 86400,
// about 0.000405, and the seconds twin has to bring it back to 35.
constexpr double kSecond = 1.0 / 86400;

TEST(ResultsJson, RecordFieldsStayAsTheyWereAndTwinsFollow) {
  TRN_RESULTS r{};
  // The 400 ms separate two outputs: DateTimeIso drops them (09:05:30), SessionId keeps them
  // (09:05:30.400).
  r.DateTime = trv::EncodeDate(2026, 12, 24) + trv::EncodeTime(9, 5, 30, 400);
  r.WorkTime = 35 * kSecond;
  r.PauseTime = 61.5 * kSecond;
  r.HostArg1 = 7;
  r.HostArg2 = -3;
  r.LevelStart = 1;
  r.LevelStop = 2;
  r.Correct = r.Total = 4;
  r.Score = 100;
  r.MinReaction = r.MaxReaction = r.MeanReaction = 2;
  r.Percent = 99;
  r.UsrBreak = true;
  const std::string json = trv::ResultsJson(r);
  // The whole text is compared, so field order and each number's digits count too. Fields not set
  // above show their zero or empty start value. The process id can only be joined on at run time;
  // it matches because ResultsJson runs in this same process.
  EXPECT_EQ(json,
            "{\"DateTime\":46380.378824074076,\"WorkTime\":0.0004050925925925926,"
            "\"PauseTime\":0.0007118055555555555,\"HostArg1\":7,\"HostArg2\":-3,\"LevelStart\":1,"
            "\"LevelStop\":2,\"Correct\":4,\"Incorrect\":0,\"Total\":4,\"TimeExp\":0,\"Pauses\":0,"
            "\"Presentations\":0,\"Corrections\":0,\"Score\":100,\"MinReaction\":2,\"MaxReaction\":2,"
            "\"MeanReaction\":2,\"Script\":\"\",\"Props\":\"\",\"Percent\":99,\"UsrBreak\":true,"
            "\"DateTimeIso\":\"2026-12-24T09:05:30\",\"WorkTimeSeconds\":35,\"PauseTimeSeconds\":61.5,"
            "\"SessionId\":\"2026-12-24 09:05:30.400/" +
                std::to_string(::getpid()) + "\"}");
}

struct TwinCase {
  double dateTime, workTime;
  // A value that names no date is the text "null", not a null pointer: PrintTo and the searches
  // below read it as a string.
  const char* iso;      // as written, quotes included, or null
  const char* seconds;  // WorkTimeSeconds as written
};

// GoogleTest finds this by its name and prints a failing case readably instead of as raw bytes.
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.iso << " " << c.seconds; }

class TwinTest : public testing::TestWithParam<TwinCase> {};

TEST_P(TwinTest, DayCountsReadAsDateAndSeconds) {
  TRN_RESULTS r{};
  r.DateTime = GetParam().dateTime;
  r.WorkTime = GetParam().workTime;
  const std::string json = trv::ResultsJson(r);
  // The closing comma ends the value, so an expected 2 cannot match 25; with the quotes part of
  // iso, a bare null differs from a quoted one.
  EXPECT_NE(json.find(std::string("\"DateTimeIso\":") + GetParam().iso + ","), std::string::npos) << json;
  EXPECT_NE(json.find(std::string("\"WorkTimeSeconds\":") + GetParam().seconds + ","), std::string::npos)
      << json;
}

// JSON has no number for NaN or infinity, so the twins are expected to be null.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Day 0 is 1899-12-30, so -1 falls just before the range and 2958466 just after its last day,
// 9999-12-31. A span of 1e-9 days is 0.0000864 s and reads as 0. The last case shows that the
// twins are judged apart: a null date beside a span of -2 seconds, which keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, TwinTest,
    testing::Values(TwinCase{0, 0, "\"1899-12-30T00:00:00\"", "0"},
                    // The last millisecond of a day stays on that day.
                    TwinCase{trv::EncodeDate(2026, 2, 28) + trv::EncodeTime(23, 59, 59, 999), 1.25 * kSecond,
                             "\"2026-02-28T23:59:59\"", "1.25"},
                    TwinCase{trv::EncodeDate(2024, 2, 29) + 0.5, 3600 * kSecond, "\"2024-02-29T12:00:00\"",
                             "3600"},
                    TwinCase{trv::EncodeDate(9999, 12, 31) + 0.5, 1e-9, "\"9999-12-31T12:00:00\"", "0"},
                    // Values that name no date, and spans that are no number.
                    TwinCase{-1, kNaN, "null", "null"}, TwinCase{2958466, kInf, "null", "null"},
                    TwinCase{kNaN, -2 * kSecond, "null", "-2"}));

}  // namespace
