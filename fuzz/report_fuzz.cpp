// Fuzzer of the report's readers: every line of the input is read as a results history line, a
// task line (under the task file's own header) and a day file's closing entries; what they accept
// goes into a report, whose page is made. Whatever the input, the figures stay in their ranges
// and the page is valid UTF-8 with every text from the input escaped.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/DayLogReader.h"
#include "report/Progress.h"
#include "report/ReportPage.h"
#include "report/ResultsReader.h"
#include "report/TaskFileReader.h"
#include "report/TextTools.h"
#include "support/TaskLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  trv::report::TaskColumns columns;
  const std::string header = trv::TaskHeader();
  if (!columns.Read(header.substr(0, header.size() - 1))) std::abort();
  trv::report::ProgressBuilder builder(0, 0);
  trv::report::ClosingEntry pending;
  bool open = false;
  std::size_t at = 0;
  while (at <= input.size()) {
    std::size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(at, end - at);
    at = end + 1;

    trv::report::ResultsLine r;
    std::string why;
    if (trv::report::ParseResultsLine(line, r, why)) {
      if (r.counts.total < 0 || r.workTime < 0 || !std::isfinite(r.score) || r.start <= 0) std::abort();
      builder.AddResults(r);
    } else if (why.empty()) {
      std::abort();
    }
    trv::report::TaskRow row;
    if (columns.Row(line, row, why)) {
      if (!(row.reactionSeconds >= 0 && row.reactionSeconds <= 86400) || row.rightWord.empty()) std::abort();
      if (trv::report::ValidUtf8(row.rightWord) != row.rightWord) std::abort();
      builder.AddTask(row);
    }
    if (trv::report::ParseClosingText(line, pending)) {
      if (pending.workTime < 0 || pending.screens < 0) std::abort();
      pending.closedAt = 46000;
      open = true;
    } else if (open && trv::report::ParseResultsText(line, pending)) {
      builder.AddClosing(pending);
      open = false;
    }
  }
  const trv::report::ProgressFigures figures = builder.Build();
  trv::report::PageOptions options;
  options.patient = input.substr(0, 40);
  const std::string page = trv::report::ReportPage(figures, options, trv::report::Notes());
  if (trv::report::ValidUtf8(page) != page) std::abort();
  if (page.find("<script") != std::string::npos) std::abort();
  return 0;
}
