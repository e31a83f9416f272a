/*
 * Checks the clock that runs down from step 60 to 0, drawn as eight tiles whose bitmaps come from
 * an archive. A fraction becomes a step, the step gives each tile a bitmap name, and a tile is
 * loaded only when its name changes. The fixture's Open writes an archive of generated bitmaps,
 * each with its own width and colour, so the bytes counted by ReadMeter and the colour of a pixel
 * tell which bitmap was read and shown. A clock keeps using the archive it was given, so Open
 * comes before the clock and the archive must outlive it.
 */
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "BarTestUtil.h"
#include "archive/RESDATFILE.h"
#include "controlbar/Cclockmsz.h"
#include "support/Log.h"
#include "ui/Form.h"

namespace {

using bar_test::ClockColour;
using bar_test::ClockItems;
using bar_test::ReadMeter;

class ClockTest : public bar_test::BarTest {
 protected:
  // Notes the size of every item before writing the archive, so that BytesOf can later say how
  // much a read should cost.
  void Open(const std::vector<trv::ArchiveItem>& items) {
    for (const trv::ArchiveItem& item : items) sizes[item.name] = static_cast<long long>(item.data.size());
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "clock.dat", items));
    archive = std::make_unique<RESDATFILE>(dir / "clock.dat");
    ASSERT_EQ(archive->status, 0);
    form = std::make_unique<TForm>(nullptr);
  }
  // The bytes of the bitmaps the clock shows at step for the given tiles.
  long long BytesOf(int step, std::initializer_list<int> tiles) {
    // Comparing this sum with the meter for equality also proves that nothing beyond the bitmaps'
    // own bytes is read. A name that is not in the archive throws.
    long long sum = 0;
    for (int t : tiles) sum += sizes.at(CClock::BitmapName(step, t));
    return sum;
  }
  void TearDown() override {
    // The form owns the clocks, which hold a bare pointer to the archive, so it has to go first.
    form.reset();
    archive.reset();
    bar_test::BarTest::TearDown();
  }

  test_support::TempDir dir{"trv-clock"};
  std::map<std::string, long long> sizes;
  std::unique_ptr<RESDATFILE> archive;
  std::unique_ptr<TForm> form;
};

TEST_F(ClockTest, StepOfTheFraction) {
  Open(ClockItems());
  auto* clock = new CClock(form.get(), archive.get());
  struct Case {
    float x;
    int step;
    float stored;
  };
  // The fraction is held within 0 to 1, and NaN counts as 0. The step is close to 60 times the
  // fraction: 0.008 gives 0.48 and step 0, 0.009 gives 0.54 and step 1. Plain rounding is not
  // enough, though: 0.50841667 gives about 30.505 and must still be step 30.
  const Case cases[] = {
      {1, 60, 1},          {0.99f, 59, 0.99f},  {0.5f, 30, 0.5f},
      {0.008f, 0, 0.008f}, {0.009f, 1, 0.009f}, {0.50841667f, 30, 0.50841667f},
      {1.5f, 60, 1},       {-0.2f, 0, 0},       {std::numeric_limits<float>::quiet_NaN(), 0, 0}};
  for (const Case& c : cases) {
    clock->SetFraction(c.x);
    EXPECT_EQ(clock->Step(), c.step) << c.x;
    EXPECT_EQ(clock->Fraction(), c.stored) << c.x;
    for (int t = 0; t < CClock::kTiles; ++t) EXPECT_EQ(clock->TileName(t), CClock::BitmapName(c.step, t));
  }
}

TEST_F(ClockTest, BitmapNames) {
  std::set<std::string> all;
  for (int s = 0; s <= 60; ++s)
    for (int t = 0; t < 8; ++t) all.insert(CClock::BitmapName(s, t));
  // The 61 steps and 8 tiles make 488 pairs, but many share a bitmap, which leaves 80 names.
  EXPECT_EQ(all.size(), 80u);
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(CClock::BitmapName(0, t), "std\\clock_" + std::to_string(t) + "_00.bmp");
  // The last part of a name is the frame in two hexadecimal digits: 3C is 60.
  const std::vector<std::string> full = {"std\\clock_0_3C.bmp", "std\\clock_1_00.bmp", "std\\clock_2_00.bmp",
                                         "std\\clock_3_00.bmp", "std\\clock_4_3C.bmp", "std\\clock_5_3C.bmp",
                                         "std\\clock_6_3C.bmp", "std\\clock_7_3C.bmp"};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(CClock::BitmapName(60, t), full[t]);
  // The inner quarters empty top-right, bottom-right, bottom-left, top-left.
  struct Case {
    int step, tile, frame;
  };
  // Tile 5 empties from 59 to 46 and shows frame 0 from 45 on; tile 7 follows down to 31, tile 6
  // to 16 and tile 4 last. A quarter whose turn has not come may keep one frame over several
  // steps: tile 7 shows 51 for steps 51 to 55.
  const Case frames[] = {{59, 5, 59}, {46, 5, 46}, {45, 5, 0},  {45, 7, 45}, {31, 7, 31}, {30, 7, 0},
                         {30, 6, 30}, {31, 6, 31}, {16, 6, 16}, {15, 6, 0},  {15, 4, 15}, {17, 4, 16},
                         {1, 4, 1},   {50, 7, 49}, {51, 7, 51}, {55, 7, 51}, {56, 7, 56}, {59, 7, 56}};
  for (const Case& c : frames) EXPECT_EQ(CClock::Frame(c.step, c.tile), c.frame) << c.step << " " << c.tile;
  EXPECT_EQ(CClock::BitmapName(10, 4), "std\\clock_4_0A.bmp");
}

