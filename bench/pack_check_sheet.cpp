// trv-pack check and trv-pack sheet of an archive of 2,000 photographs against one TurboJPEG
// decode of every picture in it (read from the archive, decoded at full size): check and sheet
// should cost little beyond that decode. Each command's counter vs_decode is its wall time over
// the decode's. The archive is made once by trv-pack create of the starter folder (trv-pack new
// over the sample archive next to trv-pack) with 2,000 items in levels of 100, each with its own
// 1024 x 768 photograph's worth of JPEG (smooth shapes and noise at quality 90), in
// TRV_CHECK_BENCH_DIR (default: a folder under the system's temporary folder), removed at the end.
//
//   build/bench/bench_pack_check_sheet --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/RESDATFILE.h"
#include "platform/Jpeg.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 2000;

std::string PackPath() { return (fs::path(TRV_BUILD_DIR) / "trv-pack").string(); }

double Spawn(const std::vector<std::string>& args, int* status) {
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  *status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) *status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path& Root() {
  static fs::path root = [] {
    const char* v = std::getenv("TRV_CHECK_BENCH_DIR");
    return v != nullptr && *v != '\0' ? fs::path(v) : fs::temp_directory_path() / "trv-check-bench";
  }();
  return root;
}

// A photograph's worth of picture: soft shapes of colour with some grain.
QImage Photo(std::mt19937& random) {
  QImage image(1024, 768, QImage::Format_RGB32);
  std::uniform_real_distribution<double> phase(0, 6.28);
  const double a = phase(random), b = phase(random), c = phase(random);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grain = static_cast<int>(random() % 24);
      const int r = static_cast<int>(120 + 100 * std::sin(x / 90.0 + a)) + grain;
      const int g = static_cast<int>(120 + 100 * std::sin(y / 70.0 + b)) + grain;
      const int bl = static_cast<int>(120 + 100 * std::sin((x + y) / 120.0 + c)) + grain;
      row[x] = qRgb(std::min(r, 255), std::min(g, 255), std::min(bl, 255));
    }
  }
  return image;
}

// The archive, made on first use and removed when the program ends.
const std::string& Archive() {
  static const std::string archive = [] {
    const fs::path root = Root();
    fs::remove_all(root);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Root(), ec);
    });
    fs::create_directories(root);
    const fs::path f = root / "material";
    int status = 0;
    Spawn(
        {PackPath(), "new", f.string(), "--from", (fs::path(TRV_BUILD_DIR) / "trv_Zirwantelos.dat").string()},
        &status);
    std::mt19937 random(27);
    std::vector<std::string> photos;
    for (int i = 0; i < 40; ++i)
      photos.push_back(trv::EncodeJpeg(Photo(random), 90, trv::JpegSubsampling::k420));
    std::ofstream levels(f / "trv_ZirwantelosPoziomy.txt", std::ios::app);
    for (int i = 0; i < kPictures; ++i) {
      if (i % 100 == 0) levels << "POZIOM " << i / 100 + 2 << "\n";
      const std::string name = "zdjecie" + std::to_string(i);
      const std::string& jpeg = photos[static_cast<std::size_t>(i) % photos.size()];
      std::ofstream(f / "fot" / (name + ".jpg"), std::ios::binary)
          .write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
      levels << i + 1 << " # " << name << " kot pies dom\n";
    }
    levels.close();
    const std::string out = (root / "zdjecia.dat").string();
    Spawn({PackPath(), "create", "--force", out, f.string()}, &status);
    fs::remove_all(f);
    return out;
  }();
  return archive;
}

// One TurboJPEG decode of every picture entry, at full size; seconds.
double DecodeEvery() {
  RESDATFILE archive(Archive());
  tjhandle tj = tjInitDecompress();
  std::vector<unsigned char> pixels;
  int decoded = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < static_cast<int>(archive.Entries().size()); ++i) {
    if (archive.Entries()[static_cast<std::size_t>(i)].type != 2) continue;
    const std::string data = archive.ReadEntry(i);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, bytes, data.size(), &width, &height, &subsampling, &colorspace) != 0)
      continue;
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    if (tjDecompress2(tj, bytes, data.size(), pixels.data(), width, 0, height, TJPF_BGRX, 0) == 0) ++decoded;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  tjDestroy(tj);
  if (decoded < kPictures) std::abort();
  return seconds;
}

// The decode's time, the best of three.
double DecodeSeconds() {
  static const double seconds = [] {
    double best = DecodeEvery();
    for (int k = 0; k < 2; ++k) best = std::min(best, DecodeEvery());
    return best;
  }();
  return seconds;
}

void BM_DecodeEveryPicture(benchmark::State& state) {
  Archive();
  for (auto _ : state) state.SetIterationTime(DecodeEvery());
  state.counters["pictures"] = kPictures;
}

void Command(benchmark::State& state, const std::vector<std::string>& args) {
  Archive();
  const double decode = DecodeSeconds();
  for (auto _ : state) {
    int status = 0;
    const double seconds = Spawn(args, &status);
    state.SetIterationTime(seconds);
    state.counters["status"] = status;
    state.counters["vs_decode"] = seconds / decode;
  }
}

void BM_TrvPackCheck(benchmark::State& state) { Command(state, {PackPath(), "check", Archive()}); }

void BM_TrvPackSheet(benchmark::State& state) {
  Command(state, {PackPath(), "sheet", Archive(), "--out", (Root() / "sheet.html").string()});
}

BENCHMARK(BM_DecodeEveryPicture)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrvPackCheck)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrvPackSheet)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
