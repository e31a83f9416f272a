// The sample archive the build makes (trv_Zirwantelos.dat at the top of the build folder), read
// through the module's own archive reader, material loader and missing-pictures report.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "archive/RESDATFILE.h"
#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Sound.h"
#include "scenario/Cthisscenario.h"
#include "scenario/MissingPictures.h"
#include "support/ClockFrames.h"

namespace {

const std::string kArchive = std::string(TRV_BUILD_DIR) + "/trv_Zirwantelos.dat";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(trv::Cp1250Lower(static_cast<unsigned char>(c)));
  return s;
}

// The scenario of a host whose executable sits in the build folder, logging into a folder of
// its own.
class SampleArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(trv::FileExists(kArchive)) << kArchive;
    std::filesystem::create_directories(appData.path() + "/Kestu/Teloruvan");
    const char* old = std::getenv("APPDATA");
    hadAppData_ = old != nullptr;
    if (old) savedAppData_ = old;
    setenv("APPDATA", appData.path().c_str(), 1);
    trv::OverrideExecutableDir(TRV_BUILD_DIR);
    scenario_ = std::make_unique<CThisScenario>();
  }
  void TearDown() override {
    scenario_.reset();
    trv::OverrideExecutableDir("");
    if (hadAppData_)
      setenv("APPDATA", savedAppData_.c_str(), 1);
    else
      unsetenv("APPDATA");
  }
  // The entry texts of the day's log, time stamps cut off.
  std::vector<std::string> LogEntries() const {
    const std::string dir = appData.path() + "/Kestu/Teloruvan/Log/trv_Zirwantelos";
    std::vector<std::string> entries;
    for (const std::string& name : trv::ListFiles(dir, "*.log")) {
      const std::string text = test_support::ReadWholeFile(dir + "/" + name);
      std::size_t at = 0;
      while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t mark = line.find(" > ");
        if (mark != std::string::npos && mark <= 8)
          entries.push_back(line.substr(mark + 3));
        else if (!entries.empty())
          entries.back() += "\n" + line;
        at = end + 2;
      }
    }
    return entries;
  }

  test_support::TempDir appData{"trv-sample"};
  std::unique_ptr<CThisScenario> scenario_;

 private:
  bool hadAppData_ = false;
  std::string savedAppData_;
};

TEST_F(SampleArchive, LoadsWithNoMissingPictures) {
  ASSERT_EQ(scenario_->Archive().status, 0);
  EXPECT_TRUE(scenario_->Archive().Problems().empty());
  ASSERT_TRUE(scenario_->LoadMaterial());
  EXPECT_EQ(trv::ListMissingPictures(scenario_->Archive(), scenario_->Material(0), scenario_->Material(1)),
            "");
  scenario_->ReportMissingPictures();
  const std::vector<std::string> entries = LogEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back(), "Lista brakujących zasobów:"_cp);
  // Loading logged only its start and end entries: no line of either file was skipped.
  const std::vector<std::string> expected{
      "Rozpoczęcie ładowania zasobów."_cp, "Ładowanie zasobów zakończone pomyślnie."_cp,
      "Rozpoczęcie ładowania zasobów."_cp, "Ładowanie zasobów zakończone pomyślnie."_cp,
      "Lista brakujących zasobów:"_cp};
  EXPECT_EQ(entries, expected);
}

TEST_F(SampleArchive, TwelveLevelsAndNineCategoriesInOrder) {
  ASSERT_TRUE(scenario_->LoadMaterial());
  const trv::MaterialList& levels = scenario_->Material(0);
  const trv::MaterialList& sets = scenario_->Material(1);
  ASSERT_EQ(levels.size(), 12u);
  for (const trv::CPoziomZirwantelos& level : levels) EXPECT_GE(level.Count(), 8);
  ASSERT_EQ(sets.size(), 9u);
  for (const trv::CPoziomZirwantelos& set : sets) EXPECT_GE(set.Count(), 12);
  // One item of each category, in the order of the settings panel's list (Windows-1250 bytes:
  // the file was converted).
  const char* const members[9] = {"księżniczka", "brzoskwinia", "chleb",      "żarówka", "śnieżynka",
                                  "słoń",        "szalik",      "ciężarówka", "książka"};
  for (int k = 0; k < 9; ++k) {
    const std::string name = trv::Utf8ToCp1250(members[k]);
    bool found = false;
    for (int j = 0; j < sets[k].Count(); ++j) found |= sets[k].Item(j).m_sName == name;
    EXPECT_TRUE(found) << "category " << k << " lacks " << members[k];
  }
}

