/*
 * Converts seconds to text and time values and back, with the text form as the middle step for
 * times within one day.
 */
#include "support/Mytime.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::string Part(std::int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

std::string SecondsToText(int seconds) {
  // Widened before the sign change, because negating the smallest int would overflow.
  std::int64_t s = seconds;
  const bool negative = s < 0;
  if (negative) s = -s;
  std::string text = Part(s / 3600) + ":" + Part(s % 3600 / 60) + ":" + Part(s % 60);
  return negative ? "-" + text : text;
}

trv::TDateTime SecondsToTime(int seconds) {
  trv::TDateTime t = 0;
  if (seconds >= 0 && seconds < 86400 && trv::TryStrToTime(SecondsToText(seconds), t)) return t;
  return seconds * trv::kOneSecond;
}

// A value of 1.5 days gives 43200.
int SecondsOf(trv::TDateTime t) {
  int h = 0, m = 0, s = 0, ms = 0;
  trv::DecodeTime(t, h, m, s, ms);
  return h * 3600 + m * 60 + s;
}
