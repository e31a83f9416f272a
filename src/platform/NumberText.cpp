/*
 * Adds up the digits in 64 bits and applies the sign last, writing out only once the range is
 * settled.
 */
#include "platform/NumberText.h"

#include <cstdint>

namespace trv {

bool TryStrToInt(std::string_view text, int& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // 2147483648 must pass here, since a minus sign makes it valid; without one the final check
    // rejects it.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace trv
