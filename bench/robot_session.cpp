// trv-host's robot sessions on the sample archive at virtual speed, each a child process timed
// on the wall clock and by its CPU time (all its threads), against yardsticks measured in the
// same run:
//   BM_RobotSession/readme    the README's robot line (every task of the 12 levels right);
//   BM_RobotSession/readme_one_cpu
//                             the same, the child held to one CPU (the first of this program's);
//   BM_RobotSession/long      no training time limit, the reaction-time clock on, three right
//                             answers and a time-out in turn: all 12 levels, 230 tasks in about
//                             5 virtual hours;
//   BM_RobotSession/day       the longest training time (no limit) run to its end: two right
//                             answers and a wrong one in turn, no corrections, the reaction-time
//                             clock on, so the level stays and the session lasts its 23 virtual
//                             hours (about 9,900 tasks);
//   BM_DecodeSamplePicture    one sample picture decoded into the 1024 x 768 window's square, as
//                             the window decodes it (every picture of the archive in turn);
//   BM_DecodeAndCopy          the floor of a task: the same decode and one smooth scaled copy of
//                             it into a 1024 x 768 back buffer;
//   BM_StartToFirstTask/W/H   trv-host up to its first task (the robot presses Esc at once, so the
//                             session ends on its first task), against
//   BM_MinimalQt/W/H          a Qt program that shows one window with a label and a picture;
// each with its peak memory (the child's maximum resident set) as a counter. A session's
// ms_per_task is its wall time over its tasks; ms_per_task_after_start leaves out the time of
// the same command ended by Esc on its first task (start-up, first task, closing), and
// cpu_ms_per_task_after_start does the same with the CPU time. The sessions measure the decode
// and the floor themselves (each iteration, back to back with the session) and give the ratios:
// wall_over_floor, cpu_over_decode and, held to one CPU, wall_over_decode. BM_StartToFirstTask
// runs the minimal Qt program in each iteration as well and gives start_over_minimal and
// peak_over_minimal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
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
  double cpuSeconds = 0;  // user and system time of all its threads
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
  c.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

// The sample's pictures, for the decode and the floor.
class SamplePictures {
 public:
  SamplePictures() : archive_(kBuild + "/trv_Zirwantelos.dat") {
    for (std::size_t i = 0; i < archive_.Entries().size(); ++i)
      if (archive_.Entries()[i].type == 2) pictures_.push_back(static_cast<int>(i));
  }
  bool Empty() const { return pictures_.empty(); }
  // Decodes the next picture into the 1024 x 768 window's square, as the window does.
  const QImage& Decode() {
    archive_.LoadJpg(pictures_[next_++ % pictures_.size()], picture_, kSide);
    return picture_;
  }
  // Decodes the next picture and draws one smooth scaled copy of it into the back buffer.
  void DecodeAndCopy() {
    const QImage& picture = Decode();
    if (back_.isNull()) back_ = QImage(1024, 768, QImage::Format_RGB32);
    const double scale = std::min(static_cast<double>(kSide) / std::max(picture.width(), 1),
                                  static_cast<double>(kSide) / std::max(picture.height(), 1));
    QPainter painter(&back_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(16, 48, picture.width() * scale, picture.height() * scale), picture);
  }
  const QImage& Back() const { return back_; }
  // Seconds per picture of one pass over every picture (twice, the first to warm up).
  template <typename Work>
  double Time(Work work) {
    double seconds = 0;
    for (int round = 0; round < 2; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (std::size_t i = 0; i < pictures_.size(); ++i) work();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds / static_cast<double>(pictures_.size());
  }

  static constexpr int kSide = 325;  // the square inside the picture's frame at 1024 x 768

 private:
  RESDATFILE archive_;
  std::vector<int> pictures_;
  std::size_t next_ = 0;
  QImage picture_, back_;
};

// The first CPU this program may run on, for a child held to one CPU.
std::string OneCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) return std::to_string(cpu);
  return "0";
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

