// TTimer: calls OnTimer every Interval milliseconds while Enabled, on the clock of the
// application object that was installed when the timer was created (so a timer the module
// creates after taking over the host's application runs on the host's clock).
//
// As on the original platform a new timer is Enabled with an Interval of 1000; it runs whenever
// it is Enabled with an Interval above 0 (without an OnTimer it fires to no effect). Changing
// Interval, or Enabled from false to true, starts the count afresh; setting a property to the
// value it has changes nothing. An exception that escapes OnTimer is shown with
// Application->ShowException.
#pragma once

#include "ui/ClockService.h"
#include "ui/Component.h"
#include "ui/Events.h"

class TApplication;

class TTimer : public TComponent, private trv::TimerClient {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  const char* ClassName() const override { return "TTimer"; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int ms);

  TNotifyEvent OnTimer;

 private:
  void TimerDue() override;
  void Update();

  TApplication* app_;
  int id_;
  bool enabled_ = true;
  int interval_ = 1000;
};
