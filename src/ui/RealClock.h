// RealClock: the system's local time, and timers run by Qt's event loop (QTimer, precise to the
// millisecond). Timers start only once a QApplication exists; before that, starting one does
// nothing.
#pragma once

#include <map>
#include <memory>

#include "ui/ClockService.h"

class QTimer;

namespace trv {

class RealClock : public ClockService {
 public:
  RealClock();
  ~RealClock() override;

  TDateTime Now() const override;
  TDateTime Monotonic() const override;
  int AddTimer(TimerClient* client) override;
  void RemoveTimer(int id) override;
  void SetTimer(int id, int intervalMs) override;
  int TimerCount() const override { return static_cast<int>(timers_.size()); }

 private:
  struct Entry {
    TimerClient* client = nullptr;
    QTimer* timer = nullptr;
  };
  int nextId_ = 1;
  int firing_ = 0;
  std::map<int, Entry> timers_;
};

}  // namespace trv
