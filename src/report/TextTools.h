// Small text conversions of the report: reading the dates, times and numbers its inputs hold,
// and writing numbers the Polish way and text safely into HTML.
#pragma once

#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace trv::report {

// "yyyy-mm-dd" as that day's midnight; false for anything else or a date that does not exist.
bool TryParseDate(std::string_view text, TDateTime& out);
// "yyyy-mm-dd hh:mm:ss" (or with 'T' between them, as ISO 8601 writes it) as a local date-time.
bool TryParseDateTime(std::string_view text, TDateTime& out);
// "h:mm:ss" as a span; hours may go beyond 23 (up to 9999).
bool TryStrToSpan(std::string_view text, TDateTime& out);
// A decimal number with a comma or a point ("5,000", "61.5", "-3"); false for anything else,
// for NaN and for the infinities.
bool TryParseDecimal(std::string_view text, double& out);

// value with `digits` decimals and the decimal comma ("12,5"); a minus sign only when it rounds
// away from zero.
std::string Decimal(double value, int digits);
// A whole number with thin groups of thousands ("100 000").
std::string Whole(long long value);
// "15.03.2024" and "15.03.2024, 9:05".
std::string PolishDate(TDateTime t);
std::string PolishDateTime(TDateTime t);

// text with every byte that does not belong to a valid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// ValidUtf8(text) with &, <, >, " and ' written as character references.
std::string Html(std::string_view text);

}  // namespace trv::report
