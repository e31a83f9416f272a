/*
 * Checks how a scenario draws its tasks group by group, what it does when a group is used up, and
 * how it reads its settings from the panel. Load writes an archive into a temporary host folder,
 * builds a scenario over it and attaches a panel of plain values. LevelsMode or SetsMode then
 * fills in that panel, has the scenario read it and starts a session. DrawAndAnswer draws a task
 * and records its answer; the draw that finds the group used up judges those records and goes up,
 * stays, goes down or ends. Groups count from 0 in the settings, but from 1 in item names, log
 * texts and the panel's level position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "ScenarioTestSupport.h"
#include "platform/Cp1250.h"
#include "scenario/Cthisscenario.h"
#include "scenario/ModuleRandom.h"

namespace {

using scenario_test::FakeSettings;
using scenario_test::HostFolder;
using scenario_test::MaterialText;
using Check = trv::CSettingsLink::Check;
using Combo = trv::CSettingsLink::Combo;

// A loaded scenario over levels and sets of the given sizes, its random source seeded.
class Draw : public testing::Test {
 protected:
  void Load(const std::vector<int>& levels, const std::vector<int>& sets) {
    // The archive has to be in the host folder before the scenario that reads it is made.
    host.WriteArchive(MaterialText("POZIOM", levels, "L"), MaterialText("ZESTAWY", sets, "S"));
    scenario = std::make_unique<CThisScenario>();
    ASSERT_TRUE(scenario->LoadMaterial());
    // Seeded after loading, so that a second Load in the same test starts its draws from the same
    // random state; the comparison of four words with two depends on this.
    trv::SeedRandom(2024);
    scenario->settingsPanel = &panel;
  }
  // Levels mode from level v (from 0), as the panel gives it.
  void LevelsMode(int v) {
    panel.checks[Check::Poziom] = true;
    panel.checks[Check::Zestawy] = false;
    // The panel counts levels from 1, so v = 6 is position 7. A v past the last level runs on into
    // the sets.
    panel.levelPosition = v + 1;
    scenario->PropertiesFromForm();
    scenario->StartSession();
  }
  void SetsMode(int category) {
    panel.checks[Check::Poziom] = false;
    panel.checks[Check::Zestawy] = true;
    // The category counts from 0 and -1 means none is chosen. The level position is left as it
    // was.
    panel.comboIndex[Combo::Kategoria] = category;
    scenario->PropertiesFromForm();
    scenario->StartSession();
  }
  // Draws a task and records it as answered (right or wrong) at the settings' current level.
  std::string DrawAndAnswer(bool right) {
    // A refused draw gives an empty name and records nothing, so the results hold drawn tasks
    // only.
    if (!scenario->DrawTask()) return "";
    CWyniki w;
    w.correct = right;
    w.reactionTime = 3 * trv::kOneSecond;
    // Read after the draw, because the draw itself may have changed the level: the answer must
    // count for the level its task came from. Records count levels from 1.
    w.level = scenario->Settings().m_iPoziom + 1;
    scenario->AddTaskRecord(w);
    return scenario->Task().Name();
  }
  // Sorted, because the draw order is random: a test sorts the names it drew and compares the two
  // lists. List 0 is the levels, list 1 the sets.
  std::vector<std::string> Names(int list, int group) const {
    std::vector<std::string> names;
    for (const CCwZirwantelos& item : scenario->Material(list)[group].m_vItems) names.push_back(item.m_sName);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are destroyed in reverse order, so the scenario goes before the panel it points to and
  // before the host folder holding its archive.
  HostFolder host;
  FakeSettings panel;
  std::unique_ptr<CThisScenario> scenario;
};

TEST_F(Draw, MapLevelRunsOverTheLevelsAndThenTheSets) {
  Load({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  // Five levels and nine sets give the valid range 0 to 13: 4 is the last level, 5 the first set
  // (5 - 5 = 0) and 13 the last set (13 - 5 = 8). Outside it the group is 0 as well, so only the
  // untouched m_iMaterial tells 14 from level 0.
  const struct {
    int v, group, material;
  } cases[] = {{0, 0, 0},  {4, 4, 0},   {5, 0, 1},   {6, 1, 1},
               {13, 8, 1}, {14, 0, -1}, {-1, 0, -1}, {100, 0, -1}};
  for (const auto& c : cases) {
    scenario->Settings().m_iMaterial = 7;  // "unchanged" shows as 7
    EXPECT_EQ(scenario->MapLevel(c.v), c.group) << c.v;
    EXPECT_EQ(scenario->Settings().m_iMaterial, c.material < 0 ? 7 : c.material) << c.v;
  }
}

TEST_F(Draw, LevelSixDrawsFromTheSecondSet) {
  Load({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  LevelsMode(6);  // UDPoziom at 7
  EXPECT_EQ(scenario->Settings().m_iPoziom, 6);
  EXPECT_EQ(scenario->Settings().m_iMaterial, 1);
  ASSERT_TRUE(scenario->DrawTask());
  // Five levels come first, so 6 - 5 = 1 is the second set. It has one item, which makes the drawn
  // name certain whatever the seed.
  EXPECT_EQ(scenario->Task().Name(), "Sg2i1");
  EXPECT_EQ(panel.levelPosition, 7);
}

TEST_F(Draw, EveryItemOnceBeforeTheRuleRuns) {
  Load({3, 2}, {1});
  LevelsMode(0);
  std::vector<std::string> first;
  for (int i = 0; i < 3; ++i) {
    first.push_back(DrawAndAnswer(true));
    EXPECT_TRUE(scenario->Marked(scenario->DrawnPosition()));
    // The last answer of a group does not close it; the results stay empty until the next draw is
    // asked for.
    EXPECT_TRUE(scenario->levelResults.empty());
    EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkNone);
  }
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, Names(0, 0));

  // The fourth draw closes the level at 100 % and goes up.
  const std::string next = DrawAndAnswer(true);
  EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkUp);
  EXPECT_EQ(scenario->levelResults.size(), 1u);
  EXPECT_EQ(scenario->Settings().m_iPoziom, 1);
  // Level 2 has two items in random order, so only the group part of the name is certain.
  EXPECT_EQ(next.substr(0, 3), "Lg2");
  EXPECT_EQ(panel.levelPosition, 2);
  EXPECT_EQ(panel.comboIndex[Combo::Szybkosc], 1);  // the tempo written back too

  // Level 2 of 2 used up at 100 %: up is impossible, the training ends.
  EXPECT_NE(DrawAndAnswer(true), "");
  // Both items of level 2 are used: one by the draw that moved up, one by the draw just before
  // this. The mark still says up, while the level stays at the last one.
  EXPECT_FALSE(scenario->DrawTask());
  EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkUp);
  EXPECT_EQ(scenario->Settings().m_iPoziom, 1);
}

TEST_F(Draw, AKeptLevelShowsItsItemsAgainAndADropEndsAtTheBottom) {
  Load({4, 4}, {1});
  LevelsMode(1);
  for (bool right : {true, true, true, false}) DrawAndAnswer(right);  // 75 %: stays
  std::vector<std::string> again;
  // The first of these draws closes the round at 3 of 4 right, then all four items come round
  // again. The mark set by that closing stays through the other three.
  for (int i = 0; i < 4; ++i) again.push_back(DrawAndAnswer(false));
  EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkStay);
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, Names(0, 1));

  EXPECT_EQ(DrawAndAnswer(false).substr(0, 3), "Lg1");  // 0 %: down
  EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkDown);
  // The draw that moved down already showed one of the four items of level 1, so three more use it
  // up.
  for (int i = 0; i < 3; ++i) DrawAndAnswer(false);
  EXPECT_FALSE(scenario->DrawTask());  // down from level 1
  EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkDown);
  // Three rounds were closed: 75 % stayed, 0 % went down, and 0 % on level 1 ended the training.
  // The closing that ends it is recorded too.
  EXPECT_EQ(scenario->levelResults.size(), 3u);
}

TEST_F(Draw, SetsModeGoesOnWithTheNextCategoryAndEndsAfterTheLast) {
  // Two, one and two items give five draws; the third and the fourth each find a set used up and
  // move on.
  Load({1}, {2, 1, 2});
  SetsMode(0);
  EXPECT_EQ(scenario->Settings().m_iMaterial, 1);
  EXPECT_FALSE(scenario->Settings().m_bPoziomy);
  EXPECT_EQ(DrawAndAnswer(true).substr(0, 3), "Sg1");
  EXPECT_EQ(panel.comboIndex[Combo::Kategoria], 0);
  EXPECT_EQ(DrawAndAnswer(true).substr(0, 3), "Sg1");
  EXPECT_EQ(DrawAndAnswer(true), "Sg2i1");
  EXPECT_EQ(panel.comboIndex[Combo::Kategoria], 1);
  EXPECT_EQ(panel.levelPosition, 1);  // UDPoziom untouched in sets mode
  EXPECT_EQ(DrawAndAnswer(true).substr(0, 3), "Sg3");
  EXPECT_EQ(panel.comboIndex[Combo::Kategoria], 2);
  EXPECT_EQ(DrawAndAnswer(true).substr(0, 3), "Sg3");
  EXPECT_FALSE(scenario->DrawTask());
  // In sets mode m_iPoziom holds the category index. It stays on the last one, 2, when the
  // training ends.
  EXPECT_EQ(scenario->Settings().m_iPoziom, 2);
}

TEST_F(Draw, WriteBackStaysInsideTheCategoryItems) {
  Load({1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});  // more sets than the nine categories
  SetsMode(8);
  DrawAndAnswer(true);
  EXPECT_EQ(panel.comboIndex[Combo::Kategoria], 8);
  // The tenth set has index 9, outside a list of nine categories with indexes 0 to 8. The draw
  // goes on there, but the combo box keeps 8.
  EXPECT_EQ(DrawAndAnswer(true), "Sg10i1");
  EXPECT_EQ(scenario->Settings().m_iPoziom, 9);
  EXPECT_EQ(panel.comboIndex[Combo::Kategoria], 8);
  // With an empty list no index is valid: the next draw moves to the eleventh set and still leaves
  // the combo box alone.
  panel.comboCount[Combo::Kategoria] = 0;
  DrawAndAnswer(true);
  EXPECT_EQ(panel.comboIndex[Combo::Kategoria], 8);
}

TEST_F(Draw, WithoutAGroupToDrawFromTheTrainingEndsWithALogEntry) {
  const struct {
    const char* what;
    bool levels;
    int start;
    std::string entry;
  } cases[] = {
      {"category beyond the sets", false, 8,
       "Brak materiału do losowania: brak grupy 9 listy zestawów. Koniec treningu."_cp},
      {"no category chosen", false, -1,
       "Brak materiału do losowania: brak grupy 0 listy zestawów. Koniec treningu."_cp},
      {"level beyond the material", true, 11,
       "Brak materiału do losowania: brak poziomu 12. Koniec treningu."_cp},
      {"empty set", false, 1,
       "Brak materiału do losowania: grupa 2 listy zestawów jest pusta. Koniec treningu."_cp},
      {"empty level", true, 2,
       "Brak materiału do losowania: grupa 3 listy poziomów jest pusta. Koniec treningu."_cp},
  };
  // Three levels and three sets give the valid range 0 to 5, so level index 11 lies past both
  // lists. MapLevel answers 0 for it, yet the draw must refuse rather than take the first level.
  Load({2, 2, 0}, {1, 0, 1});
  for (const auto& c : cases) {
    if (c.levels)
      LevelsMode(c.start);
    else
      SetsMode(c.start);
    EXPECT_FALSE(scenario->DrawTask()) << c.what;
    // Reading the panel logs an entry of its own before the draw, so the refusal is the last one.
    EXPECT_EQ(host.LogEntries().back(), c.entry) << c.what;
  }
}

TEST_F(Draw, MovingIntoAnEmptyLevelEndsTheTraining) {
  Load({1, 0}, {1});
  LevelsMode(0);
  DrawAndAnswer(true);
  EXPECT_FALSE(scenario->DrawTask());
  // The move up happens before the empty group is found, so the level is already 1 when the draw
  // fails. At the end of the material it would have stayed.
  EXPECT_EQ(scenario->Settings().m_iPoziom, 1);
  EXPECT_EQ(host.LogEntries().back(),
            "Brak materiału do losowania: grupa 2 listy poziomów jest pusta. Koniec treningu."_cp);
}

TEST_F(Draw, LargeGroupsDrawInsideTheTableAndNeverRunTheRule) {
  for (int size : {150, 151, 400}) {
    Load({size}, {1});
    LevelsMode(0);
    std::set<int> seen;
    // 450 draws are three full rounds of 150. If such a group could be used up, a result would
    // appear at draw 151 at the latest.
    for (int i = 0; i < 450; ++i) {
      ASSERT_TRUE(scenario->DrawTask()) << size;
      ASSERT_LT(scenario->DrawnPosition(), CThisScenario::kMarks);
      if (i < 150) seen.insert(scenario->DrawnPosition());
    }
    EXPECT_EQ(seen.size(), 150u) << size;  // each of the first 150 positions once per round
    EXPECT_TRUE(scenario->levelResults.empty());
    EXPECT_EQ(scenario->levelMark, CBaseScenario::kMarkNone);
  }
}

TEST_F(Draw, ALastItemOfA149ItemGroupIsReached) {
  Load({149, 1}, {1});
  LevelsMode(0);
  std::set<std::string> names;
  for (int i = 0; i < 149; ++i) names.insert(DrawAndAnswer(true));
  EXPECT_EQ(names.size(), 149u);
  // 149 is the largest size that still closes: the 150th draw finds every item used and goes up,
  // whereas a group of 150 never does.
  EXPECT_EQ(DrawAndAnswer(true), "Lg2i1");
}

TEST_F(Draw, StartSessionStartsTheGroupAfresh) {
  Load({3}, {1});
  LevelsMode(0);
  DrawAndAnswer(true);
  DrawAndAnswer(true);
  // The window knows the scenario by its base: the draw state must be reset through it too.
  scenario->Task().SetSelected(3);
  CBaseScenario& base = *scenario;
  base.StartSession();
  EXPECT_EQ(scenario->Task().Selected(), 0);  // the current task reset with it
  EXPECT_EQ(scenario->DrawnPosition(), 0);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(scenario->Marked(k));
  // Positions just outside the table, at either end, count as unmarked.
  EXPECT_FALSE(scenario->Marked(-1));
  EXPECT_FALSE(scenario->Marked(CThisScenario::kMarks));
  // Two of the three items were marked before the restart. Had the marks survived, the second of
  // these draws would find the group used up and leave a result.
  for (int i = 0; i < 3; ++i) DrawAndAnswer(true);
  EXPECT_TRUE(scenario->levelResults.empty());  // three more draws before the rule runs
}

TEST_F(Draw, WordsComeShuffledAndTheNameStillNamesTheRightOne) {
  // Written directly, because MaterialText gives its items fixed words. No panel is attached
  // either, so the settings are set by hand below.
  host.WriteArchive("POZIOM\n1 # kot pies koń mysz\n"_cp, "ZESTAWY\n1 # a b c d\n");
  scenario = std::make_unique<CThisScenario>();
  ASSERT_TRUE(scenario->LoadMaterial());
  trv::SeedRandom(99);
  scenario->Settings().m_bPoziomy = true;
  scenario->Settings().m_iProgNizszy = 0;  // every closed level stays
  std::set<std::vector<std::string>> orders;
  // The level has a single item, so each draw after the first closes it and must stay on it to
  // show the same words again.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(scenario->DrawTask());
    const CThisCwiczenie& task = scenario->Task();
    EXPECT_EQ(task.Name(), "kot");
    std::vector<std::string> words = {task.Word(0), task.Word(1), task.Word(2), task.Word(3)};
    EXPECT_NE(std::find(words.begin(), words.end(), "kot"), words.end());
    EXPECT_EQ(task.item.m_vsWord, scenario->Material(0)[0].Item(0).m_vsWord);  // the group keeps the order
    orders.insert(words);
  }
  // Four words have 24 orders. The bound is loose, and the fixed seed makes the count the same on
  // each run.
  EXPECT_GT(orders.size(), 5u);
}

// The members of the settings record that PropertiesFromForm reads from the panel.
struct SettingsRead {
  // Counts from 0, and holds the category index in sets mode.
  int poziom;
  bool poziomy;
  int material, czasTreningu, czasReakcji, poprawki, tempo;
  bool klawiatura, mysz, ekran;
  int kategoria;

  // Values are matched to members by position, so this order must follow the declarations above;
  // two swapped int members would still compile.
  static SettingsRead Of(const CThisProperties& p) {
    return {p.m_iPoziom,      p.m_bPoziomy,        p.m_iMaterial, p.m_iCzasTreningu,
            p.m_iCzasReakcji, p.m_iLiczbaPoprawek, p.m_iTempo,    p.m_bKlawiatura,
            p.m_bMysz,        p.m_bEkran,          p.m_iKategoria};
  }
  bool operator==(const SettingsRead&) const = default;
  // GoogleTest finds this by argument-dependent lookup and prints named values when a comparison
  // fails.
  friend void PrintTo(const SettingsRead& r, std::ostream* os) {
    *os << "{Poziom " << r.poziom << ", Poziomy " << r.poziomy << ", Material " << r.material
        << ", CzasTreningu " << r.czasTreningu << ", CzasReakcji " << r.czasReakcji << ", Poprawki "
        << r.poprawki << ", Tempo " << r.tempo << ", Klawiatura " << r.klawiatura << ", Mysz " << r.mysz
        << ", Ekran " << r.ekran << ", Kategoria " << r.kategoria << "}";
  }
};

TEST_F(Draw, PropertiesFromTheSettingsPanel) {
  // Five levels and two sets: position 7 is index 6, the second set, and position 8 is the first
  // one past the material.
  Load({3, 3, 3, 3, 3}, {2, 2});
  using E = trv::CSettingsLink::Edit;
  // What the panel's check boxes and combo boxes gave, then what the settings record holds.
  struct Case {
    const char* what;
    std::vector<std::pair<Check, bool>> checks;  // changed from FakeSettings' start values
    // Counts from 1 and only the low 16 bits are read: 65536 + 2 gives 2, which is level index 1.
    int levelPosition;
    int kategoria;
    SettingsRead read;
    // UTF-8 here. Poziom and Kategoria count from 1 in the entry, one more than in the record.
    const char* log;  // the "Właściwości: " entry, or "" where the case does not concern it
  };
  const Case cases[] = {
      {"start values",
       {},
       1,
       0,
       {0, true, 0, 30, 3, 2, 2, true, false, false, 0},
       "Właściwości: Poziom=1;CzasTreningu=30;Analiza=0;MaterialCw=0;Kategoria=1;"},
      {"limits switched off",
       {{Check::CzasReakcji, false}, {Check::CzasTreningu, false}, {Check::LiczbaPoprawek, false}},
       3,
       0,
       {2, true, 0, 1380, 1380, 0, 2, true, false, false, 0},
       "Właściwości: Poziom=3;CzasTreningu=1380;Analiza=0;MaterialCw=0;Kategoria=1;"},
      {"bar buttons bring keyboard and mouse",
       {{Check::Klawiatura, false}, {Check::Panel, true}},
       1,
       0,
       {0, true, 0, 30, 3, 2, 2, true, true, false, 0},
       ""},
      {"touch screen alone",
       {{Check::Klawiatura, false}, {Check::Ekran, true}},
       1,
       0,
       {0, true, 0, 30, 3, 2, 2, false, true, true, 0},
       ""},
      {"sets mode",
       {{Check::Poziom, false}, {Check::Zestawy, true}},
       1,
       4,
       {4, false, 1, 30, 3, 2, 2, true, false, false, 4},
       "Właściwości: Poziom=5;CzasTreningu=30;Analiza=0;MaterialCw=1;Kategoria=5;"},
      {"levels running on into the sets", {}, 7, 0, {6, true, 1, 30, 3, 2, 2, true, false, false, 0}, ""},
      {"level beyond the material", {}, 8, 0, {7, true, 0, 30, 3, 2, 2, true, false, false, 0}, ""},
      {"16-bit position", {}, 65536 + 2, 0, {1, true, 0, 30, 3, 2, 2, true, false, false, 0}, ""},
  };
  for (const Case& c : cases) {
    // The panel is new for each case but the scenario is shared. The case "level beyond the
    // material" follows one that left m_iMaterial at 1, so its 0 shows that reading sets the
    // member anew even where MapLevel leaves it alone.
    FakeSettings fresh;
    for (const auto& [box, checked] : c.checks) fresh.checks[box] = checked;
    fresh.levelPosition = c.levelPosition;
    fresh.comboIndex[Combo::Kategoria] = c.kategoria;
    // The scenario only points to the panel, which ends with this pass, so it must be given the
    // new one before it reads again.
    scenario->settingsPanel = &fresh;
    scenario->PropertiesFromForm();
    EXPECT_EQ(SettingsRead::Of(scenario->Settings()), c.read) << c.what;
    EXPECT_TRUE(fresh.messages.empty()) << c.what;
    if (*c.log) {
      EXPECT_EQ(host.LogEntries().back(), trv::Utf8ToCp1250(c.log)) << c.what;
    }
  }

  // A letter in the lower threshold keeps it and the upper one, says so, and reads the rest.
  FakeSettings bad;
  bad.edits[E::PoziomNizszy] = "6x";
  bad.edits[E::PoziomWyzszy] = "90";
  bad.edits[E::LiczbaPoprawek] = "4";
  bad.comboIndex[Combo::Szybkosc] = 2;
  // Different from both texts in the panel, so a kept threshold can be told from one that was
  // read.
  scenario->Settings().m_iProgNizszy = 55;
  scenario->Settings().m_iProgWyzszy = 85;
  scenario->settingsPanel = &bad;
  scenario->PropertiesFromForm();
  EXPECT_EQ(scenario->Settings().m_iProgNizszy, 55);
  EXPECT_EQ(scenario->Settings().m_iProgWyzszy, 85);
  EXPECT_EQ(scenario->Settings().m_iLiczbaPoprawek, 4);
  // The tempo counts from 1 and the combo box from 0, so index 2 is tempo 3.
  EXPECT_EQ(scenario->Settings().m_iTempo, 3);
  EXPECT_EQ(bad.messages, std::vector<std::string>{
                              "Błąd wczytania parametrów.\nModuł trv_Zirwantelos::PropertiesFromForm()."_cp});

  // Without a settings panel nothing is read and nothing is written back.
  scenario->settingsPanel = nullptr;
  // A successful read adds a log entry, so an unchanged count shows that nothing was read.
  const std::size_t entries = host.LogEntries().size();
  scenario->Settings().m_iPoziom = 2;
  scenario->PropertiesFromForm();
  EXPECT_EQ(scenario->Settings().m_iPoziom, 2);
  EXPECT_EQ(host.LogEntries().size(), entries);
  scenario->StartSession();
  // The draw works without a panel to write back to.
  EXPECT_TRUE(scenario->DrawTask());
}

}  // namespace

namespace {

// The words a task offers: the right one and the first wrong ones as the item lists them, in
// the shuffled order; four words take the same random draws as before.
class WordCount : public Draw, public testing::WithParamInterface<int> {};

TEST_P(WordCount, KeepsTheRightWordAndTheFirstWrongOnes) {
  const int words = GetParam();
  Load({3}, {1});
  // Must be set before LevelsMode, which has the scenario read the panel.
  panel.cues.words = words;
  LevelsMode(0);
  const std::vector<std::string> wrong = {"x", "y", "z"};
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(scenario->DrawTask());
    const CCwZirwantelos& item = scenario->Task().item;
    ASSERT_EQ(item.WordCount(), words);
    // A multiset ignores the shuffled order but still notices a word offered twice.
    std::multiset<std::string> offered(item.m_vsWord.begin(), item.m_vsWord.end());
    std::multiset<std::string> expected{item.m_sName};
    // Two words add only x, three add x and y, four add all. The list has three wrong words, so
    // the parameter may not go above 4.
    expected.insert(wrong.begin(), wrong.begin() + (words - 1));
    EXPECT_EQ(offered, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Words, WordCount, testing::Values(2, 3, 4));

TEST_F(Draw, FewerWordsDrawTheSameItemsAndKeepTheOrderOfTheFull) {
  // The random source runs the same whatever the number of words, so the same seed gives the
  // same items, and the fewer words stand in the order the four would have had.
  std::vector<std::vector<std::string>> full;
  // Four comes first: its pass fills the lists that the pass with two words is compared with.
  for (int words : {4, 2}) {
    Load({3}, {1});
    panel.cues.words = words;
    LevelsMode(0);
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(scenario->DrawTask());
      const std::vector<std::string>& shown = scenario->Task().item.m_vsWord;
      if (words == 4) {
        full.push_back(shown);
        continue;
      }
      // From y, Lg1i2, x, z this keeps Lg1i2, x. If the second pass drew another item, its name
      // would be absent from the full list and only x would remain, so the comparison checks the
      // item as well as the order.
      std::vector<std::string> filtered;
      for (const std::string& w : full[static_cast<std::size_t>(n)])
        if (w == scenario->Task().Name() || w == "x") filtered.push_back(w);
      EXPECT_EQ(shown, filtered);
    }
  }
}

}  // namespace
