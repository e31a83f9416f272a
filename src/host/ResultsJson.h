// The results record as one line of JSON: an object with every field of TRN_RESULTS under its
// own name, in the record's order. Times are days and reaction times seconds, as in the record
// (numbers in their shortest exact form); Script and Props are the texts their slots refer to,
// converted from Windows-1250 to UTF-8; UsrBreak is true or false. The record's texts are read
// during the call only.
#pragma once

#include <string>

#include "records/ScriptRecords.h"

namespace trv {

// The JSON object, without a line feed.
std::string ResultsJson(const TRN_RESULTS& results);

// text as a JSON string literal (quotes included); text is UTF-8.
std::string JsonString(const std::string& text);

}  // namespace trv
