// Reading a results history: one JSON object per line, as trv-host writes each session's
// TRN_RESULTS (every field under its own name; DateTime and the spans in days). Lines with the
// readable twins (DateTimeIso, WorkTimeSeconds, PauseTimeSeconds) read the same; DateTimeIso
// stands in for DateTime only when DateTime is missing or null. Fields the report does not use
// are passed over. A line that is no flat JSON object (its values numbers, strings, true, false
// or null) with at least DateTime (or DateTimeIso) and Total is passed over with a note.
#pragma once

#include <string>
#include <vector>

#include "report/Inputs.h"
#include "report/Notes.h"

namespace trv::report {

// The record of one line; false, with why set, when the line cannot be read.
bool ParseResultsLine(const std::string& line, ResultsLine& out, std::string& why);

// The records of the file at path, appended to out (at most kMaxSessions in all). A file that
// cannot be opened gives a note and nothing else.
void ReadResultsFile(const std::string& path, std::vector<ResultsLine>& out, Notes& notes);

}  // namespace trv::report
