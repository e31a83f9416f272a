// The box that shows a person the results of the session just ended: the counts of the record,
// the share of right answers in percent, the reaction times and the performance index with one
// sentence on what it means. Text in Polish, UTF-8, lines separated by line feeds; numbers with
// the Polish decimal comma.
#pragma once

#include <string>
#include <vector>

#include "records/ScriptRecords.h"
#include "report/Progress.h"

namespace trv {

// The box's text for a session record. Reads no text slot of the record. lostHistory: the history
// file that the record could not be added to, said at the end; empty when it was. settings: the
// record's Props in UTF-8; in sets mode the box names the category they hold in place of the
// levels (the record's level fields then hold the category's numbers, from 1, which categories
// names as the panel's list does; without it the snapshot's category, the one the session ended
// on, or the number).
// A session that recorded no task and was not ended by the user (no task could be drawn: the
// window said why) gets one line in place of the figures.
// tasks: the session as the module's task file gives it (report::ReadSessionTasks), when it does:
// the box then shows the answers right at the first try, the reaction times from the task file
// (from each task's start to its last answer, every answer given in time; and to the first
// answer) in place of the record's, and how the session ended. Without it the record's mean
// reaction is left out where it lies outside its own shortest and longest (it sums only the
// right answers but divides by every answer in time).
std::string ResultsBoxText(const TRN_RESULTS& results, const std::string& lostHistory = "",
                           const std::string& settings = "", const std::vector<std::string>& categories = {},
                           const report::Session* tasks = nullptr);

}  // namespace trv
