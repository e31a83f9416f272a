// VirtualClock: a clock whose time moves only when told to, with timers that fire when the
// time passes their due time. Unit tests and the fast host run on it, so that long sessions run
// in a fraction of a second and every run is the same.
//
// Time is counted in whole milliseconds from a start value. Moving it forward fires every timer
// that falls due on the way, in due-time order, ties in the order the timers were registered;
// each timer is re-armed by its interval before its handler runs. A handler that starts, stops,
// restarts or destroys timers (its own included) takes effect at once: a timer stopped by another
// timer's handler does not fire even when it was due at the same moment. A handler may move the
// time itself (a modal loop inside it); time never goes back.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ClockService.h"

namespace trv {

class VirtualClock : public ClockService {
 public:
  // The clock begins at start (local time). With followZone, the local time is the virtual
  // instant read through the time zone's rules (TZ), as a real machine's clock is: it jumps
  // when the zone's offset changes, while Monotonic and the timers go on evenly. Without it the
  // local time is simply start plus the elapsed time. A start that occurs twice (the hour before
  // the clocks go back) is taken at its first occurrence.
  explicit VirtualClock(TDateTime start, bool followZone = false);

  TDateTime Now() const override;
  // start + the elapsed time: the same as Now() unless the clock follows the zone.
  TDateTime Monotonic() const override;
  TDateTime Start() const { return start_; }
  std::int64_t ElapsedMs() const { return nowMs_; }

  // Moves the time forward by ms (nothing for ms <= 0), firing what falls due.
  void AdvanceBy(std::int64_t ms);
  // Moves the time forward to t on the Monotonic() scale (nothing when t is not later), firing
  // what falls due.
  void AdvanceTo(TDateTime t);
  // Moves the time to the next due timer and fires what is due then; false when no timer runs.
  bool FireNext();

  int AddTimer(TimerClient* client) override;
  void RemoveTimer(int id) override;
  void SetTimer(int id, int intervalMs) override;
  int TimerCount() const override { return static_cast<int>(timers_.size()); }

 private:
  struct Entry {
    int id;
    TimerClient* client;
    bool running;
    std::int64_t interval;
    std::int64_t due;
  };
  void AdvanceUntil(std::int64_t target);
  Entry* Find(int id);
  Entry* NextDue();

  TDateTime start_;
  bool followZone_ = false;
  std::int64_t startUnixMs_ = 0;  // with followZone: start as milliseconds since the Unix epoch
  std::int64_t nowMs_ = 0;
  int nextId_ = 1;
  std::vector<Entry> timers_;  // in registration order
};

}  // namespace trv
