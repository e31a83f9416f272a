// Fuzzer of the results history as the report reads it: the input is a history file
// (trv-host-history.jsonl). Every record taken has its figures in their ranges, no more than the
// report's limit of sessions is kept, and the notes stay within their own limit: a date within
// the calendar's (before 9999-12-31), spans under a year, reaction times within a day.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "report/DayLogReader.h"
#include "report/ResultsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string file = trv::fuzz::Scratch().Put("trv-host-history.jsonl", input);
  std::vector<trv::report::ResultsLine> records;
  trv::report::Notes notes;
  trv::report::ReadResultsFile(file, records, notes);
  if (records.size() > trv::report::kMaxSessions || notes.Lines().size() > trv::report::Notes::kMaxNotes)
    std::abort();
  std::size_t lines = 1;
  for (const char c : input) lines += c == '\n';
  if (records.size() + notes.Lines().size() + notes.Dropped() > lines) std::abort();
  for (const auto& r : records) {
    const auto& c = r.counts;
    if (!(r.start > 0 && r.start < 2958466) || c.total < 0 || c.correct < 0 || c.incorrect < 0 ||
        c.timeExp < 0 || c.levelStop < 0)
      std::abort();
    if (!(r.workTime >= 0 && r.workTime < 366) || !(r.pauseTime >= 0 && r.pauseTime < 366)) std::abort();
    if (!(std::fabs(r.score) <= 1000)) std::abort();
    for (const double s : {r.minReaction, r.maxReaction, r.meanReaction})
      if (!(s >= 0 && s <= 86400)) std::abort();
  }
  return 0;
}