// A session's figures; oneCpu holds the child (both its runs) to one CPU.
void Session(benchmark::State& state, const std::string& policy, const std::vector<std::string>& sets,
             bool oneCpu = false) {
  Environment();
  const std::string results = (std::filesystem::temp_directory_path() / "trv-bench-robot.json").string();
  SamplePictures pictures;
  if (pictures.Empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  auto command = [&](const std::string& robot, const std::string& file) {
    std::vector<std::string> line = HostLine(robot, sets, "1024x768", file);
    if (oneCpu) line.insert(line.begin(), {"/usr/bin/taskset", "-c", OneCpu()});
    return line;
  };
  int tasks = 0;
  long peak = 0;
  double total = 0, starts = 0, cpu = 0, startsCpu = 0, decode = 0, floor = 0;
  for (auto _ : state) {
    std::filesystem::remove(results);
    const Child c = Run(command(policy, results));
    if (c.status != 0) state.SkipWithError("trv-host failed");
    state.SetIterationTime(c.seconds);
    tasks = TotalIn(results);
    peak = c.peakKb;
    total += c.seconds;
    cpu += c.cpuSeconds;
    // The same command ended by Esc on its first task: start-up, first task, closing.
    const Child start = Run(command("e", results + ".start"));
    starts += start.seconds;
    startsCpu += start.cpuSeconds;
    // The yardsticks, right after the session.
    decode += pictures.Time([&] { benchmark::DoNotOptimize(pictures.Decode().constBits()); });
    floor += pictures.Time([&] { pictures.DecodeAndCopy(); });
    benchmark::DoNotOptimize(pictures.Back().constBits());
  }
  const double n = static_cast<double>(state.iterations());
  const double wallPerTask = tasks > 1 ? 1000 * (total - starts) / n / (tasks - 1) : 0;
  const double cpuPerTask = tasks > 1 ? 1000 * (cpu - startsCpu) / n / (tasks - 1) : 0;
  const double decodeMs = 1000 * decode / n, floorMs = 1000 * floor / n;
  state.counters["tasks"] = tasks;
  state.counters["ms_per_task"] = tasks > 0 ? 1000 * total / n / tasks : 0;
  state.counters["ms_per_task_after_start"] = wallPerTask;
  state.counters["cpu_ms_per_task_after_start"] = cpuPerTask;
  state.counters["decode_ms"] = decodeMs;
  state.counters["floor_ms"] = floorMs;
  if (oneCpu) {
    state.counters["wall_over_decode"] = decodeMs > 0 ? wallPerTask / decodeMs : 0;
  } else {
    state.counters["wall_over_floor"] = floorMs > 0 ? wallPerTask / floorMs : 0;
    state.counters["cpu_over_decode"] = decodeMs > 0 ? cpuPerTask / decodeMs : 0;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
}

void BM_RobotSession_readme(benchmark::State& state) { Session(state, "r", {}); }
BENCHMARK(BM_RobotSession_readme)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

void BM_RobotSession_readme_one_cpu(benchmark::State& state) { Session(state, "r", {}, true); }
BENCHMARK(BM_RobotSession_readme_one_cpu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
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
  SamplePictures pictures;
  if (pictures.Empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  int side = 0;
  for (auto _ : state) {
    const QImage& picture = pictures.Decode();
    benchmark::DoNotOptimize(picture.constBits());
    side = picture.width();
  }
  state.counters["decoded_side"] = side;
}
BENCHMARK(BM_DecodeSamplePicture)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_DecodeAndCopy(benchmark::State& state) {
  SamplePictures pictures;
  if (pictures.Empty()) {
    state.SkipWithError("no pictures");
    return;
  }
  for (auto _ : state) {
    pictures.DecodeAndCopy();
    benchmark::DoNotOptimize(pictures.Back().constBits());
  }
}
BENCHMARK(BM_DecodeAndCopy)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Runs command (made for the screen's size) once an iteration: its wall time and peak memory.
// With withMinimal, the minimal Qt program runs right after it in each iteration, and the
// figures are given as ratios to its own as well.
template <typename Command>
void TimeStart(benchmark::State& state, Command command, bool withMinimal = false) {
  Environment();
  const std::string width = std::to_string(state.range(0)), height = std::to_string(state.range(1));
  long peak = 0, minimalPeak = 0;
  double seconds = 0, minimalSeconds = 0;
  for (auto _ : state) {
    const Child c = Run(command(width, height));
    if (c.status != 0) state.SkipWithError("the program failed");
    state.SetIterationTime(c.seconds);
    peak = c.peakKb;
    seconds += c.seconds;
    if (withMinimal) {
      const Child m =
          Run({kBuild + "/bench/bench_minimal_qt", kBuild + "/trv_Zirwantelos.dat", width, height});
      if (m.status != 0) state.SkipWithError("the minimal Qt program failed");
      minimalPeak = m.peakKb;
      minimalSeconds += m.seconds;
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
  if (withMinimal && minimalPeak > 0 && minimalSeconds > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["minimal_ms"] = 1000 * minimalSeconds / n;
    state.counters["start_over_minimal_ms"] = 1000 * (seconds - minimalSeconds) / n;
    state.counters["start_over_minimal"] = seconds / minimalSeconds;
    state.counters["peak_over_minimal"] = static_cast<double>(peak) / static_cast<double>(minimalPeak);
  }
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
  TimeStart(
      state,
      [&](const std::string& w, const std::string& h) { return HostLine("e", {}, w + "x" + h, results); },
      true);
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
