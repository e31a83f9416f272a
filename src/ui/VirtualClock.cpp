/*
 * Derives simulated time and timer firing from one millisecond counter, nowMs_. Each forward move
 * ends in AdvanceUntil, which takes the earliest running timer, moves the counter to its due time,
 * re-arms it and calls its client, until nothing more is due by the target. It searches afresh
 * each round, because a client may change the timers or move the time itself.
 */
#include "ui/VirtualClock.h"

#include <cmath>

namespace trv {

VirtualClock::VirtualClock(TDateTime start, bool followZone) : start_(start), followZone_(followZone) {
  if (!followZone_) return;
  std::int64_t seconds = ToUnixTime(start);
  // A local time that occurs twice (the hour before the clocks go back) starts at its first
  // occurrence, so that the way back lies ahead.
  for (const std::int64_t shift : {1800, 3600, 7200})
    if (FromUnixTime(seconds - shift) == FromUnixTime(seconds)) {
      seconds -= shift;
      break;
    }
  startUnixMs_ = seconds * 1000 + std::llround((start - FromUnixTime(seconds)) * 86400000.0);
}

TDateTime VirtualClock::Now() const {
  if (!followZone_) return Monotonic();
  const std::int64_t ms = startUnixMs_ + nowMs_;
  // Rounds down for instants before the epoch: -1 ms becomes second -1 plus 999 ms, so the
  // remainder is never negative.
  const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  return FromUnixTime(seconds, static_cast<int>((ms - seconds * 1000) * 1000000));
}

TDateTime VirtualClock::Monotonic() const { return start_ + static_cast<double>(nowMs_) * kOneMillisecond; }

void VirtualClock::AdvanceBy(std::int64_t ms) {
  if (ms > 0) AdvanceUntil(nowMs_ + ms);
}

void VirtualClock::AdvanceTo(TDateTime t) {
  std::int64_t target = std::llround((t - start_) * 86400000.0);
  if (target > nowMs_) AdvanceUntil(target);
}

bool VirtualClock::FireNext() {
  Entry* e = NextDue();
  if (!e) return false;
  AdvanceUntil(e->due > nowMs_ ? e->due : nowMs_);
  return true;
}

void VirtualClock::AdvanceUntil(std::int64_t target) {
  for (;;) {
    Entry* e = NextDue();
    if (!e || e->due > target) break;
    if (e->due > nowMs_) nowMs_ = e->due;
    e->due += e->interval;
    if (e->due <= nowMs_) e->due = nowMs_ + e->interval;
    // e must not be used after the call, since TimerDue may add or remove timers and so move or
    // erase the vector's entries.
    TimerClient* client = e->client;
    client->TimerDue();
  }
  if (target > nowMs_) nowMs_ = target;
}

int VirtualClock::AddTimer(TimerClient* client) {
  int id = nextId_++;
  timers_.push_back({id, client, false, 0, 0});
  return id;
}

void VirtualClock::RemoveTimer(int id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->id == id) {
      timers_.erase(it);
      return;
    }
  }
}

void VirtualClock::SetTimer(int id, int intervalMs) {
  Entry* e = Find(id);
  if (!e) return;
  // A running timer needs a positive interval; zero would keep AdvanceUntil firing it at the same
  // moment for ever.
  if (intervalMs <= 0) {
    e->running = false;
    return;
  }
  e->running = true;
  e->interval = intervalMs;
  e->due = nowMs_ + intervalMs;
}

VirtualClock::Entry* VirtualClock::Find(int id) {
  for (Entry& e : timers_)
    if (e.id == id) return &e;
  return nullptr;
}

VirtualClock::Entry* VirtualClock::NextDue() {
  Entry* best = nullptr;
  for (Entry& e : timers_)
    if (e.running && (!best || e.due < best->due)) best = &e;
  return best;
}

}  // namespace trv
