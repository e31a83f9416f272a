/*
 * Exercises the day-count time type, in which whole numbers are days and the fraction is the time
 * of day, by checking encoders, decoders, formatters and the parser against fixed tables and
 * against each other. Round trips sweep long ranges, while the tables pin edge cases such as
 * negative values, NaN and malformed text. The time zone and the current clock are process-wide
 * state, so the tests that change them do it inside inner blocks and check the state again
 * afterwards.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/PlatformTestUtil.h"

namespace {

using platform_test::FixedClock;
using platform_test::ScopedEnv;

TEST(DateTime, DaysCountFrom1899December30) {
  struct Case {
    int y, m, d;
    double days;
  } cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 29, -1},   {1900, 1, 1, 2},      {1900, 3, 1, 61},
      {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {2024, 3, 15, 45366}, {9999, 12, 31, 2958465},
  };
  // Adding 0.75 also tests rounding below zero: day -1 becomes -0.25, which must still decode to
  // 1899-12-29, so the date comes from rounding down, not from cutting off the fraction.
  for (const Case& c : cases) {
    EXPECT_EQ(trv::EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    trv::DecodeDate(c.days + 0.75, y, m, d);  // the time of day does not move the date
    // Packing the date into one integer, such as 20240315, compares all three parts at once.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.days;
  }
}

TEST(DateTime, EveryDayDecodesAndEncodesBack) {
  int previous = std::numeric_limits<int>::min();
  // The sweep starts before year 1 and ends after 9999-12-31, which is day 2958465.
  for (int day = -700000; day <= 3000000; day += 7) {
    int y = 0, m = 0, d = 0;
    trv::DecodeDate(day, y, m, d);
    ASSERT_EQ(trv::EncodeDate(y, m, d), day);
    ASSERT_GE(y, previous);
    previous = y;
  }
}

TEST(DateTime, EveryMillisecondStepOfADayRoundTrips) {
  // A step of 997 shares no factor with 1000 or 60, so the milliseconds, seconds and minutes all
  // keep changing.
  for (int ms = 0; ms < 86400000; ms += 997) {
    const int h = ms / 3600000, mi = ms / 60000 % 60, s = ms / 1000 % 60, milli = ms % 1000;
    // The 45000 whole days leave fewer bits for the fraction, so a decoder that merely truncated
    // could come out a millisecond low.
    const trv::TDateTime t = 45000 + trv::EncodeTime(h, mi, s, milli);
    int h2 = -1, mi2 = -1, s2 = -1, ms2 = -1;
    trv::DecodeTime(t, h2, mi2, s2, ms2);
    ASSERT_EQ(h2 * 3600000 + mi2 * 60000 + s2 * 1000 + ms2, ms);
  }
}

TEST(DateTime, DecodeTimeOfSpans) {
  struct Case {
    trv::TDateTime t;
    int h, m, s, ms;
  } cases[] = {
      {1.9 * trv::kOneSecond, 0, 0, 1, 900},
      {-1.9 * trv::kOneSecond, 0, 0, 1, 900},                  // the magnitude of a negative span
      {3.5, 12, 0, 0, 0},                                      // whole days are ignored
      {1.0 - 0.0001 * trv::kOneMillisecond, 23, 59, 59, 999},  // never rounds into the next day
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that every output is written, even for NaN and infinity.
    int h = -1, m = -1, s = -1, ms = -1;
    trv::DecodeTime(c.t, h, m, s, ms);
    EXPECT_EQ(h, c.h) << c.t;
    EXPECT_EQ(m, c.m) << c.t;
    EXPECT_EQ(s, c.s) << c.t;
    EXPECT_EQ(ms, c.ms) << c.t;
  }
  // Days that are not a number or far out of range decode as day 0.
  int y = 0, mo = 0, d = 0;
  trv::DecodeDate(std::numeric_limits<double>::quiet_NaN(), y, mo, d);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 18991230);
  trv::DecodeDate(1e300, y, mo, d);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 18991230);
}

TEST(DateTime, Formats) {
  EXPECT_EQ(trv::FormatShortDate(trv::EncodeDate(2024, 3, 5) + 0.99), "2024-03-05");
  EXPECT_EQ(trv::FormatShortDate(trv::EncodeDate(987, 11, 25)), "0987-11-25");
  EXPECT_EQ(trv::FormatLongTime(trv::EncodeTime(0, 9, 41, 0)), "0:09:41");
  EXPECT_EQ(trv::FormatLongTime(45000 + trv::EncodeTime(14, 5, 7, 999)), "14:05:07");
  EXPECT_EQ(trv::FormatLongTime(trv::EncodeTime(23, 59, 59, 999)), "23:59:59");
  // A span counts its hours on past a day; a time of day does not.
  struct {
    trv::TDateTime span;
    const char* text;
  } spans[] = {{trv::EncodeTime(0, 9, 41, 0), "0:09:41"},
               {trv::EncodeTime(23, 59, 59, 999), "23:59:59"},
               {1 + trv::EncodeTime(1, 0, 1, 0), "25:00:01"},
               {3 + trv::EncodeTime(0, 0, 0, 0), "72:00:00"},
               {-trv::EncodeTime(0, 0, 5, 0), "0:00:00"}};
  // A negative span prints as zero here, whereas DecodeTime gives its magnitude.
  for (const auto& c : spans) EXPECT_EQ(trv::FormatSpan(c.span), c.text) << c.text;
  EXPECT_EQ(trv::FormatLongTime(1 + trv::EncodeTime(1, 0, 1, 0)), "1:00:01");
}

TEST(DateTime, UnixTimeIsConvertedToLocalTime) {
  {
    ScopedEnv tz("TZ", "UTC0");
    // The C library may keep using the old zone until tzset reads TZ again.
    tzset();
    EXPECT_EQ(trv::FromUnixTime(0), 25569.0);
    // The second argument is in nanoseconds: 500000000 adds the half second in 3600.5.
    EXPECT_DOUBLE_EQ(trv::FromUnixTime(86400 + 3600, 500000000), 25570.0 + (3600.5 / 86400.0));
    EXPECT_EQ(trv::ToUnixTime(trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(12, 0, 0, 0)), 1710504000);
  }
  {
    ScopedEnv tz("TZ", "CET-1");  // one hour east of UTC, no summer time
    tzset();
    EXPECT_EQ(trv::FromUnixTime(0), 25569.0 + 1.0 / 24.0);
    EXPECT_EQ(trv::ToUnixTime(25569.0 + 1.0 / 24.0), 0);
  }
  // Back in the surrounding zone, the instants include a January and a July noon in UTC, so a zone
  // with summer time is tried at both offsets.
  tzset();
  for (std::int64_t t : {std::int64_t{0}, std::int64_t{1704110400}, std::int64_t{1719835200}})
    EXPECT_EQ(trv::ToUnixTime(trv::FromUnixTime(t)), t);
}

TEST(DateTime, InstalledClockIsWhatNowReads) {
  {
    FixedClock clock(trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(18, 30, 0, 0));
    EXPECT_EQ(trv::Now(), clock.now);
    EXPECT_EQ(trv::Date(), trv::EncodeDate(2024, 3, 15));
    // Taking the time of day out of a value near 45366 loses low bits, hence a tolerance instead
    // of equality.
    EXPECT_NEAR(trv::TimeOfDay(), trv::EncodeTime(18, 30, 0, 0), 1e-9);
    EXPECT_EQ(&trv::CurrentClock(), &clock);
  }
  EXPECT_EQ(&trv::CurrentClock(), &trv::SystemClock());
  // The two clocks are read one after the other, so a second may turn in between.
  EXPECT_LE(std::llabs(trv::ToUnixTime(trv::Now()) - static_cast<std::int64_t>(std::time(nullptr))), 2);
}

TEST(DateTime, TryStrToTime) {
  struct Case {
    const char* text;
    bool ok;
    int seconds;
  } cases[] = {
      {"0:09:41", true, 581},  {"01:02:05", true, 3725}, {"23:59:59", true, 86399}, {"00:00:00", true, 0},
      {"12:30", true, 45000},  {"24:00:00", false, 0},   {"12:60:00", false, 0},    {"12:00:60", false, 0},
      {"12", false, 0},        {"", false, 0},           {"1:2:3:4", false, 0},     {"1::00", false, 0},
      {"a:00:00", false, 0},   {" 1:00:00", false, 0},   {"-1:00:00", false, 0},    {"1:00:00 ", false, 0},
      {"100:00:00", false, 0},
  };
  for (const Case& c : cases) {
    // No accepted text gives -1, so finding it afterwards proves that a failed parse left the
    // output alone.
    trv::TDateTime t = -1;
    EXPECT_EQ(trv::TryStrToTime(c.text, t), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_DOUBLE_EQ(t, c.seconds * trv::kOneSecond) << c.text;
    } else {
      EXPECT_EQ(t, -1) << c.text;
    }
  }
}

}  // namespace
