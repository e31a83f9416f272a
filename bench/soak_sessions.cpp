// The soak: 1,000 whole sessions of the built module, one after another in one process, as a
// host runs them (loaded with trv-host's loader, on the virtual clock). In each, a patient puts
// the highlighted word into the slot and confirms every 3 seconds, right or wrong as it falls,
// for a minute, then ends with Esc twice. Counters:
//   kB_per_session   the growth of the resident set from the 100th session to the last,
//                    divided by the sessions between (what a session leaves behind);
//   rss_MB           the resident set at the end;
//   records          the results records received (one a session).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "host/ModuleLibrary.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"

namespace {

constexpr int kWarmUp = 100;
constexpr int kSessions = 1000;

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::string Picture(unsigned char shade) {
  std::vector<unsigned char> rgb(64 * 64 * 3, shade);
  return trv::EncodeJpeg(rgb.data(), 64, 64, 80, trv::JpegSubsampling::k420);
}

// Three levels of two items, each with its picture, beside this program (where the module looks).
void WriteArchive() {
  std::vector<trv::ArchiveItem> items = {
      {"trv_ZirwantelosPoziomy.txt",
       "POZIOM 1\n1 # kot pies koń mysz\n2 # dom las rzeka góra\nPOZIOM 2\n1 # ryba rak żaba ryż\n"
       "2 # sowa osa sroka sofa\nPOZIOM 3\n1 # lampa ławka łapa lato\n2 # okno oko ucho usta\n"_cp,
       trv::kTypeText},
      {"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # mama tata brat siostra\n"_cp, trv::kTypeText},
  };
  unsigned char shade = 40;
  for (const char* word : {"kot", "dom", "ryba", "sowa", "lampa", "okno"})
    items.push_back({std::string("fot\\") + word + ".jpg", Picture(shade += 30), trv::kTypeJpeg});
  trv::WriteArchiveFile(trv::ExecutableDir() + "/trv_Zirwantelos.dat", items);
}

TRN_RESULTS lastRecord{};
int records = 0;
void Receive(TRN_RESULTS& r) {
  lastRecord = r;
  ++records;
}

struct Host {
  Host() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static int argc = 1;
    static char name[] = "bench_soak_sessions";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    clock = Application->UseVirtualClock(trv::EncodeDate(2026, 3, 15) + trv::EncodeTime(10, 0, 0, 0));
    Application->SetRecordMessageBoxes(true);
    Screen->SetSize(1024, 768);
    folder = std::filesystem::temp_directory_path() / ("trv-bench-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Kestu" / "Teloruvan");
    setenv("APPDATA", folder.c_str(), 1);
    WriteArchive();
    ready = module.Load(std::string(TRV_BUILD_DIR) + "/trv_Zirwantelos.so") &&
            module.Initialize(Application, Screen) == 0;
    if (ready) module.SetCallback(&Receive);
  }
  ~Host() {
    if (ready) module.Finalize();
    std::filesystem::remove_all(folder);
  }

  void RunSession() {
    const std::int64_t start = clock->ElapsedMs();
    std::int64_t nextAnswer = start + 5000;
    int escapes = 0;
    Application->SetIdleHook([&] {
      // The module's window is a form of its own copy of the layer, of the same layout.
      auto* window = static_cast<TCustomForm*>(static_cast<void*>(module.ExerForm()));
      const std::int64_t now = clock->ElapsedMs();
      if (now - start > 60000 && escapes < 2) {
        trv::PressKey(window, VK_ESCAPE);
        ++escapes;
        return true;
      }
      if (now >= nextAnswer) {
        trv::PressKey(window, VK_INSERT);
        trv::PressKey(window, VK_RETURN);
        nextAnswer = now + 3000;
      }
      return false;
    });
    module.Show(0, 0);
    Application->SetIdleHook(nullptr);
  }

  trv::VirtualClock* clock = nullptr;
  std::filesystem::path folder;
  trv::ModuleLibrary module;
  bool ready = false;
};

void BM_ThousandSessions(benchmark::State& state) {
  static Host host;
  if (!host.ready) {
    state.SkipWithError(("the module did not load: " + host.module.Error()).c_str());
    return;
  }
  for (auto _ : state) {
    records = 0;
    for (int i = 0; i < kWarmUp; ++i) host.RunSession();
    const long before = ResidentKb();
    for (int i = kWarmUp; i < kSessions; ++i) host.RunSession();
    const long after = ResidentKb();
    state.counters["kB_per_session"] = static_cast<double>(after - before) / (kSessions - kWarmUp);
    state.counters["rss_MB"] = static_cast<double>(after) / 1024.0;
    state.counters["records"] = records;
    state.counters["last_total"] = lastRecord.Total;
  }
}
BENCHMARK(BM_ThousandSessions)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
