// SessionHistory: the history of sessions that trv-host keeps in its data folder, one results
// record per session in the order the sessions ended, each a line holding exactly the JSON object
// that --results writes (ResultsJson.h; a session of --robot has "Robot":true added last there). Lines are
// added whole or not at all (RecordFile.h); nothing ever rewrites or shortens the file.
#pragma once

#include <string>

namespace trv {

// The history file of a data folder: dataFolder + "/trv-host-history.jsonl".
std::string HistoryFile(const std::string& dataFolder);

// Adds one record line (ending in '\n') to the history file at path. False, with *error saying
// which file and why, when the line did not land.
bool AddToHistory(const std::string& path, const std::string& line, std::string* error);

}  // namespace trv
