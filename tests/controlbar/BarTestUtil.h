// Helpers of the control bar tests: the virtual-clock fixture, BMP images made in memory, an
// archive holding every clock bitmap, and the bytes this process has read from files so far.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <set>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "common/TestFiles.h"
#include "controlbar/Cclockmsz.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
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

// A width x height BMP of one colour.
inline std::string MakeBmp(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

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
      items.push_back(
          {name, damaged.count(name) ? std::string("BMnot a bitmap") : MakeBmp(f + 1, 4, ClockColour(t, f))});
    }
  return items;
}

// Bytes this process reads from files between its construction and Bytes(), by the "rchar"
// of /proc/self/io (which counts every read() and its kin). The kernel adds a read to rchar
// after making the text it returns, so reading /proc/self/io does not count itself in the
// value it shows; the meter leaves out its own first read too.
class ReadMeter {
 public:
  ReadMeter() {
    const std::string io = Io();
    start_ = Rchar(io) + static_cast<long long>(io.size());
  }
  long long Bytes() const { return Rchar(Io()) - start_; }

 private:
  static std::string Io() { return test_support::ReadWholeFile("/proc/self/io"); }
  static long long Rchar(const std::string& io) {
    const std::size_t at = io.find("rchar:");
    return at == std::string::npos ? -1 : std::stoll(io.substr(at + 6));
  }
  long long start_ = 0;
};

}  // namespace bar_test
