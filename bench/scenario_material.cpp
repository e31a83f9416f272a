// Start-up and drawing costs of the scenario: loading a full material (12 levels and 9 sets of
// 149 items each) from the archive with the missing-pictures report, the report alone, and
// drawing every item of a 149-item group once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "scenario/Cthisscenario.h"
#include "scenario/MissingPictures.h"
#include "scenario/ModuleRandom.h"

namespace {

constexpr int kLevels = 12;
constexpr int kSets = 9;
constexpr int kItems = 149;

std::string MaterialFile(const std::string& keyword, int groups, const std::string& prefix,
                         std::vector<trv::ArchiveItem>& pictures) {
  std::string text;
  for (int g = 1; g <= groups; ++g) {
    text += std::to_string(g) + " " + keyword + "\r\n";
    for (int j = 1; j <= kItems; ++j) {
      const std::string name = prefix + std::to_string(g) + "_" + std::to_string(j);
      // Every third item has a two-token before-text that enters its picture name.
      const std::string before = j % 3 == 0 ? "duży czarny "_cp : "";
      text += std::to_string(j) + " " + before + "# " + name + ", inny" + std::to_string(j) +
              " trzeci? czwarty\r\n";
      // Half of the pictures exist, some only under the underscore spelling.
      if (j % 2 == 0) {
        std::string picture = "fot\\" + before + name + ".jpg";
        if (!before.empty())
          for (char& c : picture)
            if (c == ' ') c = '_';
        pictures.push_back({picture, "jpeg"});
      }
    }
  }
  return text;
}

// A host folder with the archive, and a log base, made once for the whole program.
struct Host {
  Host() {
    char pattern[] = "/tmp/trv-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/appdata/Kestu/Teloruvan");
    setenv("APPDATA", (root + "/appdata").c_str(), 1);
    trv::OverrideExecutableDir(root);
    std::vector<trv::ArchiveItem> items;
    items.push_back({"trv_ZirwantelosPoziomy.txt", MaterialFile("POZIOM", kLevels, "poziom", items)});
    items.push_back({"trv_ZirwantelosZestawy.txt", MaterialFile("ZESTAWY", kSets, "zestaw", items)});
    trv::WriteArchiveFile(root + "/trv_Zirwantelos.dat", items);
  }
  ~Host() { std::filesystem::remove_all(root); }
  // Removes the log files, so that every run appends to an empty log as a first start does.
  void ClearLog() const { std::filesystem::remove_all(root + "/appdata/Kestu/Teloruvan/Log"); }
  std::string root;
};

Host& TheHost() {
  static Host host;
  return host;
}

void BM_LoadMaterialAndReport(benchmark::State& state) {
  const Host& host = TheHost();
  for (auto _ : state) {
    state.PauseTiming();
    host.ClearLog();
    state.ResumeTiming();
    CThisScenario scenario;
    bool ok = scenario.LoadMaterial();
    benchmark::DoNotOptimize(ok);
    scenario.ReportMissingPictures();
  }
  state.SetItemsProcessed(state.iterations() * (kLevels + kSets) * kItems);
}
BENCHMARK(BM_LoadMaterialAndReport)->Unit(benchmark::kMillisecond);

void BM_MissingPicturesList(benchmark::State& state) {
  TheHost();
  CThisScenario scenario;
  scenario.LoadMaterial();
  for (auto _ : state) {
    std::string list =
        trv::ListMissingPictures(scenario.Archive(), scenario.Material(0), scenario.Material(1));
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * (kLevels + kSets) * kItems);
}
BENCHMARK(BM_MissingPicturesList)->Unit(benchmark::kMicrosecond);

void BM_DrawEveryItemOf149(benchmark::State& state) {
  TheHost();
  CThisScenario scenario;
  scenario.LoadMaterial();
  scenario.Settings().m_bPoziomy = true;
  scenario.Settings().m_iPoziom = 0;
  trv::SeedRandom(1);
  for (auto _ : state) {
    scenario.StartSession();
    for (int i = 0; i < kItems; ++i) {
      bool ok = scenario.DrawTask();
      benchmark::DoNotOptimize(ok);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DrawEveryItemOf149)->Unit(benchmark::kMicrosecond);

}  // namespace
