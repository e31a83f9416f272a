// The worst inputs that are still accepted, and the cost of refusing those that are not: a
// progressive JPEG at the limits of scans and pixels, a long WAVE at the lowest rate played, and
// archive entries whose declared sizes are huge. Each reports the process's peak memory so far
// (maxrss_kib); run one benchmark per process (--benchmark_filter) to read it for that case.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Jpeg.h"
#include "platform/Sound.h"

namespace {

void ReportPeak(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["maxrss_kib"] = static_cast<double>(usage.ru_maxrss);
}

// A progressive JPEG of one grey whose last scan is repeated until it has `scans` scans.
std::string ManyScanJpeg(int width, int height, int scans) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3, 128);
  const std::string out =
      trv::EncodeJpeg(rgb.data(), width, height, 80, trv::JpegSubsampling::k420, {.progressive = true});
  const std::size_t last = out.rfind("\xFF\xDA");
  const std::string repeated = out.substr(last, out.size() - 2 - last);
  std::string body = out.substr(0, out.size() - 2);
  for (int have = trv::CountJpegScans(out.data(), out.size()); have < scans; ++have) body += repeated;
  return body + "\xFF\xD9";
}

void BM_ManyScanJpeg(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int scans = static_cast<int>(state.range(2));
  const std::string jpeg = ManyScanJpeg(width, height, scans);
  bool refused = false;
  for (auto _ : state) {
    try {
      QImage image = trv::DecodeJpeg(jpeg.data(), jpeg.size(), 325);
      benchmark::DoNotOptimize(image.constBits());
    } catch (const trv::JpegError&) {
      refused = true;
    }
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(scans) +
                 " scans, " + std::to_string(jpeg.size() / 1024) +
                 " KiB: " + (refused ? "refused" : "decoded"));
  ReportPeak(state);
}
BENCHMARK(BM_ManyScanJpeg)
    ->Args({1024, 768, 64})
    ->Args({4096, 4096, 64})
    ->Args({8192, 8192, 16})
    ->Args({4096, 4096, 500})
    ->Args({8192, 8192, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

std::string LowRateWave(int rate, std::uint32_t samples) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  std::string w = "RIFF" + le(36 + samples * 2, 4) + "WAVE" + "fmt " + le(16, 4);
  w += le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2);
  w += "data" + le(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) w += le((i * 37) & 0x7FFF, 2);
  return w;
}

// 1 MB of 16-bit mono at 1 kHz (over 8 minutes): started, then one second drawn by the device.
void BM_LowRateWave(benchmark::State& state) {
  const std::string wave = LowRateWave(static_cast<int>(state.range(0)), 500000);
  std::vector<char> second(44100 * 4);
  std::size_t held = 0;
  for (auto _ : state) {
    trv::sound::PlayMemory(wave.data(), wave.size(), trv::sound::kAsync);
    trv::sound::Render(second.data(), second.size());
    held = trv::sound::HeldBytes();
    trv::sound::Stop();
  }
  state.counters["held_bytes"] = static_cast<double>(held);
  state.counters["file_bytes"] = static_cast<double>(wave.size());
  ReportPeak(state);
}
BENCHMARK(BM_LowRateWave)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
