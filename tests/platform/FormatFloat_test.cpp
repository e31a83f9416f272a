/*
 * Runs trv::FormatFloat over a table of patterns, values and expected texts, with one
 * parameterized test making the same comparison for each row. Table rows use the default
 * separators, a space between thousands and a decimal comma. Two plain tests cover what the table
 * leaves out: the empty pattern, non-finite values and separators passed by the caller.
 */
#include "platform/FormatFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/Cp1250.h"

namespace {

struct Case {
  const char* pattern;
  double value;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.pattern << " " << c.value; }

class FormatFloatCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormatFloatCases, WritesThePolishForm) {
  const Case& c = GetParam();
  EXPECT_EQ(trv::FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

// 2.675 is stored slightly below its written value, so "2,68" needs rounding on the decimal
// digits. -0.001 rounds to zero at two places, so it loses its minus or takes the third section.
// An empty negative section falls back to the first one with a minus.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatCases,
                         ::testing::Values(
                             // The summary's shares: whole percents always with two zero decimals.
                             Case{"#,##0.00", 33, "33,00"}, Case{"#,##0.00", 0, "0,00"},
                             Case{"#,##0.00", 100, "100,00"}, Case{"#,##0.00", 66, "66,00"},
                             // Thousands grouped with a space; the decimal comma.
                             Case{"#,##0.00", 1234.5, "1 234,50"},
                             Case{"#,##0.00", 1234567.891, "1 234 567,89"},
                             Case{"#,##0.00", 999.999, "1 000,00"}, Case{"0.00", 1234.5, "1234,50"},
                             // Rounding: halves away from zero on the decimal digits.
                             Case{"0.00", 2.675, "2,68"}, Case{"0.00", 0.125, "0,13"}, Case{"0", 2.5, "3"},
                             Case{"0", -2.5, "-3"}, Case{"0.0", 9.96, "10,0"},
                             // Optional digits.
                             Case{"#.##", 0.5, ",5"}, Case{"#.##", 1, "1"}, Case{"0.##", 1.2, "1,2"},
                             Case{"#", 0, ""}, Case{"000.0", 7, "007,0"}, Case{"#,##0", 12, "12"},
                             // Signs and sections.
                             Case{"#,##0.00", -1234.5, "-1 234,50"}, Case{"0.00;(0.00)", -3.5, "(3,50)"},
                             Case{"0.00;(0.00);zero", 0, "zero"}, Case{"0.00;;zero", -0.001, "zero"},
                             Case{"0.00", -0.001, "0,00"}, Case{"0.00;", -1, "-1,00"},
                             // Literal text, quoted or plain, and a ';' inside quotes.
                             Case{"0.00 %", 33, "33,00 %"}, Case{"\"a;b\"0", 5, "a;b5"},
                             Case{"'#'0", 5, "#5"},
                             // Large and small magnitudes.
                             Case{"0", 1e20, "100000000000000000000"}, Case{"0.000", 1e-10, "0,000"},
                             Case{"0.00", 0.005, "0,01"}));

// An empty pattern gives the shortest form, without trailing zeros or grouping; non-finite values
// ignore the pattern.
TEST(FormatFloat, EmptyPatternAndNonFiniteValues) {
  EXPECT_EQ(trv::FormatFloat("", 2.5), "2,5");
  EXPECT_EQ(trv::FormatFloat("", 100), "100");
  EXPECT_EQ(trv::FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(trv::FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(trv::FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFloat, OtherSeparatorsAndCp1250Literals) {
  // The decimal separator comes first in the braces, then the thousands separator.
  EXPECT_EQ(trv::FormatFloat("#,##0.00", 1234.5, {'.', ','}), "1,234.50");
  EXPECT_EQ(trv::FormatFloat("0\" zł\""_cp, 12), "12 zł"_cp);
}

}  // namespace
