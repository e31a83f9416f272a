// CBaseAktualneCw: the shared part of the current task, a record that the exercise window drives
// through its states (state, countdown, pauses, corrections, times). The scenario resets it when
// a session starts and when a task is drawn.
//
// startTime is a reading of the monotonic clock (trv::Monotonic()), not a time of day or a local
// date-time, so that neither midnight nor a clock set by hand, NTP or summer time moves a task's
// deadline or its reaction time. excludedTime is a span.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DateTime.h"

class CBaseAktualneCw {
 public:
  CBaseAktualneCw();
  virtual ~CBaseAktualneCw() = default;
  CBaseAktualneCw(const CBaseAktualneCw&) = default;
  CBaseAktualneCw& operator=(const CBaseAktualneCw&) = default;

  // Every member back to its reset value; startTime becomes now.
  virtual void Reset();
  void AddExcludedTime(trv::TDateTime span) { excludedTime += span; }
  void SetSavedInfoText(const std::string& text) { savedInfoText = text; }

  std::int32_t state = 0;
  std::int32_t timeExceeded = 0;  // 0 or 1
  std::int32_t countdown = 0;
  std::int32_t pauseCount = 0;
  std::int32_t savedState = 0;
  std::int32_t savedCountdown = 0;
  bool correct = false;
  std::int32_t correctionsUsed = 0;
  std::int32_t tickCount = 0;
  trv::TDateTime startTime = 0;     // when answering began (monotonic clock)
  trv::TDateTime excludedTime = 0;  // span not counted as reaction time
  std::string savedInfoText;
};
