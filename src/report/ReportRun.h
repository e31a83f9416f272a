// Making a report from files: the command line of trv-report and the one call that trv-host's
// --report makes.
//
//   trv-report [--patient NAME] [--from DATE] [--to DATE] [--with-robot] LOGFOLDER [RESULTS.jsonl ...]
//              --out FILE
//
// LOGFOLDER is the module's log folder (…/Log/trv_Zirwantelos) or the host's data folder above
// it; DATE is yyyy-mm-dd. The page is written to a new file beside FILE and then put in FILE's
// place, so that a failed run leaves no half page.
#pragma once

#include <string>
#include <vector>

#include "report/Notes.h"
#include "report/Progress.h"
#include "report/ReportPage.h"

namespace trv::report {

struct ReportRequest {
  std::string logFolder;
  std::vector<std::string> results;
  std::string out;
  PageOptions page;
  // A missing log folder with no results file is a page without sessions rather than an error:
  // trv-host's account before its first session.
  bool noSessionsYetIsEmpty = false;
};

// The request of trv-report's arguments (without the program name); false, with error set to a
// Polish sentence, when they are not a request.
bool ParseReportArguments(const std::vector<std::string>& args, ReportRequest& request, std::string& error);
std::string ReportUsage();

// The log folder itself when it holds day files or task files, else its Log/trv_Zirwantelos.
std::string ResolveLogFolder(const std::string& folder);

// Reads, works out and writes the page. False, with error set, when the log folder is missing and
// no results file is named (unless noSessionsYetIsEmpty), or the page cannot be written; what was
// wrong in the input goes to notes (and onto the page). sessions, when given, gets the number of
// sessions on the page.
bool MakeReport(const ReportRequest& request, Notes& notes, std::string& error,
                std::size_t* sessions = nullptr);

// The reading and working out of MakeReport alone (request.out is not used).
bool GatherFigures(const ReportRequest& request, Notes& notes, ProgressFigures& figures, std::string& error);

// Writes a page to out: a new file beside it, renamed into place. False with error on failure.
bool WriteReportPage(const std::string& out, const std::string& page, std::string& error);

// The session of id (trv::SessionId, started at start) as the task files of the log folder give
// it: its tasks, answers at the first try, reaction times and how it ended. False when the files
// hold no line of it.
bool ReadSessionTasks(const std::string& logFolder, const std::string& id, TDateTime start, Session& session);

}  // namespace trv::report
