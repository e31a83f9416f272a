// PatientsPage: the progress report of every patient of an account on one page: one line for
// each, with their sessions, the period, the working time, the share of right answers and the
// level of their last session.
#pragma once

#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "report/Progress.h"

namespace trv::report {

struct PatientFigures {
  std::string name;  // UTF-8
  ProgressFigures figures;
};

// The HTML page; made is when the report was made.
std::string PatientsPage(const std::vector<PatientFigures>& patients, TDateTime made);

}  // namespace trv::report
