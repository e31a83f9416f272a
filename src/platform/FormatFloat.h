// FormatFloat: a real value written by a picture pattern, as the training summary shows its
// shares ("33,00" from 33 with "#,##0.00").
//
// The pattern is Windows-1250 bytes and so is the result. Up to three sections separated by ';'
// give the pattern for positive values, for negative ones (written without a minus sign of its
// own) and for zero; a missing or empty section falls back to the first. In a section:
//   0        a digit, always written (a leading or trailing zero where the value has none);
//   #        a digit, written only where the value has one;
//   .        the place of the decimal separator (the first one counts);
//   ,        anywhere in the integer part: group the integer digits in thousands;
//   "x" 'x'  literal text; every other byte is literal text as well.
// The value is rounded to the number of digit places after the decimal point, halves away from
// zero, on its first 15 significant digits (so 2.675 with "0.00" gives "2,68"). A value that
// rounds to zero is written by the zero section and never as "-0". An empty pattern writes the
// value in general form with up to 15 significant digits; NaN and the infinities give "NAN",
// "INF" and "-INF".
#pragma once

#include <string>
#include <string_view>

namespace trv {

// The separators FormatFloat writes; the defaults are the Polish ones.
struct NumberSeparators {
  char decimal = ',';
  char thousands = ' ';
};

std::string FormatFloat(std::string_view pattern, double value, NumberSeparators separators = {});

}  // namespace trv
