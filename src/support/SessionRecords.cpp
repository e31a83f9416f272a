#include "support/SessionRecords.h"

#include "platform/Cp1250.h"

namespace trv {

namespace {

std::string Pair(const char* name, const std::string& value) { return std::string(name) + "=" + value + ";"; }

}  // namespace

const std::string& ClosingEntryPrefix() {
  static const std::string prefix = "Zamknięcie: "_cp;
  return prefix;
}

std::string ClosingEntryText(const ClosingFields& f) {
  using namespace closing_field;
  // The snapshot carries its own ";" at the end of each of its pairs: none is added after it.
  return ClosingEntryPrefix() + Pair(kScreens, std::to_string(f.screens)) +
         Pair(kWorkTime, FormatSpan(f.workTime)) + Pair(kPercent, std::to_string(f.percent)) +
         Pair(kUserBreak, f.userBreak ? "1" : "0") + kProps + "=" + f.props + Pair(kScript, f.script);
}

std::string SettingsEntryText(const SettingsFields& fields) {
  std::string text = kSettingsEntryPrefix;
  for (const SettingsField& f : kSettingsFieldList) text += Pair(f.name, std::to_string(fields.*f.member));
  return text;
}

}  // namespace trv
