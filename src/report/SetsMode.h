// Whether a session ran on the sets (the thematic categories) rather than on the levels, as its
// settings snapshot says: the results record's Props ("ZirwantelosCkZestawy=1;
// ZirwantelosCBKategoria=Transport; ...") or the day log's "Props=" text ("CkZestawy=1;
// CBKategoria=Transport;...", the module's name taken out). In sets mode the record's LevelStart
// and LevelStop hold the category's number, not a level.
#pragma once

#include <string>

namespace trv::report {

struct SetsMode {
  bool sets = false;
  std::string category;  // the category's item text as the snapshot holds it; empty when not given
};

// The mode of a snapshot in UTF-8; levels mode when it names no CkZestawy=1.
SetsMode SetsModeOf(const std::string& snapshot);

}  // namespace trv::report
