/*
 * Maps timer ids to clients and to QTimers that are created on the first start. AddTimer only
 * reserves an id, SetTimer starts or stops it, and RemoveTimer drops it. While a client is being
 * called, firing_ holds its id, so that RemoveTimer can tell a removal from inside that call.
 */
#include "ui/RealClock.h"

#include <QCoreApplication>
#include <QTimer>

namespace trv {

RealClock::RealClock() = default;

RealClock::~RealClock() {
  for (auto& [id, e] : timers_) delete e.timer;
}

TDateTime RealClock::Now() const { return SystemClock().Now(); }

TDateTime RealClock::Monotonic() const { return SystemClock().Monotonic(); }

int RealClock::AddTimer(TimerClient* client) {
  int id = nextId_++;
  timers_[id].client = client;
  return id;
}

void RealClock::RemoveTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (QTimer* t = it->second.timer) {
    t->stop();
    t->disconnect();
    // A QTimer must not be deleted while it is emitting timeout, so its deletion is left to the
    // event loop.
    if (firing_ == id)
      t->deleteLater();
    else
      delete t;
  }
  timers_.erase(it);
}

void RealClock::SetTimer(int id, int intervalMs) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Entry& e = it->second;
  // Stopping keeps the entry and its QTimer for a later start.
  if (intervalMs <= 0) {
    if (e.timer) e.timer->stop();
    return;
  }
  if (!QCoreApplication::instance()) return;
  if (!e.timer) {
    e.timer = new QTimer;
    // Qt's default timers may fire 5 % of their interval early or late; the waits of a task
    // must last what they say.
    e.timer->setTimerType(Qt::PreciseTimer);
    TimerClient* client = e.client;
    QObject::connect(e.timer, &QTimer::timeout, [this, client, id] {
      // A client may run an event loop in which another timer fires; the outer id is put back
      // afterwards.
      int outer = firing_;
      firing_ = id;
      client->TimerDue();
      firing_ = outer;
    });
  }
  e.timer->start(intervalMs);
}

}  // namespace trv
