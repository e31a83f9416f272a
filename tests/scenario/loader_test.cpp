/*
 * Checks the way from the archive's two text files to the groups in memory, mostly by reading back
 * the log entries written on the way. LoadMaterial reads the levels first and then the sets, and
 * stops at the first file it cannot find. The report of missing pictures comes after a successful
 * load, since it compares the loaded items with the archive's entries. A new HostFolder gives each
 * case an empty log.
 */
#include <gtest/gtest.h>

#include "ScenarioTestSupport.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "scenario/Cthisscenario.h"

namespace {

using scenario_test::HostFolder;
using scenario_test::MaterialText;
using Entries = std::vector<std::string>;

const std::string& kStart = "Rozpoczęcie ładowania zasobów."_cp;
const std::string& kDone = "Ładowanie zasobów zakończone pomyślnie."_cp;
const std::string& kError = "Wystąpił błąd przy ładowaniu zasobów."_cp;

TEST(LoadMaterial, ReadsBothFilesWithFourLogEntries) {
  HostFolder host;
  host.WriteArchive(MaterialText("POZIOM", {3, 2}, "L"), MaterialText("ZESTAWY", {1, 1, 4}, "S"));
  CThisScenario scenario;
  EXPECT_EQ(scenario.Archive().status, 0);
  EXPECT_TRUE(scenario.LoadMaterial());
  EXPECT_TRUE(scenario.MaterialLoaded());
  EXPECT_EQ(host.LogEntries(), (Entries{kStart, kDone, kStart, kDone}));
  ASSERT_EQ(scenario.Material(0).size(), 2u);
  ASSERT_EQ(scenario.Material(1).size(), 3u);
  EXPECT_EQ(scenario.Material(0)[0].Count(), 3);
  // Indexes count from 0 and the generated names from 1, so group 1, item 1 is "Lg2i2".
  EXPECT_EQ(scenario.Material(0)[1].Item(1).m_sName, "Lg2i2");
  EXPECT_EQ(scenario.Material(1)[2].Count(), 4);
  EXPECT_EQ(scenario.Material(1)[2].Item(3).m_sPicture, "fot\\Sg3i4.jpg");
}

TEST(LoadMaterial, MissingFilesFailWithOneErrorEntry) {
  {
    HostFolder host;
    host.WriteArchive(nullptr, "ZESTAWY\n1 # a b c d\n");
    CThisScenario scenario;
    EXPECT_FALSE(scenario.LoadMaterial());
    EXPECT_FALSE(scenario.MaterialLoaded());
    // A missing file leaves the error entry without a start entry before it.
    EXPECT_EQ(host.LogEntries(), (Entries{kError}));  // the sets file is not read
    EXPECT_TRUE(scenario.Material(1).empty());
    scenario.ReportMissingPictures();
    EXPECT_EQ(host.LogEntries().size(), 1u);  // no report after a failed load
  }
  {
    HostFolder host;
    host.WriteArchive("POZIOM\n1 # a b c d\n", nullptr);
    CThisScenario scenario;
    EXPECT_FALSE(scenario.LoadMaterial());
    // The levels were read with their own pair of entries before the sets file was missed.
    EXPECT_EQ(host.LogEntries(), (Entries{kStart, kDone, kError}));
  }
  {
    HostFolder host;  // no archive at all
    CThisScenario scenario;
    EXPECT_EQ(scenario.Archive().status, -1);
    EXPECT_FALSE(scenario.LoadMaterial());
    EXPECT_EQ(host.LogEntries(), (Entries{kError}));
  }
}

// An entry with no keyword line is a successful load with no groups, unlike an absent entry, which
// fails.
TEST(LoadMaterial, FilesWithoutGroupsLoadEmpty) {
  HostFolder host;
  host.WriteArchive("", "\r\n\r\n");
  CThisScenario scenario;
  EXPECT_TRUE(scenario.LoadMaterial());
  EXPECT_TRUE(scenario.Material(0).empty());
  EXPECT_TRUE(scenario.Material(1).empty());
}

TEST(LoadMaterial, EachFileHasItsKeywordAndSkippedLinesAreLogged) {
  HostFolder host;
  const std::string levels = "1 # przed kot pies mysz\r\nPOZIOM\r\n2 # kot pies\tkoń mysz\r\n3 a b c d"_cp;
  const std::string sets = "ZESTAWY\nPOZIOM\n1 # a b c d\n";
  host.WriteArchive(levels, sets);
  CThisScenario scenario;
  ASSERT_TRUE(scenario.LoadMaterial());
  // Remarks stand between the start and end entries of their file, and they do not make the load
  // fail. The lone "POZIOM" in the sets file is too short to be an item and is passed over without
  // a remark.
  EXPECT_EQ(host.LogEntries(),
            (Entries{kStart, "Plik poziomów, wiersz 1: pozycja przed pierwszym wierszem POZIOM pominięta."_cp,
                     "Plik poziomów, wiersz 4: brak słów po znaku #, pozycja pominięta."_cp, kDone, kStart,
                     kDone}));
  ASSERT_EQ(scenario.Material(0).size(), 1u);
  ASSERT_EQ(scenario.Material(0)[0].Count(), 1);
  EXPECT_EQ(scenario.Material(0)[0].Item(0).Word(2), "koń"_cp);
  ASSERT_EQ(scenario.Material(1).size(), 1u);  // "POZIOM" opens nothing in the sets file
  EXPECT_EQ(scenario.Material(1)[0].Count(), 1);
}

// Of the 30 remarks 20 are logged singly and the other 10 become one line. With the start entry at
// index 0, the remarks fill 1 to 20, the summary is 21 and the end entry 22; the sets file adds
// the last two.
TEST(LoadMaterial, ManyBadLinesAreSummarised) {
  HostFolder host;
  std::string levels = "POZIOM\n";
  for (int i = 0; i < 30; ++i) levels += "1 a b c d\n";
  host.WriteArchive(levels, "ZESTAWY\n");
  CThisScenario scenario;
  ASSERT_TRUE(scenario.LoadMaterial());
  const Entries entries = host.LogEntries();
  ASSERT_EQ(entries.size(), 1u + 20u + 1u + 1u + 2u);
  EXPECT_EQ(entries[21], "Plik poziomów: pominięto 10 dalszych uwag."_cp);
  EXPECT_EQ(entries[22], kDone);
}

// Building the scenario is enough to create the folder, even with no archive present.
TEST(LoadMaterial, StartsTheLogFolder) {
  HostFolder host;
  EXPECT_FALSE(trv::DirectoryExists(host.appData + "/Kestu/Teloruvan/Log/trv_Zirwantelos"));
  CThisScenario scenario;
  EXPECT_TRUE(trv::DirectoryExists(host.appData + "/Kestu/Teloruvan/Log/trv_Zirwantelos"));
}

TEST(MissingPictures, ReportListsItemsWithoutAPictureOnce) {
  HostFolder host;
  const std::string levels =
      "POZIOM\n1 # kot a b c\nPOZIOM\n1 # pies a b c\n2 duży czarny # kot a b c\n"
      "3 # koń a b c\n4 # mysz a b c\n"_cp;
  const std::string sets = "ZESTAWY\n1 # ryba a b c\n";
  host.WriteArchive(levels, sets,
                    {{"FOT\\Kot.JPG", "jpeg"},                 // any letter case
                     {"fot\\duży_czarny_kot.jpg"_cp, "jpeg"},  // the underscore spelling only
                     {"fot\\mysz.jpg", "jpeg"}});
  CThisScenario scenario;
  ASSERT_TRUE(scenario.LoadMaterial());
  scenario.ReportMissingPictures();
  const Entries entries = host.LogEntries();
  // Four entries come from loading the two files, so the report is the fifth, at index 4.
  ASSERT_EQ(entries.size(), 5u);
  // Groups and items are numbered from 1 within each list, and a set is also headed "Poziom".
  // Items 2 and 4 of level 2 have pictures, so the numbers 1 and 3 show that positions are kept
  // rather than counted anew.
  EXPECT_EQ(entries[4],
            "Lista brakujących zasobów:"_cp
            "\nPoziom: 2\t1:\tfot\\pies.jpg\t>> pies"
            "\nPoziom: 2\t3:\tfot\\koń.jpg\t>> koń"_cp
            "\nPoziom: 1\t1:\tfot\\ryba.jpg\t>> ryba");
  // Stored as one entry over several CR LF lines, only the first with a time stamp.
  EXPECT_NE(host.LogFile().find("\r\nPoziom: 2\t1:\tfot\\pies.jpg\t>> pies\r\n"), std::string::npos);
}

// A single word before "#" is not part of the picture name, so "kot.jpg" is enough. For
// "pani_domu" the name with a space is absent and the underscore spelling is found instead.
TEST(MissingPictures, NothingMissingGivesTheBareHeading) {
  HostFolder host;
  host.WriteArchive("POZIOM\n1 duży # kot a b c\n"_cp, "ZESTAWY\n1 # pani_domu a b c\n",
                    {{"fot\\kot.jpg", "j"}, {"fot\\pani_domu.jpg", "j"}});
  CThisScenario scenario;
  ASSERT_TRUE(scenario.LoadMaterial());
  scenario.ReportMissingPictures();
  EXPECT_EQ(host.LogEntries().back(), "Lista brakujących zasobów:"_cp);
}

}  // namespace
