/*
 * Keeps one timer of the application object in step with Enabled and Interval; Update passes on
 * their state, with 0 for stopped.
 */
#include "ui/Timer.h"

#include "ui/Application.h"
#include "ui/Control.h"

// app_ is stored so that the destructor removes the id from the object that gave it, even if
// Application has changed since.
TTimer::TTimer(TComponent* owner) : TComponent(owner), app_(Application), id_(app_->AddTimer(this)) {
  Update();
}

TTimer::~TTimer() { app_->RemoveTimer(id_); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void TTimer::Update() { app_->SetTimer(id_, enabled_ && interval_ > 0 ? interval_ : 0); }

void TTimer::TimerDue() {
  if (OnTimer) RunGuarded([&] { OnTimer(this); });
}