// What a therapist's list must hold: four different words with the name first, the picture
// named by the name (and the before-text, when it has two words or more), no colour name as a
// picture (a colour name shows a coloured square instead), no answer hidden in its before-text.
TEST_F(SampleArchive, EveryItemHasFourDistinctWordsAndItsOwnPicture) {
  ASSERT_TRUE(scenario_->LoadMaterial());
  const std::set<std::string> colours = {"zielony", "czarny",    "czerwony", "biały",       "żółty",
                                         "szary",   "popielaty", "brązowy",  "pomarańczowy"};
  for (int list = 0; list < 2; ++list) {
    const trv::MaterialList& groups = scenario_->Material(list);
    for (std::size_t g = 0; g < groups.size(); ++g) {
      std::set<std::string> names;
      for (int j = 0; j < groups[g].Count(); ++j) {
        const CCwZirwantelos& item = groups[g].Item(j);
        SCOPED_TRACE("list " + std::to_string(list) + " group " + std::to_string(g + 1) + " item " +
                     std::to_string(j + 1) + ": " + trv::Cp1250ToUtf8(item.m_sName));
        ASSERT_EQ(item.m_vsWord.size(), 4u);
        EXPECT_EQ(item.m_sName, item.m_vsWord[0]);
        std::set<std::string> words;
        for (const std::string& w : item.m_vsWord) {
          EXPECT_FALSE(w.empty());
          EXPECT_TRUE(words.insert(Lower(w)).second) << "repeated word " << trv::Cp1250ToUtf8(w);
        }
        EXPECT_TRUE(names.insert(item.m_sPicture).second) << "picture twice in one group";
        EXPECT_EQ(Lower(item.m_sBefore).find(Lower(item.m_sName)), std::string::npos);
        const std::string picture = trv::Cp1250ToUtf8(item.m_sPicture);
        EXPECT_EQ(colours.count(picture.substr(4, picture.size() - 8)), 0u);
        std::string expected = item.m_sName;
        if (std::count(item.m_sBefore.begin(), item.m_sBefore.end(), ' ') >= 2)
          expected = item.m_sBefore.substr(1) + " " + item.m_sName;
        EXPECT_EQ(item.m_sPicture, "fot\\" + expected + ".jpg");
      }
    }
  }
  // The last levels name their pictures with a before-text; the first ones do not.
  const trv::MaterialList& levels = scenario_->Material(0);
  for (int g = 0; g < 12; ++g)
    for (int j = 0; j < levels[g].Count(); ++j)
      EXPECT_EQ(levels[g].Item(j).m_sBefore.empty(), g < 9) << "level " << g + 1 << " item " << j + 1;
}

// Every picture in the archive is one some item shows, and each is a 512 x 512 JPEG with the
// emoji in the middle of a white ground.
TEST_F(SampleArchive, PicturesAreUsedAndDrawn) {
  ASSERT_TRUE(scenario_->LoadMaterial());
  std::set<std::string> used;
  for (int list = 0; list < 2; ++list)
    for (const trv::CPoziomZirwantelos& group : scenario_->Material(list))
      for (int j = 0; j < group.Count(); ++j) used.insert(Lower(group.Item(j).m_sPicture));
  RESDATFILE& archive = scenario_->Archive();
  int pictures = 0;
  for (std::size_t i = 0; i < archive.Entries().size(); ++i) {
    const FILEENTRY& e = archive.Entries()[i];
    if (e.name.rfind("fot\\", 0) != 0) continue;
    ++pictures;
    SCOPED_TRACE(trv::Cp1250ToUtf8(e.name));
    EXPECT_EQ(used.count(e.name), 1u) << "no item shows this picture";
    EXPECT_EQ(e.type, 2);
    QImage image;
    ASSERT_EQ(archive.LoadJpg(static_cast<int>(i), image), 1);
    ASSERT_EQ(image.size(), QSize(512, 512));
    int inked = 0;
    for (int y = 128; y < 384; y += 8)
      for (int x = 128; x < 384; x += 8) inked += qGray(image.pixel(x, y)) < 235 ? 1 : 0;
    EXPECT_GT(inked, 40) << "the middle of the picture is blank";
    for (QPoint corner : {QPoint(4, 4), QPoint(507, 4), QPoint(4, 507), QPoint(507, 507)})
      EXPECT_GT(qGray(image.pixel(corner)), 245);
  }
  EXPECT_EQ(pictures, static_cast<int>(used.size()));
}

