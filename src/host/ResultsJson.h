// The results record as one line of JSON: an object with every field of TRN_RESULTS under its
// own name, in the record's order. Times are days and reaction times seconds, as in the record
// (numbers in their shortest exact form); Script and Props are the texts their slots refer to,
// converted from Windows-1250 to UTF-8; UsrBreak is true or false. The record's texts are read
// during the call only.
//
// After those fields come readable twins of the day counts, for people and for programs that do
// not know the day count:
//   DateTimeIso       DateTime as an ISO 8601 local date-time without a zone, to the second
//                     ("2026-12-24T09:05:30"); null when DateTime lies outside 1899-12-30 to 9999-12-31
//   WorkTimeSeconds   WorkTime in seconds, to the millisecond (35, 61.5); null when not finite
//   PauseTimeSeconds  PauseTime likewise
//   SessionId         the session's id, as its lines in the module's task file carry it (the
//                     start to the millisecond and this process, support/TaskLog.h); null where
//                     DateTimeIso is
// trv-host adds "Robot":true after them in the lines of its --robot sessions.
// Scripts read the record's fields by name; new fields only ever come after the old ones.
#pragma once

#include <string>

#include "records/ScriptRecords.h"

namespace trv {

// The JSON object, without a line feed.
std::string ResultsJson(const TRN_RESULTS& results);

// text as a JSON string literal (quotes included); text is UTF-8.
std::string JsonString(const std::string& text);

}  // namespace trv
