#include "settings/ValueCheck.h"

#include <cstdint>

#include "platform/Cp1250.h"

namespace trv {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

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
