// Reading the task files (<yyyy-mm-dd>.tasks.tsv, the format of support/TaskLog.h). The header
// line names the columns; they are found by name, so that a file with more columns (or in
// another order) still reads, and so do the files of 13 columns written before the session id and
// the attempts. A header line may stand anywhere: the lines after it are read by it (a file whose
// first header was damaged goes on under the fresh one its writer put in). A line whose fields
// cannot be read is passed over with a note.
#pragma once

#include <functional>
#include <string>

#include "report/Inputs.h"
#include "report/Notes.h"
#include "support/TaskLog.h"

namespace trv::report {

// The columns of a header line; false when a column the report needs is missing.
class TaskColumns {
 public:
  bool Read(const std::string& header);
  // The row of one line; false, with why set, when it cannot be read.
  bool Row(const std::string& line, TaskRow& row, std::string& why) const;

 private:
  int index_[trv::kTaskColumnCount] = {};
  int count_ = 0;
};

// Gives every row of the task files of folder to sink, file by file in the order of the days.
// Files whose names are no dates are passed over, and so is a link (with a note); FIFOs and
// other files that are no regular ones are not even listed.
void ReadTaskFiles(const std::string& folder, const std::function<void(const TaskRow&)>& sink, Notes& notes);

}  // namespace trv::report