TEST_F(SampleArchive, SoundsArePolishPromptsAndPingsThatPlay) {
  RESDATFILE& archive = scenario_->Archive();
  const char* const names[] = {"Proszę wybrać właściwą nazwę.wav",
                               "minął czas.wav",
                               "prawidłowe wykonanie.wav",
                               "proszę poprawić.wav",
                               "_ping_dobrze.wav",
                               "_ping_zle.wav"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const int i = archive.Find(trv::Utf8ToCp1250(name));
    ASSERT_GE(i, 0);
    const std::string wav = archive.ReadEntry(i);
    ASSERT_GT(wav.size(), 44u);
    std::int16_t channels = 0, bits = 0;
    std::int32_t rate = 0, dataSize = 0;
    std::memcpy(&channels, wav.data() + 22, 2);
    std::memcpy(&rate, wav.data() + 24, 4);
    std::memcpy(&bits, wav.data() + 34, 2);
    std::memcpy(&dataSize, wav.data() + 40, 4);
    EXPECT_EQ(wav.substr(0, 4) + wav.substr(8, 8), "RIFFWAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(bits, 16);
    const double seconds = dataSize / (2.0 * rate);
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 4.0);
    EXPECT_NE(archive.PlayEntry(i, trv::sound::kAsync), 0);
  }
  trv::sound::Stop();
}

// Share of a clock tile painted in the sector's red.
double RedShare(const QImage& tile) {
  int red = 0;
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x) {
      const QRgb c = tile.pixel(x, y);
      red += qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 110 ? 1 : 0;
    }
  return double(red) / (tile.width() * tile.height());
}

TEST(ClockFrames, NamesFollowTheClockRule) {
  std::set<std::string> names;
  for (int step = 0; step <= 60; ++step)
    for (int tile = 0; tile < 8; ++tile) names.insert(trv::ClockFileName(tile, trv::ClockFrame(step, tile)));
  EXPECT_EQ(names.size(), 80u);
  struct Change {
    int from, to;
    std::vector<std::string> changed;
  };
  const Change changes[] = {
      {60, 59, {"clock_0_00.bmp", "clock_4_10.bmp", "clock_5_3B.bmp", "clock_6_1F.bmp", "clock_7_38.bmp"}},
      {50, 49, {"clock_5_31.bmp"}},  // tile 7 shows frame 49 at both steps
      {1, 0, {"clock_4_00.bmp"}},
      {46, 45, {"clock_5_00.bmp", "clock_7_2D.bmp"}},
  };
  for (const Change& c : changes) {
    std::vector<std::string> changed;
    for (int tile = 0; tile < 8; ++tile)
      if (trv::ClockFrame(c.from, tile) != trv::ClockFrame(c.to, tile))
        changed.push_back(trv::ClockFileName(tile, trv::ClockFrame(c.to, tile)));
    EXPECT_EQ(changed, c.changed) << c.from << " -> " << c.to;
  }
}

// The clock at step s, put together from the tiles the rule names, shows s sixtieths of the
// sector: each inner quarter holds its share of the red, the bands none.
TEST_F(SampleArchive, ClockFaceEmptiesClockwiseFromTwelve) {
  RESDATFILE& archive = scenario_->Archive();
  // Inner tiles 4..7 cover the quarters from twelve o'clock clockwise in this order: 5, 7, 6, 4.
  const int quarterOf[8] = {-1, -1, -1, -1, 3, 0, 2, 1};
  for (int step = 0; step <= 60; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (int tile = 0; tile < 8; ++tile) {
      const std::string name = "std\\" + trv::ClockFileName(tile, trv::ClockFrame(step, tile));
      const int i = archive.Find(name);
      ASSERT_GE(i, 0) << name;
      QImage bmp;
      ASSERT_TRUE(archive.LoadBitmap(i, bmp)) << name;
      const trv::ClockTile& r = trv::kClockTiles[tile];
      EXPECT_EQ(bmp.width(), int(192 * r.x1) - int(192 * r.x0)) << name;
      EXPECT_EQ(bmp.height(), int(192 * r.y1) - int(192 * r.y0)) << name;
      const double share = RedShare(bmp);
      if (quarterOf[tile] < 0) {
        EXPECT_EQ(share, 0.0) << name;
        continue;
      }
      // The time left runs anticlockwise from twelve: the quarter that starts q quarters
      // clockwise from twelve holds the part of the last 6 * step degrees that falls in it.
      const double from = 360.0 - 6 * step, q0 = 90.0 * quarterOf[tile];
      const double degrees = std::clamp(q0 + 90.0 - std::max(from, q0), 0.0, 90.0);
      // 62 pixels: the sector's radius on the 192-pixel face.
      const double expected = degrees / 360 * std::numbers::pi * 62 * 62 / (bmp.width() * bmp.height());
      EXPECT_NEAR(share, expected, 0.03) << name;
    }
  }
}

}  // namespace
