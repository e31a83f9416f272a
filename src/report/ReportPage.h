// ReportPage: the progress report as one self-contained HTML page (UTF-8): the figures of each
// session, charts drawn as inline SVG (share right and level over the sessions, reaction times,
// minutes practised per day and per week), the words most often missed and those right every
// time, a table of the sessions, and the notes on the input. No script, nothing fetched; the
// page prints on A4 in portrait. Captions are Polish, dates and times local, numbers with the
// decimal comma; every text that comes from a file or the command line is escaped.
#pragma once

#include <string>

#include "report/Notes.h"
#include "report/Progress.h"

namespace trv::report {

struct PageOptions {
  std::string patient;  // UTF-8; empty for none
  TDateTime from = 0;   // the period asked for (0: open)
  TDateTime to = 0;
  TDateTime made = 0;      // when the report was made
  bool withRobot = false;  // the robot's and the demonstration's sessions count too
};

// Words listed in the two word tables.
inline constexpr std::size_t kListedWords = 30;
// Sessions listed one a row; more are summed by week (or by month when the weeks are more too).
inline constexpr std::size_t kSessionRows = 40;

std::string ReportPage(const ProgressFigures& figures, const PageOptions& options, const Notes& notes);

}  // namespace trv::report
