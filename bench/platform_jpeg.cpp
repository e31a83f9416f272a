// Decoding an archive picture: full size against the decoder's DCT scaling to the square the
// picture control shows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Jpeg.h"

namespace {

// Encodes a test pattern of two gradients and an x ^ y texture, which the benchmark then decodes
// repeatedly at the side its argument gives. Side 0 stands for full size; the others are squares
// to fit the picture into.
std::string MakePhoto(int width, int height) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      p[0] = static_cast<unsigned char>(x * 255 / width);
      p[1] = static_cast<unsigned char>(y * 255 / height);
      p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
    }
  return trv::EncodeJpeg(rgb.data(), width, height, 85, trv::JpegSubsampling::k420);
}

void BM_DecodeJpeg(benchmark::State& state) {
  // Static, so the four sides share one encoded picture, made before the timed loop starts.
  static const std::string photo = MakePhoto(1024, 768);
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) {
    QImage image = trv::DecodeJpeg(photo.data(), photo.size(), side);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(side == 0 ? "1024x768 full size" : "1024x768 fitted into " + std::to_string(side));
}
BENCHMARK(BM_DecodeJpeg)->Arg(0)->Arg(500)->Arg(384)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
