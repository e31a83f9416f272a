/*
 * Keeps a moment as one count of days and converts it to and from calendar parts, Unix seconds and
 * text. Readings of the present go through the installed clock, or the system clock while none is
 * installed. Dates rest on two inverse conversions between a civil date and a day count from 1970,
 * shifted by a constant to the 1899 origin. Formatting and ToUnixTime build on DecodeDate and
 * DecodeTime.
 */
#include "platform/DateTime.h"

#include <cmath>
#include <ctime>

namespace trv {

namespace {

class SystemClockImpl final : public Clock {
 public:
  TDateTime Now() const override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return FromUnixTime(ts.tv_sec, static_cast<int>(ts.tv_nsec));
  }
  TDateTime Monotonic() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9) / 86400.0;
  }
};

const Clock* g_clock = nullptr;

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. 2000-03-01 gives era 5 with yoe, doy and doe all 0, hence 5 * 146097 - 719468 =
  // 11017.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing, which keeps an era's last day in year 399: (146096 -
  // 100 + 4 - 1) / 365 = 399, where 146096 / 365 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Values beyond this many days (about 27 million years) decode as day 0.
constexpr double kMaxDays = 1e10;

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffsetDays = -25569;

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

bool ParseUnsigned(std::string_view s, int& out) {
  // Nine digits at most, so v cannot overflow an int.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

Clock& SystemClock() {
  static SystemClockImpl clock;
  return clock;
}

void InstallClock(const Clock* clock) { g_clock = clock; }

const Clock& CurrentClock() { return g_clock ? *g_clock : SystemClock(); }

TDateTime Now() { return CurrentClock().Now(); }
TDateTime Monotonic() { return CurrentClock().Monotonic(); }
TDateTime Date() { return std::floor(Now()); }
TDateTime TimeOfDay() {
  // One reading serves both terms; two could fall on either side of midnight.
  TDateTime t = Now();
  return t - std::floor(t);
}

TDateTime EncodeDate(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                             kEpochOffsetDays);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
  // Casting NaN, an infinity or a huge double to an integer is undefined, so these become 0 first.
  // Rounding down then puts -0.25 on 1899-12-29.
  if (!std::isfinite(t) || std::fabs(t) > kMaxDays) t = 0;
  CivilFromDays(static_cast<std::int64_t>(std::floor(t)) + kEpochOffsetDays, year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& millisecond) {
  if (!std::isfinite(t)) t = 0;
  double frac = std::fabs(t - std::trunc(t));
  auto ms = static_cast<std::int64_t>(std::llround(frac * 86400000.0));
  // A fraction just below 1 can round up to a full day; it is held at 23:59:59.999 so that hour
  // never becomes 24.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  millisecond = static_cast<int>(ms % 1000);
}

TDateTime FromUnixTime(std::int64_t seconds, int nanoseconds) {
  time_t tt = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&tt, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0) + nanoseconds / 1e6 / 86400000.0;
}

std::int64_t ToUnixTime(TDateTime local) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(local, y, mo, d);
  DecodeTime(local, h, mi, s, ms);
  tm parts{};
  parts.tm_year = y - 1900;
  parts.tm_mon = mo - 1;
  parts.tm_mday = d;
  parts.tm_hour = h;
  parts.tm_min = mi;
  parts.tm_sec = s;
  // -1 leaves it to mktime to find out whether summer time applies. ms is not passed on, so the
  // result is in whole seconds.
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(mktime(&parts));
}

std::string FormatShortDate(TDateTime t) {
  int y, m, d;
  DecodeDate(t, y, m, d);
  std::string year = std::to_string(y);
  if (y >= 0 && year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + TwoDigits(m) + "-" + TwoDigits(d);
}

std::string FormatLongTime(TDateTime t) {
  int h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string FormatSpan(TDateTime span) {
  // Written as a negated test so that NaN also gives 0:00:00.
  if (!(span >= 0)) return FormatLongTime(0);
  const double days = std::floor(span);
  if (days < 1 || days > 1e6) return FormatLongTime(span);
  int h, m, s, ms;
  // For 25:00:01, days is 1 and the rest decodes as 1:00:01, giving 1 + 24 = 25 hours.
  DecodeTime(span - days, h, m, s, ms);
  return std::to_string(h + 24 * static_cast<long long>(days)) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

bool TryStrToTime(std::string_view text, TDateTime& out) {
  int parts[3] = {0, 0, 0};
  int n = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = text.find(':', start);
    std::string_view piece =
        text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    // n is tested before parts[n] is touched, so a fourth piece is refused without writing past
    // the array. An empty piece, as in "7:", fails in ParseUnsigned.
    if (n == 3 || !ParseUnsigned(piece, parts[n])) return false;
    ++n;
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (n < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  out = EncodeTime(parts[0], parts[1], parts[2], 0);
  return true;
}

}  // namespace trv
