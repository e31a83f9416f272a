// ClockService: the time and the timers behind an application, as the application hands them
// to its timers. Two kinds exist: RealClock (system time, Qt timers) and VirtualClock (time
// that moves only when told to). TTimer is the usual client; nothing else needs this directly.
//
// A timer client registers once (AddTimer gives its id), then starts and stops its timer with
// SetTimer and unregisters before it goes (RemoveTimer). The client must outlive its
// registration. TimerDue is called on the user-interface thread each time the timer is due.
#pragma once

#include "platform/DateTime.h"

namespace trv {

class TimerClient {
 public:
  virtual void TimerDue() = 0;

 protected:
  ~TimerClient() = default;
};

class ClockService : public Clock {
 public:
  // An id above 0.
  virtual int AddTimer(TimerClient* client) = 0;
  virtual void RemoveTimer(int id) = 0;
  // intervalMs > 0 (re)starts the timer: it is next due intervalMs from now, then every
  // intervalMs. intervalMs <= 0 stops it.
  virtual void SetTimer(int id, int intervalMs) = 0;
  virtual int TimerCount() const = 0;
};

}  // namespace trv