TEST_F(ClockTest, ReadsOnlyTheTilesWhoseNameChanged) {
  Open(ClockItems());
  // A meter counts from its construction, so each phase below puts a new one in place to start
  // again from zero.
  std::optional<ReadMeter> meter(std::in_place);
  auto* clock = new CClock(form.get(), archive.get());
  // The constructor itself loads all eight tiles for the full clock.
  EXPECT_EQ(meter->Bytes(), BytesOf(60, {0, 1, 2, 3, 4, 5, 6, 7}));

  meter.emplace();
  clock->SetFraction(1);
  EXPECT_EQ(meter->Bytes(), 0);

  meter.emplace();
  clock->SetFraction(0.99f);
  // Leaving step 60 changes tile 0 from 3C to 00 and all four inner quarters; tiles 1 to 3 show 00
  // at both steps and are not read.
  EXPECT_EQ(meter->Bytes(), BytesOf(59, {0, 4, 5, 6, 7}));
  EXPECT_EQ(clock->TileName(0), "std\\clock_0_00.bmp");
  EXPECT_EQ(clock->TileName(4), "std\\clock_4_10.bmp");
  EXPECT_EQ(clock->TileName(5), "std\\clock_5_3B.bmp");
  EXPECT_EQ(clock->TileName(6), "std\\clock_6_1F.bmp");
  EXPECT_EQ(clock->TileName(7), "std\\clock_7_38.bmp");

  meter.emplace();
  clock->SetFraction(0.99f);
  clock->SetFraction(0.985f);  // still step 59
  EXPECT_EQ(meter->Bytes(), 0);

  clock->SetFraction(50.0f / 60);
  ASSERT_EQ(clock->Step(), 50);
  meter.emplace();
  clock->SetFraction(49.0f / 60);
  ASSERT_EQ(clock->Step(), 49);
  // Only the name of tile 5 changes here; tile 7 has frame 49, hexadecimal 31, at step 50 as well.
  EXPECT_EQ(meter->Bytes(), BytesOf(49, {5}));
  EXPECT_EQ(clock->TileName(7), "std\\clock_7_31.bmp");

  // What was read is what the tiles show.
  for (int t = 0; t < 8; ++t) {
    const QImage& image = clock->Tile(t)->Picture().Image();
    ASSERT_FALSE(image.isNull());
    // The colour encodes tile and frame: tile 5 at frame 49 has red 10 + 5 * 20 = 110 and green 49
    // * 4 = 196.
    EXPECT_EQ(image.pixel(0, 0), ClockColour(t, CClock::Frame(49, t)) | 0xFF000000u) << t;
  }
}

// A clock that runs down again reads nothing more from the archive; one whose archive may keep
// only a few bitmaps reads them again, and what is kept stays within that.
TEST_F(ClockTest, BitmapsAreReadOncePerArchiveWithinItsBudget) {
  Open(ClockItems());
  auto* clock = new CClock(form.get(), archive.get());
  // Goes through every step from 60 to 0 and checks after each that the cache is within its
  // budget.
  auto runDown = [&] {
    for (int step = CClock::kSteps; step >= 0; --step) {
      clock->SetFraction(step / 60.0f);
      ASSERT_EQ(clock->Step(), step);
      ASSERT_LE(archive->Cache().Bytes(), archive->Cache().Budget());
    }
  };
  runDown();
  std::optional<ReadMeter> meter(std::in_place);
  runDown();
  EXPECT_EQ(meter->Bytes(), 0);
  EXPECT_EQ(archive->Cache().Count(), 80u);

  // Room for about three bitmaps of average size, so the cache has to drop some and read them
  // again.
  archive->Cache().SetBudget(3 * static_cast<std::size_t>(archive->Cache().Bytes() / 80));
  meter.emplace();
  runDown();
  EXPECT_GT(meter->Bytes(), 0);
  EXPECT_LT(archive->Cache().Count(), 80u);
  // Dropping bitmaps from the cache must not take the pictures away from the tiles that show them.
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(clock->Tile(t)->Picture().Image().pixel(0, 0),
              ClockColour(t, CClock::Frame(0, t)) | 0xFF000000u);
}

