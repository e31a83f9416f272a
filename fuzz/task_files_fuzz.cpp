// Fuzzer of the task files as the report reads them: the input is the task file of a day (and,
// after a line holding only a form feed, that of the next day). Every row taken has its right word
// and its answer as valid UTF-8 no longer than a line may be, its times in their ranges, and the
// rows and notes are no more than the lines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DayFiles.h"
#include "ScratchFolder.h"
#include "report/LineReader.h"
#include "report/TaskFileReader.h"
#include "report/TextTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const trv::fuzz::ScratchFolder& scratch = trv::fuzz::Scratch();
  const auto [first, second] = trv::fuzz::SplitDays(input);
  scratch.Put("2026-03-01.tasks.tsv", first);
  if (second.empty())
    scratch.Remove("2026-03-02.tasks.tsv");
  else
    scratch.Put("2026-03-02.tasks.tsv", second);

  std::size_t rows = 0;
  trv::report::Notes notes;
  trv::report::ReadTaskFiles(
      scratch.Path(),
      [&](const trv::report::TaskRow& row) {
        ++rows;
        if (row.rightWord.empty() || row.rightWord.size() > trv::report::kMaxLineBytes ||
            row.givenWord.size() > trv::report::kMaxLineBytes)
          std::abort();
        if (trv::report::ValidUtf8(row.rightWord) != row.rightWord ||
            trv::report::ValidUtf8(row.givenWord) != row.givenWord)
          std::abort();
        if (!(row.reactionSeconds >= 0 && row.reactionSeconds <= 86400)) std::abort();
        if (!(row.excludedSeconds >= 0) || !std::isfinite(row.excludedSeconds)) std::abort();
        if (!(row.sessionStart > 0 && row.sessionStart < 2958466) || !(row.time >= 0 && row.time < 2958466))
          std::abort();
      },
      notes);
  std::size_t lines = 2;
  for (const char c : input) lines += c == '\n';
  if (rows + notes.Lines().size() + notes.Dropped() > lines) std::abort();
  if (notes.Lines().size() > trv::report::Notes::kMaxNotes) std::abort();
  return 0;
}
