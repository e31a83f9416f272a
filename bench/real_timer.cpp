// A 3-second wait on the real clock, as the window's waits run: a TTimer of 1000 ms counted three
// times from its start (BM_ThreeTicks), against the same wait on one of Qt's default (coarse)
// timers in the same run (BM_ThreeCoarseTicks), which may fire 5 % of its interval early or late.
// Each iteration is one wait; the time shown is the wait's wall time (goal: 3.00 s within 1 %).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>

#include "ui/Application.h"
#include "ui/Timer.h"

namespace {

void Start() {
  static bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_real_timer";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    return true;
  }();
  (void)started;
}

void BM_ThreeTicks(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    QEventLoop loop;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
      if (++ticks == 3) loop.quit();
    };
    const auto start = std::chrono::steady_clock::now();
    timer.SetEnabled(true);
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_ThreeTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ThreeCoarseTicks(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    QTimer timer;
    timer.setTimerType(Qt::CoarseTimer);
    QEventLoop loop;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (++ticks == 3) loop.quit();
    });
    const auto start = std::chrono::steady_clock::now();
    timer.start(1000);
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_ThreeCoarseTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