TEST_F(ClockTest, TilesShareTheirEdges) {
  Open(ClockItems());
  auto* clock = new CClock(form.get(), archive.get());
  clock->SetSize(88);
  EXPECT_EQ(clock->Width(), 88);
  EXPECT_EQ(clock->Height(), 88);
  EXPECT_EQ(clock->Tile(0)->BoundsRect(), Rect(0, 0, 88, 14));
  // Starts at y = 14, where tile 0 ends; tile 4 reaches from 14 to 44, the middle of 88.
  EXPECT_EQ(clock->Tile(2)->BoundsRect(), Rect(0, 14, 14, 73));
  EXPECT_EQ(clock->Tile(4)->BoundsRect(), Rect(14, 14, 44, 44));
  for (int side : {88, 61, 117, 200}) {
    clock->SetSize(side);
    // Counts the tiles over each pixel. A gap leaves 0 and an overlap gives 2, so every pixel must
    // end at exactly 1, for odd sides too.
    std::vector<int> cover(side * side, 0);
    for (int t = 0; t < 8; ++t) {
      TRect r = clock->Tile(t)->BoundsRect();
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) ++cover[y * side + x];
    }
    EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), side * side) << side;
  }
}

TEST_F(ClockTest, MissingBitmapIsTriedAgain) {
  Open(ClockItems({"std\\clock_5_3B.bmp"}));
  auto* clock = new CClock(form.get(), archive.get());
  clock->SetFraction(0.99f);
  // A bitmap that is not in the archive leaves both the old name and the old picture, while the
  // other tiles move on.
  EXPECT_EQ(clock->TileName(5), "std\\clock_5_3C.bmp");
  EXPECT_EQ(clock->Tile(5)->Picture().Image().pixel(0, 0), ClockColour(5, 60) | 0xFF000000u);
  EXPECT_EQ(clock->TileName(4), "std\\clock_4_10.bmp");
  clock->SetFraction(0.5f);
  EXPECT_EQ(clock->TileName(5), "std\\clock_5_00.bmp");
}

TEST_F(ClockTest, DamagedBitmapKeepsThePictureAndIsLoggedOnce) {
  test_support::TempDir appData("trv-appdata");
  std::filesystem::create_directories(appData / "Kestu/Teloruvan");
  // Set before CreateLogDir, so that the log goes into this test's own folder.
  setenv("APPDATA", appData.path().c_str(), 1);
  CreateLogDir("trv_Zirwantelos");
  Open(ClockItems({}, {"std\\clock_5_3B.bmp"}));
  auto* clock = new CClock(form.get(), archive.get());
  clock->SetFraction(0.99f);
  // Unlike a missing bitmap, a damaged one does pass its name to the tile, although the old
  // picture stays. That is why the same step does not read it again.
  EXPECT_EQ(clock->TileName(5), "std\\clock_5_3B.bmp");
  EXPECT_EQ(clock->Tile(5)->Picture().Image().pixel(0, 0), ClockColour(5, 60) | 0xFF000000u);
  std::optional<ReadMeter> meter(std::in_place);
  clock->SetFraction(0.985f);  // the same step: the damaged bitmap is not read again
  EXPECT_EQ(meter->Bytes(), 0);
  clock->SetFraction(1);
  clock->SetFraction(0.99f);  // read again after a change, but not logged again
  const std::string day = trv::FormatShortDate(trv::Now());
  const std::string log =
      test_support::ReadWholeFile(appData / ("Kestu/Teloruvan/Log/trv_Zirwantelos/" + day + ".log"));
  // Done before the assertions, which could leave the test early with APPDATA still pointing at a
  // folder that is then removed.
  unsetenv("APPDATA");
  size_t first = log.find("Uszkodzona bitmapa zegara: std\\clock_5_3B.bmp");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("Uszkodzona bitmapa zegara", first + 1), std::string::npos) << log;
}

TEST_F(ClockTest, NoArchiveLeavesTheFaceBlank) {
  // Declared before the form, so it is destroyed after the form and the clock that uses it.
  RESDATFILE missing(dir / "none.dat");
  auto f = std::make_unique<TForm>(nullptr);
  auto* clock = new CClock(f.get(), &missing);
  EXPECT_EQ(clock->Step(), 60);
  for (int t = 0; t < 8; ++t) {
    EXPECT_TRUE(clock->Tile(t)->Picture().Empty());
    EXPECT_EQ(clock->TileName(t), "");
  }
  EXPECT_EQ(clock->Parent(), f.get());
  EXPECT_EQ(clock->Tile(0)->Parent(), clock);
  // The tiles sit inside the clock but belong to the clock's owner.
  EXPECT_EQ(clock->Tile(0)->Owner(), f.get());
  // An owner that is not a windowed control leaves the parent to the creator.
  TComponent plain(nullptr);
  EXPECT_EQ((new CClock(&plain, &missing))->Parent(), nullptr);
}

}  // namespace
