// trv-report: the progress report of one patient's sessions as an HTML page (see
// report/ReportRun.h for the command line). Notes on damaged input go to standard error; the exit
// status is 0 when the page was written, 2 for a wrong command line, 1 when no page could be made.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "report/ReportRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(trv::report::ReportUsage().c_str(), stdout);
    return 0;
  }
  trv::report::ReportRequest request;
  std::string error;
  if (!trv::report::ParseReportArguments(args, request, error)) {
    std::fprintf(stderr, "trv-report: %s\n%s", error.c_str(), trv::report::ReportUsage().c_str());
    return 2;
  }
  request.page.made = trv::Now();
  trv::report::Notes notes;
  const bool ok = trv::report::MakeReport(request, notes, error);
  for (const std::string& note : notes.Lines()) std::fprintf(stderr, "trv-report: %s\n", note.c_str());
  if (notes.Dropped() > 0) std::fprintf(stderr, "trv-report: … i %zu dalszych uwag\n", notes.Dropped());
  if (!ok) {
    std::fprintf(stderr, "trv-report: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
