// The virtual clock under the longest session the settings allow: 23 hours of a one-second
// timer (the exercise window's state clock). One iteration moves the time by one simulated hour,
// so the reported time per iteration is the real time one simulated hour costs; 23 iterations
// make the whole session.
#include <benchmark/benchmark.h>

#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Timer.h"
#include "ui/VirtualClock.h"

namespace {

void BM_OneSecondTimerPerSimulatedHour(benchmark::State& state) {
  trv::VirtualClock* clock = Application->UseVirtualClock(trv::EncodeDate(2024, 3, 4));
  std::int64_t ticks = 0;
  {
    TTimer timer(nullptr);
    timer.SetInterval(1000);
    timer.OnTimer = [&](TObject*) {
      ++ticks;
      benchmark::DoNotOptimize(trv::Now());
    };
    for (auto _ : state) clock->AdvanceBy(3600 * 1000);
  }
  state.counters["ticks"] = static_cast<double>(ticks);
  state.counters["simulated_hours"] = static_cast<double>(state.iterations());
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneSecondTimerPerSimulatedHour)->Iterations(23)->Unit(benchmark::kMicrosecond);

}  // namespace
