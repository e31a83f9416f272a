/*
 * Splits the snapshot at semicolons into name=value pairs and keeps the two that matter; a
 * repeated name takes its last value.
 */
#include "report/SetsMode.h"

#include <string_view>

#include "support/Text.h"

namespace trv::report {

SetsMode SetsModeOf(const std::string& snapshot) {
  constexpr std::string_view kModule = "Zirwantelos";
  SetsMode mode;
  std::size_t at = 0;
  while (at < snapshot.size()) {
    std::size_t end = snapshot.find(';', at);
    if (end == std::string::npos) end = snapshot.size();
    const std::string pair = TrimSpaces(snapshot.substr(at, end - at));
    at = end + 1;
    const std::size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    std::string_view name(pair.data(), eq);
    // "ZirwantelosCkZestawy" loses its first 11 characters here, while "CkZestawy" passes
    // unchanged, so both spellings meet the same comparisons.
    if (name.substr(0, kModule.size()) == kModule) name.remove_prefix(kModule.size());
    const std::string value = pair.substr(eq + 1);
    if (name == "CkZestawy")
      mode.sets = value == "1";
    else if (name == "CBKategoria")
      mode.category = value;
  }
  return mode;
}

}  // namespace trv::report
