// The exercise window on a 1920 x 1080 screen with a 4000 x 3000 photograph of about 3 MB:
//   BM_PresentTask      NextTask with everything it does (the draw, the layout, the picture
//                       decoded into its square, the repaint that follows), with the paint
//                       events per task and the area they cover, against
//   BM_DecodeAlone      the bare decode of the same entry into the same square;
//   BM_AnsweringTick    one second of a task awaiting its answer (the state clock's tick and the
//                       repaint that follows), counting the paint events per tick and the area
//                       they cover: the two time labels that changed, and each of their ancestors
//                       repainting only the part beneath them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "scenario/SettingsLink.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/VirtualClock.h"
#include "window/Mainform.h"
#include "window/Tmyimage.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients with grain, about as hard to compress as a photograph, at the quality whose
// file comes closest to 3 MB.
std::string Photograph() {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> grain(-12, 12);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      const int base[3] = {40 + x * 180 / kWidth, 60 + y * 150 / kHeight, 80 + ((x / 41 + y / 29) % 50) * 3};
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<unsigned char>(std::clamp(base[c] + grain(random), 0, 255));
    }
  std::string best;
  for (int quality : {70, 75, 80, 85, 90, 95}) {
    std::string jpeg = trv::EncodeJpeg(rgb.data(), kWidth, kHeight, quality, trv::JpegSubsampling::k420);
    auto distance = [](std::size_t n) { return n > 3000000 ? n - 3000000 : 3000000 - n; };
    if (best.empty() || distance(jpeg.size()) < distance(best.size())) best = std::move(jpeg);
  }
  return best;
}

// The settings panel's defaults, with the time limits switched off so a task waits for ever.
class Settings : public trv::CSettingsLink {
 public:
  bool IsChecked(Check box) const override {
    return box == Check::Poziom || box == Check::Klawiatura || box == Check::InformacjaWzrokowa ||
           box == Check::CzasReakcji;
  }
  std::string EditText(Edit edit) const override {
    switch (edit) {
      case Edit::PoziomNizszy:
        return "60";
      case Edit::PoziomWyzszy:
        return "80";
      case Edit::CzasReakcji:
        return "1380";  // the clock shows but never runs out
      default:
        return "2";
    }
  }
  int LevelPosition() const override { return 1; }
  void SetLevelPosition(int) override {}
  int ComboIndex(Combo combo) const override { return combo == Combo::InfoPanel ? 2 : 1; }
  int ComboCount(Combo) const override { return 3; }
  void SetComboIndex(Combo, int) override {}
  void ShowMessage(const std::string&) override {}
  std::string SnapshotText() const override { return ""; }
};

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        pixels += static_cast<long>(r.width()) * r.height();
      if (auto* widget = qobject_cast<QWidget*>(object)) {
        const QRect g = widget->geometry();
        const QWidget* parent = widget->parentWidget();
        ++byClass[std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) +
                  "x" + std::to_string(g.height()) +
                  (parent ? " in " + std::to_string(parent->width()) + "x" + std::to_string(parent->height())
                          : std::string())];
      }
    }
    return false;
  }
  long count = 0;
  long pixels = 0;  // the area the paint events asked for
  std::map<std::string, long> byClass;
};

struct Session;
Session& TheSession();

struct Session {
  Session() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_window_session";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    clock = Application->UseVirtualClock(trv::EncodeDate(2026, 3, 15) + trv::EncodeTime(10, 0, 0, 0));
    Application->SetRecordMessageBoxes(true);
    Screen->SetSize(1920, 1080);
    folder = std::filesystem::temp_directory_path() / ("trv-bench-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "appdata" / "Kestu" / "Teloruvan");
    setenv("APPDATA", (folder / "appdata").c_str(), 1);
    photo = Photograph();
    trv::WriteArchiveFile(
        (folder / "trv_Zirwantelos.dat").string(),
        {{"trv_ZirwantelosPoziomy.txt",
          "POZIOM 1\n1 # zdjecie xa xb xc\n2 # zdjecie xd xe xf\n3 # zdjecie xg xh xi\n", 1},
         {"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # zdjecie xa xb xc\n", 1},
         {"fot\\zdjecie.jpg", photo, 2}});
    trv::OverrideExecutableDir(folder.string());
    window = new TZirwantelosMainForm(Application);
    window->SetSettingsLink(&settings);
    // The benchmark draws far more tasks than a group holds: no level rule.
    window->Scenario().SetLevelRuleSuspended(true);
    window->Show();
    clock->AdvanceBy(3000);  // past the instruction: the first task is on screen
    Flush();
  }
  // Runs at exit, before the application object goes (it was made before this was registered).
  static void End() {
    Session& s = TheSession();
    delete s.window;
    std::filesystem::remove_all(s.folder);
    Application->Finalize();
  }
  static void Flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  trv::VirtualClock* clock = nullptr;
  std::filesystem::path folder;
  std::string photo;
  Settings settings;
  TZirwantelosMainForm* window = nullptr;
};

Session& TheSession() {
  static Session* session = [] {
    Session* made = new Session;
    std::atexit(&Session::End);
    return made;
  }();
  return *session;
}

void BM_PresentTask(benchmark::State& state) {
  Session& s = TheSession();
  PaintCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  for (auto _ : state) {
    s.window->NextTask();
    Session::Flush();
  }
  QCoreApplication::instance()->removeEventFilter(&counter);
  const double tasks = static_cast<double>(state.iterations());
  state.counters["repaints_per_task"] = static_cast<double>(counter.count) / tasks;
  state.counters["Mpx_per_task"] = static_cast<double>(counter.pixels) / tasks / 1e6;
  state.counters["picture_side"] = s.window->picture->Image()->Width();
  state.counters["photo_MB"] = static_cast<double>(s.photo.size()) / 1e6;
}
BENCHMARK(BM_PresentTask)->Unit(benchmark::kMillisecond);

void BM_DecodeAlone(benchmark::State& state) {
  Session& s = TheSession();
  RESDATFILE archive((s.folder / "trv_Zirwantelos.dat").string());
  const int index = archive.Find("fot\\zdjecie.jpg");
  const int side = s.window->picture->Image()->Width();
  QImage image;
  for (auto _ : state) {
    archive.LoadJpg(index, image, side);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["decoded_width"] = image.width();
}
BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond);

void BM_AnsweringTick(benchmark::State& state) {
  Session& s = TheSession();
  s.window->NextTask();
  s.clock->AdvanceBy(1000);
  Session::Flush();
  PaintCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  long ticks = 0;
  for (auto _ : state) {
    s.clock->AdvanceBy(1000);
    Session::Flush();
    ++ticks;
  }
  QCoreApplication::instance()->removeEventFilter(&counter);
  state.counters["repaints_per_tick"] = static_cast<double>(counter.count) / static_cast<double>(ticks);
  state.counters["pixels_per_tick"] = static_cast<double>(counter.pixels) / static_cast<double>(ticks);
  state.counters["still_answering"] = s.window->State() == TZirwantelosMainForm::kAnswering ? 1 : 0;
  for (const auto& [name, count] : counter.byClass)
    std::cerr << "repainted per tick: " << name << " " << static_cast<double>(count) / ticks << "\n";
}
BENCHMARK(BM_AnsweringTick)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
