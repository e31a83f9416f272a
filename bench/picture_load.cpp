// Loading a photograph from the archive into the picture control, against the floor (the bare
// TurboJPEG decode at the scale the 486-pixel square needs, 1/8 for 4000 x 3000) and against
// the plain way (a full-size decode followed by smooth scaling into the square).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Jpeg.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "window/Tmyimage.h"

namespace {

// One synthetic photograph is encoded once, packed into a temporary archive and shared by the
// three benchmarks through Shared(), so their times refer to the same JPEG bytes. The first takes
// them through the archive and the picture control; the other two hand them straight to TurboJPEG.
// The label of each result gives the size of the picture produced, since the ways compared need
// not end at the same size.
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kSquare = 486;  // the picture's square inside the frame
constexpr int kPen = 4;       // the frame of the per-task layout

// Gradients with smooth waves and grain: about as hard to compress as a photograph.
std::string MakePhotograph() {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
  std::mt19937 random(4000);
  std::uniform_int_distribution<int> grain(-14, 14);
  for (int y = 0; y < kPhotoHeight; ++y)
    for (int x = 0; x < kPhotoWidth; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kPhotoWidth + x) * 3];
      // Red runs from 30 to 229, green from 40 to 219 and blue from 60 to 186, so grain of up to
      // 14 either way stays within 16 to 243 and the clamp never flattens it.
      const int base[3] = {x * 200 / kPhotoWidth + 30, y * 180 / kPhotoHeight + 40,
                           ((x / 37 + y / 23) % 64) * 2 + 60};
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<unsigned char>(std::clamp(base[c] + grain(random), 0, 255));
    }
  // The quality whose file comes closest to 3 MB.
  std::string best;
  for (int quality : {70, 75, 80, 85, 90}) {
    std::string bytes =
        trv::EncodeJpeg(rgb.data(), kPhotoWidth, kPhotoHeight, quality, trv::JpegSubsampling::k420);
    // Takes the smaller from the larger because std::size_t is unsigned: 2,900,000 - 3,000,000
    // would wrap to a huge number instead of giving 100,000.
    auto distance = [](std::size_t n) { return n > 3000000 ? n - 3000000 : 3000000 - n; };
    if (best.empty() || distance(bytes.size()) < distance(best.size())) best = std::move(bytes);
  }
  return best;
}

struct Fixture {
  Fixture() {
    // Must come before Initialize, as Qt reads the variable when its application starts; the final
    // 0 keeps a platform already set by the caller.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static because Qt's application object goes on referring to argc and argv after this
    // constructor has returned.
    static int argc = 1;
    static char name[] = "bench_picture_load";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    photo = MakePhotograph();
    folder = std::filesystem::temp_directory_path() / ("trv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "photo.dat").string();
    trv::WriteArchiveFile(path, {{"fot\\zdjecie.jpg", photo}});
    archive = std::make_unique<RESDATFILE>(path);
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 1920, 1080);
    picture = new TMyImage(form.get());
    picture->setPenWidth(kPen);
    // 486 + 2 * 4 = 494: the frame takes 4 pixels on either side, which leaves the square its 486.
    picture->setWidth(kSquare + 2 * kPen);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::string photo;
  std::filesystem::path folder;
  std::unique_ptr<RESDATFILE> archive;
  std::unique_ptr<TForm> form;
  TMyImage* picture = nullptr;
};

Fixture& Shared() {
  static Fixture* fixture = new Fixture;  // kept to the end: Qt's statics go first at exit
  return *fixture;
}

void SetPhotoCounters(benchmark::State& state, const QImage& shown) {
  state.counters["jpeg_MB"] = static_cast<double>(Shared().photo.size()) / 1e6;
  state.SetLabel(std::to_string(shown.width()) + "x" + std::to_string(shown.height()));
}

void BM_LoadIntoPictureControl(benchmark::State& state) {
  Fixture& f = Shared();
  // An error set before the loop keeps it from running, so no time is reported for a square of
  // another size.
  if (f.picture->Image()->Width() != kSquare) state.SkipWithError("picture square is not 486");
  for (auto _ : state) {
    if (f.picture->LoadJpgFromResDat("fot\\zdjecie.jpg", *f.archive) != 1) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(f.picture->Image()->Picture().Image().constBits());
  }
  SetPhotoCounters(state, f.picture->Image()->Picture().Image());
}
BENCHMARK(BM_LoadIntoPictureControl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareDecodeAtOneEighth(benchmark::State& state) {
  Fixture& f = Shared();
  tjhandle tj = tjInitDecompress();
  // 4000 / 8 = 500 and 3000 / 8 = 375, so the longer side still covers the 486 of the square.
  const int width = TJSCALED(kPhotoWidth, (tjscalingfactor{1, 8}));
  const int height = TJSCALED(kPhotoHeight, (tjscalingfactor{1, 8}));
  QImage out(width, height, QImage::Format_RGB32);
  const auto* bytes = reinterpret_cast<const unsigned char*>(f.photo.data());
  for (auto _ : state) {
    // TurboJPEG derives the scale from the width and height passed here. BGRX is how a
    // little-endian machine lays out Format_RGB32, so the pixels need no conversion afterwards.
    if (tjDecompress2(tj, bytes, f.photo.size(), out.bits(), width, static_cast<int>(out.bytesPerLine()),
                      height, TJPF_BGRX, 0) != 0)
      state.SkipWithError(tjGetErrorStr2(tj));
    benchmark::DoNotOptimize(out.constBits());
  }
  tjDestroy(tj);
  SetPhotoCounters(state, out);
}
BENCHMARK(BM_BareDecodeAtOneEighth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FullDecodeThenSmoothScale(benchmark::State& state) {
  Fixture& f = Shared();
  tjhandle tj = tjInitDecompress();
  const auto* bytes = reinterpret_cast<const unsigned char*>(f.photo.data());
  QImage shown;
  for (auto _ : state) {
    // Allocated anew in each iteration, so the time includes obtaining 4000 * 3000 * 4 =
    // 48,000,000 bytes, unlike the one-eighth decode, which reuses its image.
    QImage full(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    if (tjDecompress2(tj, bytes, f.photo.size(), full.bits(), kPhotoWidth,
                      static_cast<int>(full.bytesPerLine()), kPhotoHeight, TJPF_BGRX, 0) != 0)
      state.SkipWithError(tjGetErrorStr2(tj));
    shown = full.scaled(kSquare, kSquare, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(shown.constBits());
  }
  tjDestroy(tj);
  SetPhotoCounters(state, shown);
}
BENCHMARK(BM_FullDecodeThenSmoothScale)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
