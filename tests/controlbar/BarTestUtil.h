// Helpers of the control bar tests: the virtual-clock fixture and, on it, the fixture of a bar in
// a window; BMP images made in memory and an archive holding every clock bitmap.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "controlbar/Cclockmsz.h"
#include "controlbar/UntControlPanel.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/VirtualClock.h"

namespace bar_test {

class BarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->UseVirtualClock(trv::EncodeDate(2024, 3, 4) + trv::EncodeTime(10, 0, 0, 0));
    Application->ClearRecordedMessages();
  }
  void TearDown() override { Application->ProcessMessages(); }
};

// The colour of the clock bitmap of tile t and frame f in ClockItems: one colour per bitmap.
inline QRgb ClockColour(int tile, int frame) { return qRgb(10 + tile * 20, frame * 4, 200); }

// Every bitmap the clock uses, each of its own size (frame + 1 pixels wide) and colour, so that
// the bytes read tell which were read. skip leaves those names out; damaged ones hold junk.
inline std::vector<trv::ArchiveItem> ClockItems(const std::set<std::string>& skip = {},
                                                const std::set<std::string>& damaged = {}) {
  std::set<std::string> done;
  std::vector<trv::ArchiveItem> items;
  for (int step = 0; step <= CClock::kSteps; ++step)
    for (int t = 0; t < CClock::kTiles; ++t) {
      const std::string name = CClock::BitmapName(step, t);
      if (!done.insert(name).second || skip.count(name)) continue;
      const int f = CClock::Frame(step, t);
      items.push_back({name, damaged.count(name) ? std::string("BMnot a bitmap")
                                                 : test_support::SolidBmp(f + 1, 4, ClockColour(t, f))});
    }
  return items;
}

// A window of width x 8 * barHeight with a bar along its bottom eighth, as the exercise window
// places it, over an archive of every clock bitmap (dir / "trv_Zirwantelos.dat").
class BarWindowTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "trv_Zirwantelos.dat", ClockItems()));
  }
  void TearDown() override {
    form.reset();
    BarTest::TearDown();
  }
  ControlPanel* MakeBar(int width = 1024, int barHeight = 96) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, width, 8 * barHeight);
    bar = new ControlPanel(form.get(), dir / "trv_Zirwantelos.dat");
    bar->SetParent(form.get());
    bar->SetBounds(0, 7 * barHeight, width, barHeight);
    return bar;
  }
  // As the exercise window builds it.
  ControlPanel* WindowBar(int infoMode, bool clock, int width = 1024) {
    MakeBar(width);
    bar->SetInfoMode(infoMode);
    bar->Build(10, false, clock, clock ? 40 : 30, true, true);
    bar->SetInfoText(1, "Ombrelina, czyt.");
    bar->SetCaptionColors(clRed);
    bar->SetButtonsColor(clWhite);
    bar->SetBorderWidth(3);
    return bar;
  }

  test_support::TempDir dir{"trv-bar"};
  std::unique_ptr<TForm> form;
  ControlPanel* bar = nullptr;
};

using test_support::ReadMeter;

}  // namespace bar_test
