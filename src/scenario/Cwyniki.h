// CWyniki: the record of one answered task, filled by the exercise window and handed to the
// scenario (CBaseScenario::AddTaskRecord). A plain value; a new record has every member 0.
// Times are spans in days (one second is 1/86400).
#pragma once

#include <cstdint>

#include "platform/DateTime.h"

struct CWyniki {
  std::int32_t pauseCount = 0;      // pauses taken during the task
  std::int32_t corrections = 0;     // corrections used, at most the allowed number
  trv::TDateTime excludedTime = 0;  // time of the task not counted as reaction time
  trv::TDateTime reactionTime = 0;  // start of answering to the confirmed answer, less excludedTime
  bool correct = false;             // the answer was right
  std::int32_t timeExceeded = 0;    // 1 when the reaction-time limit ran out
  std::int32_t level = 0;           // level of the task, from 1
  std::int32_t presentations = 0;   // additional auditory presentations; 0 in this module
};
