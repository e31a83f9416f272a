// Fuzzer of the day files as the report reads them: the input is the day log of one day (and,
// after a line holding only a form feed, that of the next day), Windows-1250 lines
// "h:nn:ss > text". Every session taken closed on one of the two days, its figures are not
// negative, and the sessions and notes are no more than the lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DayFiles.h"
#include "ScratchFolder.h"
#include "platform/DateTime.h"
#include "report/DayLogReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const trv::fuzz::ScratchFolder& scratch = trv::fuzz::Scratch();
  const auto [first, second] = trv::fuzz::SplitDays(input);
  scratch.Put("2026-03-01.log", first);
  if (second.empty())
    scratch.Remove("2026-03-02.log");
  else
    scratch.Put("2026-03-02.log", second);

  trv::report::Notes notes;
  const std::vector<trv::report::ClosingEntry> sessions = trv::report::ReadDayLogs(scratch.Path(), notes);
  const double firstDay = trv::EncodeDate(2026, 3, 1);
  std::size_t lines = 2;
  for (const char c : input) lines += c == '\n';
  if (sessions.size() + notes.Lines().size() + notes.Dropped() > lines) std::abort();
  if (sessions.size() > trv::report::kMaxSessions || notes.Lines().size() > trv::report::Notes::kMaxNotes)
    std::abort();
  double last = firstDay;
  for (const auto& s : sessions) {
    if (!(s.closedAt >= firstDay && s.closedAt < firstDay + 2)) std::abort();
    if (!(s.workTime >= 0) || s.screens < 0) std::abort();
    const auto& c = s.counts;
    if (c.correct < 0 || c.incorrect < 0 || c.total < 0 || c.timeExp < 0 || c.levelStop < 0) std::abort();
    // The sessions come in the order of the days.
    if (static_cast<int>(s.closedAt) < static_cast<int>(last)) std::abort();
    last = s.closedAt;
  }
  return 0;
}
