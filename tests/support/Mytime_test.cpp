/*
 * Checks the conversions between whole seconds, their text and TDateTime spans, which count in
 * days. The cases cover negative values, spans beyond a day and the limits of int.
 */
#include "support/Mytime.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// 3725 is 1 hour, 2 minutes and 5 seconds. Hours do not wrap at 24, and INT_MIN needs care because
// its magnitude, 2147483648, does not fit in an int.
TEST(Mytime, SecondsToText) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},       {5, "00:00:05"},         {59, "00:00:59"},          {600, "00:10:00"},
      {3725, "01:02:05"},    {1380 * 60, "23:00:00"}, {86399, "23:59:59"},       {86400, "24:00:00"},
      {360000, "100:00:00"}, {-5, "-00:00:05"},       {INT_MAX, "596523:14:07"}, {INT_MIN, "-596523:14:08"},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondsToText(c.seconds), c.text) << c.seconds;
}

TEST(Mytime, EverySecondOfADayConvertsBack) {
  trv::TDateTime span = 0;
  const trv::TDateTime one = SecondsToTime(1);
  EXPECT_NEAR(one, trv::kOneSecond, 1e-15);
  for (int n = 0; n < 86400; ++n) {
    const trv::TDateTime t = SecondsToTime(n);
    ASSERT_EQ(SecondsOf(t), n);
    // Each second of the day has to stay below one whole day.
    ASSERT_LT(t, 1.0);
    // The exercise window counts spans by adding one second on each tick.
    ASSERT_EQ(SecondsOf(span), n);
    span += one;
  }
}

// 90061 seconds are one day and 3661 seconds: the span keeps the day, but SecondsOf returns only
// the rest.
TEST(Mytime, ValuesOutsideADayAreSpansOfThatManySeconds) {
  EXPECT_DOUBLE_EQ(SecondsToTime(86400), 1.0);
  EXPECT_DOUBLE_EQ(SecondsToTime(90061), 90061 * trv::kOneSecond);
  EXPECT_EQ(SecondsOf(SecondsToTime(86400)), 0);
  EXPECT_EQ(SecondsOf(SecondsToTime(90061)), 3661);
  EXPECT_DOUBLE_EQ(SecondsToTime(-5), -5 * trv::kOneSecond);
  EXPECT_DOUBLE_EQ(SecondsToTime(INT_MAX), INT_MAX * trv::kOneSecond);
}

// The fraction is cut off, not rounded: 1.9 seconds give 1. The day part goes too, so 45366.5 is
// noon, 43200 seconds.
TEST(Mytime, SecondsOfDropsMillisecondsAndDays) {
  struct Case {
    trv::TDateTime t;
    int seconds;
  } cases[] = {
      {1.9 * trv::kOneSecond, 1},           {0.999 * trv::kOneSecond, 0}, {45366.5, 43200},
      {45366.0 + 59 * trv::kOneSecond, 59}, {-1.9 * trv::kOneSecond, 1},  // a negative span counts by its
                                                                          // magnitude
  };
  for (const Case& c : cases) EXPECT_EQ(SecondsOf(c.t), c.seconds) << c.t;
}

}  // namespace
