// Date and time as the module counts them: a 64-bit real number of days since 1899-12-30,
// local time. One second is 1/86400. The whole part is the date, the fraction the time of day.
//
// Every reading of the current time goes through the installed Clock, which gives both the local
// time stamps (Now) and a monotonic reading for spans (Monotonic). The application object
// installs its own (the system clock or a virtual one that tests and the fast host move by
// hand); with none installed the system clock is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trv {

using TDateTime = double;

inline constexpr double kOneSecond = 1.0 / 86400.0;
inline constexpr double kOneMillisecond = 1.0 / 86400000.0;

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time: a time stamp. It jumps when the clock is set by hand or by
  // NTP and when the time zone's offset changes (summer time), so spans are never taken from it.
  virtual TDateTime Now() const = 0;
  // Days on a monotonic clock from an arbitrary origin: only differences mean anything, and it
  // never jumps. Every span (working time, pause time, the training's end, reaction deadlines
  // and reaction times) is measured on it. A clock that never jumps (a test's fixed clock) may
  // leave it at its local time.
  virtual TDateTime Monotonic() const { return Now(); }
};

// Local time from the operating system.
Clock& SystemClock();
// Installs the clock that Now() reads; nullptr puts the system clock back. The clock is not
// owned and must outlive its installation.
void InstallClock(const Clock* clock);
const Clock& CurrentClock();

TDateTime Now();
// The installed clock's monotonic reading (Clock::Monotonic): for spans only.
TDateTime Monotonic();
TDateTime Date();       // today at midnight
TDateTime TimeOfDay();  // the fraction of Now()

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// The parts of a value. DecodeTime works on the fraction of the value's magnitude, rounded to
// whole milliseconds, so a span of 1.9 seconds decodes as 0:00:01.900.
void DecodeDate(TDateTime t, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& millisecond);

// Seconds since the Unix epoch (UTC) to a local TDateTime, and back.
TDateTime FromUnixTime(std::int64_t seconds, int nanoseconds = 0);
std::int64_t ToUnixTime(TDateTime local);

// yyyy-mm-dd
std::string FormatShortDate(TDateTime t);
// h:nn:ss, hours without a leading zero (0:09:41): the time of day of t.
std::string FormatLongTime(TDateTime t);
// A span (a working time, a time left) as h:nn:ss, its hours counted on past a day (25:00:01);
// below a day the same text as FormatLongTime, and 0:00:00 for a negative span.
std::string FormatSpan(TDateTime span);

// Reads "h:m:s" (or "h:m") as a time of day. False for anything else, or when a part is out of
// range (hours 0-23, minutes and seconds 0-59).
bool TryStrToTime(std::string_view text, TDateTime& out);

}  // namespace trv
