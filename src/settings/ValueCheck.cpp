/*
 * Tests the text's form first and its range second, on a verdict that starts as refused and turns
 * accepted only at the end.
 */
#include "settings/ValueCheck.h"

#include <cstdint>

#include "platform/Cp1250.h"

namespace trv {

ValueVerdict CheckValue(const std::string& text, int min, int max) {
  ValueVerdict verdict;
  bool digits = !text.empty();
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    verdict.message =
        "Nieprawidłowa wartość: "_cp + text + "." + "\nMusi być wprowadzona wartość numeryczna dodatnia."_cp;
    return verdict;
  }
  std::int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Stopping here keeps value far below the 64-bit limit however long the text is, and the
    // partial number already exceeds any int max.
    if (value > INT32_MAX) break;
  }
  if (value < min || value > max) {
    verdict.message = "Wartość poza zakresem: "_cp + text + "." +
                      "\nDopuszczalny zakres to: " + std::to_string(min) + " - " + std::to_string(max) + ".";
    return verdict;
  }
  verdict.accepted = true;
  verdict.value = static_cast<int>(value);
  return verdict;
}

}  // namespace trv
