/*
 * Builds the module description at compile time and hands out a reference to that single constant,
 * so it needs no run-time set-up.
 */
#include "boundary/ScriptInfo.h"

#include <cstring>

namespace trv {

namespace {

template <std::size_t N>
constexpr void CopyField(char (&field)[N], const char* text) {
  std::size_t i = 0;
  // Stops after N - 1 characters, so a longer text is cut and the field still ends in a zero.
  for (; text[i] != '\0' && i + 1 < N; ++i) field[i] = text[i];
  for (; i < N; ++i) field[i] = '\0';
}

constexpr SCRIPT_INIT MakeScriptInfo() {
  SCRIPT_INIT info{};
  CopyField(info.szCategory, "Czytanie");
  CopyField(info.szTitle, "Ombrelina - Czytanie");
  CopyField(info.szId, "Zirwantelos");
  return info;
}

constexpr SCRIPT_INIT kScriptInfo = MakeScriptInfo();

}  // namespace

const SCRIPT_INIT& ModuleScriptInfo() { return kScriptInfo; }

}  // namespace trv
