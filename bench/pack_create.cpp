// trv-pack create of a large folder against tar cf of the same folder: wall time and peak
// memory (the child's high-water mark of resident memory, VmHWM). The folder is the starter folder of
// trv-pack new (over the sample archive next to trv-pack) with one level of items whose
// pictures are photographs' worth of JPEG (1600 x 1200 noise at quality 95, about 2 MB each)
// until the folder holds TRV_PACK_BENCH_MB megabytes (default 500). It is made once, in
// TRV_PACK_BENCH_DIR (default: a folder under the system's temporary folder), and removed at
// the end. The pictures are within the size create keeps as they are, so create copies them in
// pieces and then checks (decodes) every one of them.
//
//   build/bench/bench_pack_create --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Jpeg.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  int status = -1;
  double seconds = 0;
  double peakMiB = 0;
};

// The child's peak resident memory so far (VmHWM of /proc/<pid>/status), in KiB; 0 once it has
// ended. wait4's ru_maxrss cannot serve: a child started by posix_spawn shares this program's
// memory until it runs the new program, and the high-water mark of that counts too.
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

ChildRun Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    long peak = 0;
    int wstatus = 0;
    // Polled every millisecond; the mark only grows, so the last reading misses at most the
    // child's last millisecond.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
      peak = std::max(peak, PeakKiB(pid));
      usleep(1000);
    }
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.peakMiB = static_cast<double>(peak) / 1024.0;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

std::string PackPath() { return (fs::path(TRV_BUILD_DIR) / "trv-pack").string(); }

std::string Env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : fallback;
}

fs::path& Root() {
  static fs::path root = Env("TRV_PACK_BENCH_DIR", (fs::temp_directory_path() / "trv-pack-bench").string());
  return root;
}

// The folder, made on first use and removed when the program ends.
const fs::path& Folder(std::int64_t* bytes) {
  static std::int64_t total = 0;
  static const fs::path folder = [] {
    const fs::path root = Root();
    fs::remove_all(root);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Root(), ec);
    });
    fs::create_directories(root);
    const fs::path f = root / "material";
    Spawn({PackPath(), "new", f.string(), "--from",
           (fs::path(TRV_BUILD_DIR) / "trv_Zirwantelos.dat").string()});
    const std::int64_t wanted = std::stoll(Env("TRV_PACK_BENCH_MB", "500")) * 1000 * 1000;
    std::mt19937 random(18);
    std::ofstream levels(f / "trv_ZirwantelosPoziomy.txt", std::ios::app);
    levels << "POZIOM 2: zdjęcia\n";
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int i = 0; total < wanted; ++i) {
      for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = random() | 0xFF000000u;
      }
      const std::string jpeg = trv::EncodeJpeg(image, 95, trv::JpegSubsampling::k420);
      const std::string name = "zdjecie" + std::to_string(i);
      std::ofstream(f / "fot" / (name + ".jpg"), std::ios::binary)
          .write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
      levels << i + 1 << " # " << name << " kot pies dom\n";
      total += static_cast<std::int64_t>(jpeg.size());
    }
    return f;
  }();
  *bytes = total;
  return folder;
}

void Report(benchmark::State& state, const ChildRun& run, std::int64_t bytes) {
  state.SetIterationTime(run.seconds);
  state.counters["status"] = run.status;
  state.counters["peak_MiB"] = run.peakMiB;
  state.counters["folder_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["MB_per_s"] = static_cast<double>(bytes) / 1e6 / run.seconds;
}

void BM_PackCreate(benchmark::State& state) {
  std::int64_t bytes = 0;
  const fs::path& folder = Folder(&bytes);
  const fs::path out = folder.parent_path() / "out.dat";
  for (auto _ : state) {
    fs::remove(out);
    Report(state, Spawn({PackPath(), "create", out.string(), folder.string()}), bytes);
  }
  fs::remove(out);
}

void BM_TarCf(benchmark::State& state) {
  std::int64_t bytes = 0;
  const fs::path& folder = Folder(&bytes);
  const fs::path out = folder.parent_path() / "out.tar";
  for (auto _ : state) {
    fs::remove(out);
    Report(state, Spawn({"tar", "cf", out.string(), "-C", folder.string(), "."}), bytes);
  }
  fs::remove(out);
}

BENCHMARK(BM_PackCreate)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TarCf)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
