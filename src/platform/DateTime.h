// Date and time as the module counts them: a 64-bit real number of days since 1899-12-30,
// local time. One second is 1/86400. The whole part is the date, the fraction the time of day.
//
// Every reading of the current time goes through the installed Clock. The application object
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
  // The current local date and time.
  virtual TDateTime Now() const = 0;
};

// Local time from the operating system.
Clock& SystemClock();
// Installs the clock that Now() reads; nullptr puts the system clock back. The clock is not
// owned and must outlive its installation.
void InstallClock(const Clock* clock);
const Clock& CurrentClock();

TDateTime Now();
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
// h:nn:ss, hours without a leading zero (0:09:41)
std::string FormatLongTime(TDateTime t);

// Reads "h:m:s" (or "h:m") as a time of day. False for anything else, or when a part is out of
// range (hours 0-23, minutes and seconds 0-59).
bool TryStrToTime(std::string_view text, TDateTime& out);

}  // namespace trv
