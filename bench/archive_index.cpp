// Reading a full archive index (as many entries as fit in 262,144 bytes, stored in shuffled
// order) and sorting it, and looking names up in it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"

namespace {

struct FullArchive {
  std::string path;
  std::vector<std::string> names;  // as stored, in stored order
};

// Names made by name(i) for i = 0, 1, ... as long as the index still fits.
template <typename NameOf>
FullArchive MakeFullArchive(const char* tag, NameOf nameOf) {
  FullArchive a;
  std::size_t indexSize = 4;
  for (int i = 0;; ++i) {
    std::string name = nameOf(i);
    if (indexSize + name.size() + trv::kIndexEntryOverhead >
        static_cast<std::size_t>(trv::kArchiveIndexLimit))
      break;
    indexSize += name.size() + trv::kIndexEntryOverhead;
    a.names.push_back(std::move(name));
  }
  std::shuffle(a.names.begin(), a.names.end(), std::mt19937(12345));
  std::vector<trv::ArchiveItem> items;
  for (const std::string& n : a.names) items.push_back({n, "", trv::kTypeByExtension});
  a.path = "/tmp/trv-bench-" + std::string(tag) + "-" + std::to_string(::getpid()) + ".dat";
  trv::WriteArchiveFile(a.path, items);
  static std::vector<std::string> made;
  if (made.empty())
    std::atexit([] {
      for (const std::string& p : made) std::remove(p.c_str());
    });
  made.push_back(a.path);
  return a;
}

// Three characters from [a-z0-9]: the shortest names that still give every entry its own.
const FullArchive& ShortNames() {
  static const FullArchive a = MakeFullArchive("short", [](int i) {
    const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    return std::string{digits[i % 36], digits[i / 36 % 36], digits[i / 1296 % 36]};
  });
  return a;
}

// Names like the material's pictures.
const FullArchive& PictureNames() {
  static const FullArchive a = MakeFullArchive(
      "pictures", [](int i) { return "fot\\Obrazek_" + std::to_string(100000 + i) + ".jpg"; });
  return a;
}

void BM_ReadAndSortFullIndex(benchmark::State& state) {
  const FullArchive& a = state.range(0) == 0 ? ShortNames() : PictureNames();
  for (auto _ : state) {
    RESDATFILE archive(a.path);
    benchmark::DoNotOptimize(archive.Entries().data());
  }
  state.counters["entries"] = static_cast<double>(a.names.size());
}
BENCHMARK(BM_ReadAndSortFullIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Find(benchmark::State& state) {
  const FullArchive& a = state.range(0) == 0 ? ShortNames() : PictureNames();
  RESDATFILE archive(a.path);
  std::vector<std::string> asked = a.names;
  std::shuffle(asked.begin(), asked.end(), std::mt19937(54321));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(archive.Find(asked[i]));
    if (++i == asked.size()) i = 0;
  }
  state.counters["entries"] = static_cast<double>(archive.Entries().size());
}
BENCHMARK(BM_Find)->Arg(0)->Arg(1);

void BM_FindMissing(benchmark::State& state) {
  RESDATFILE archive(PictureNames().path);
  const std::string missing = "FOT\\BRAK_OBRAZKA.JPG";
  for (auto _ : state) benchmark::DoNotOptimize(archive.Find(missing));
}
BENCHMARK(BM_FindMissing);

}  // namespace
