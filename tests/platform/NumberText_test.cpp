/*
 * Feeds TryStrToInt a table of texts, including both ends of the int range and the first value
 * beyond each, and checks the result flag and the output variable.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

TEST(NumberText, TryStrToInt) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"12", true, 12},
      {"-5", true, -5},
      {"+7", true, 7},
      {"007", true, 7},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"4a", false, 0},
      {"0x10", false, 0},
      {"1.5", false, 0},
      {"--1", false, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"-2147483648", true, -2147483647 - 1},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 12345, so a failed call that wrote anything, even 0, would show.
    int v = 12345;
    EXPECT_EQ(trv::TryStrToInt(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : 12345) << '"' << c.text << '"';  // untouched on failure
  }
}
