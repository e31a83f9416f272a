// Conversion between whole seconds and time-of-day values (days as a 64-bit real).
#pragma once

#include <string>

#include "platform/DateTime.h"

// "hh:mm:ss" with at least two digits per part (hours may take more): 3725 gives 01:02:05.
// A negative count gives "-" followed by the text of its magnitude.
std::string SecondsToText(int seconds);
// The time-of-day value of s seconds (0 <= s < 86400), read back from SecondsToText(s). Outside
// that range, where the text is no time of day, the result is the span of s seconds
// (s / 86400 days); SecondsOf then gives s mod 86400 for s >= 0.
trv::TDateTime SecondsToTime(int seconds);
// Whole seconds of t's time of day: hours*3600 + minutes*60 + seconds; milliseconds dropped,
// whole days ignored.
int SecondsOf(trv::TDateTime t);
