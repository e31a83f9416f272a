// Fuzzer of the settings panel's value check: the input is the range (two 32-bit numbers) and the
// text of an edit. A text is accepted exactly when, trimmed, it is a run of digits whose number
// lies in the range, and then the value is that number; every refusal carries a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/ValueCheck.h"
#include "support/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::int32_t min = 0, max = 0;
  std::memcpy(&min, data, 4);
  std::memcpy(&max, data + 4, 4);
  const std::string text(reinterpret_cast<const char*>(data) + 8, size - 8);

  const std::string trimmed = trv::TrimBlanks(text);
  if (trimmed.size() > text.size() || text.find(trimmed) == std::string::npos) std::abort();
  if (!trimmed.empty() && (static_cast<unsigned char>(trimmed.front()) <= 0x20 ||
                           static_cast<unsigned char>(trimmed.back()) <= 0x20))
    std::abort();

  const trv::ValueVerdict verdict = trv::CheckValue(trimmed, min, max);
  bool digits = !trimmed.empty();
  std::int64_t number = 0;
  for (char c : trimmed) {
    digits = digits && c >= '0' && c <= '9';
    if (digits && number <= INT32_MAX) number = number * 10 + (c - '0');
  }
  const bool expected = digits && number >= min && number <= max;
  if (verdict.accepted != expected) std::abort();
  if (verdict.accepted ? verdict.value != number || !verdict.message.empty() : verdict.message.empty())
    std::abort();
  return 0;
}
