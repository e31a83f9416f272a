// trv-host's robot sessions on the sample archive at virtual speed, each a child process timed
// on the wall clock, against the decode of the sessions' pictures alone in the same run:
//   BM_RobotSession/readme    the README's robot line (every task of the 12 levels right);
//   BM_RobotSession/long      no training time limit, the reaction-time clock on, three right
//                             answers and a time-out in turn: all 12 levels, 230 tasks in about
//                             5 virtual hours;
//   BM_RobotSession/day       the longest training time (no limit) run to its end: two right
//                             answers and a wrong one in turn, no corrections, the reaction-time
//                             clock on, so the level stays and the session lasts its 23 virtual
//                             hours (about 9,900 tasks);
//   BM_DecodeSamplePicture    one sample picture decoded into the 1024 x 768 window's square, as
//                             the window decodes it (every picture of the archive in turn);
//   BM_StartToFirstTask/W/H   trv-host up to its first task (the robot presses Esc at once, so the
//                             session ends on its first task), against
//   BM_MinimalQt/W/H          a Qt program that shows one window with a label and a picture;
// each with its peak memory (the child's maximum resident set) as a counter. A session's
// ms_per_task is its wall time over its tasks; ms_per_task_after_start leaves out the time of
// the same command ended by Esc on its first task (start-up, first task, closing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/RESDATFILE.h"

extern char** environ;

namespace {

const std::string kBuild = TRV_BUILD_DIR;

struct Child {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
};

Child Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Child c;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return c;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.peakKb = usage.ru_maxrss;
  c.status = status;
  posix_spawn_file_actions_destroy(&actions);
  return c;
}

int TotalIn(const std::string& resultsPath) {
  std::ifstream in(resultsPath);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  const std::size_t at = text.rfind("\"Total\":");
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 8);
}

void Environment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  static const std::string data = (std::filesystem::temp_directory_path() / "trv-bench-robot").string();
  std::filesystem::create_directories(data + "/Kestu/Teloruvan");
  setenv("APPDATA", data.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", data.c_str(), 1);
}

std::vector<std::string> HostLine(const std::string& policy, const std::vector<std::string>& sets,
                                  const std::string& screen, const std::string& results) {
  std::vector<std::string> args = {kBuild + "/trv-host",
                                   "--no-settings",
                                   "--defaults",
                                   "--robot",
                                   policy,
                                   "--answers",
                                   kBuild + "/sample-answers.txt",
                                   "--fast",
                                   "--quiet",
                                   "--start",
                                   "2026-01-05T09:30:00",
                                   "--screen",
                                   screen,
                                   "--results",
                                   results};
  for (const std::string& s : sets) {
    args.push_back("--set");
    args.push_back(s);
  }
  return args;
}

void Session(benchmark::State& state, const std::string& policy, const std::vector<std::string>& sets) {
  Environment();
  const std::string results = (std::filesystem::temp_directory_path() / "trv-bench-robot.json").string();
  int tasks = 0;
  long peak = 0;
  double total = 0, starts = 0;
  for (auto _ : state) {
    std::filesystem::remove(results);
    const Child c = Run(HostLine(policy, sets, "1024x768", results));
    if (c.status != 0) state.SkipWithError("trv-host failed");
    state.SetIterationTime(c.seconds);
    tasks = TotalIn(results);
    peak = c.peakKb;
    total += c.seconds;
    // The same command ended by Esc on its first task: start-up, first task, closing.
    starts += Run(HostLine("e", sets, "1024x768", results + ".start")).seconds;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tasks"] = tasks;
  state.counters["ms_per_task"] = tasks > 0 ? 1000 * total / n / tasks : 0;
  state.counters["ms_per_task_after_start"] = tasks > 1 ? 1000 * (total - starts) / n / (tasks - 1) : 0;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
}

void BM_RobotSession_readme(benchmark::State& state) { Session(state, "r", {}); }
BENCHMARK(BM_RobotSession_readme)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

void BM_RobotSession_long(benchmark::State& state) {
  Session(state, "rrrt", {"CkCzasTreningu=0", "CkCzasReakcji=1"});
}
BENCHMARK(BM_RobotSession_long)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

void BM_RobotSession_day(benchmark::State& state) {
  Session(state, "rrw", {"CkCzasTreningu=0", "CkCzasReakcji=1", "CkLiczbaPoprawek=0"});
}
BENCHMARK(BM_RobotSession_day)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_DecodeSamplePicture(benchmark::State& state) {
  RESDATFILE archive(kBuild + "/trv_Zirwantelos.dat");
  std::vector<int> pictures;
  for (std::size_t i = 0; i < archive.Entries().size(); ++i)
    if (archive.Entries()[i].type == 2) pictures.push_back(static_cast<int>(i));
  if (pictures.empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  std::size_t next = 0;
  QImage picture;
  for (auto _ : state) {
    archive.LoadJpg(pictures[next++ % pictures.size()], picture, 325);
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.counters["decoded_side"] = picture.width();
}
BENCHMARK(BM_DecodeSamplePicture)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Runs command (made for the screen's size) once an iteration: its wall time and peak memory.
template <typename Command>
void TimeStart(benchmark::State& state, Command command) {
  Environment();
  const std::string width = std::to_string(state.range(0)), height = std::to_string(state.range(1));
  long peak = 0;
  for (auto _ : state) {
    const Child c = Run(command(width, height));
    if (c.status != 0) state.SkipWithError("the program failed");
    state.SetIterationTime(c.seconds);
    peak = c.peakKb;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
}

void Screens(benchmark::internal::Benchmark* b) {
  b->Args({1024, 768})
      ->Args({3840, 2160})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10)
      ->Repetitions(3);
}

void BM_StartToFirstTask(benchmark::State& state) {
  const std::string results = (std::filesystem::temp_directory_path() / "trv-bench-start.json").string();
  TimeStart(state, [&](const std::string& w, const std::string& h) {
    return HostLine("e", {}, w + "x" + h, results);
  });
}
BENCHMARK(BM_StartToFirstTask)->Apply(Screens);

void BM_MinimalQt(benchmark::State& state) {
  TimeStart(state, [](const std::string& w, const std::string& h) {
    return std::vector<std::string>{kBuild + "/bench/bench_minimal_qt", kBuild + "/trv_Zirwantelos.dat", w,
                                    h};
  });
}
BENCHMARK(BM_MinimalQt)->Apply(Screens);

}  // namespace
