/*
 * Fixes the history file's name within the data folder and leaves the appending and its errors to
 * AppendRecordLine.
 */
#include "host/SessionHistory.h"

#include "host/RecordFile.h"

namespace trv {

std::string HistoryFile(const std::string& dataFolder) { return dataFolder + "/trv-host-history.jsonl"; }

bool AddToHistory(const std::string& path, const std::string& line, std::string* error) {
  return AppendRecordLine(path, "historii sesji", line, error);
}

}  // namespace trv
