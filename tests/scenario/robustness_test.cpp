/*
 * Loads a hundred pairs of random material texts, each into a fresh scenario, and plays a session
 * on whatever items came out of them. Loading must succeed, every item must respect its limits on
 * words and picture path, and each drawn position must stay in range. The seeds are fixed, so a
 * failing round can be repeated with the same standard library.
 */
#include <gtest/gtest.h>

#include <random>

#include "ScenarioTestSupport.h"
#include "scenario/Cthisscenario.h"
#include "scenario/ModuleRandom.h"

namespace {

using scenario_test::FakeSettings;
using scenario_test::HostFolder;

// Material texts made of the pieces the grammar cares about, in random order and amount.
std::string Garbage(std::mt19937& rng) {
  // The NUL piece is built from a count because the literal "\0" would convert to an empty string.
  // The run of 1200 letters tries an overlong word, and the numbered lines make sure that some
  // items parse.
  static const std::vector<std::string> pieces = {"POZIOM",
                                                  "ZESTAWY",
                                                  "\nPOZIOM\n",
                                                  "\nZESTAWY\n",
                                                  "#",
                                                  "/",
                                                  " ",
                                                  " ",
                                                  "\t",
                                                  "\r",
                                                  "\n",
                                                  "\r\n",
                                                  std::string(1, '\0'),
                                                  "kot",
                                                  " pani_domu,",
                                                  " ?!",
                                                  " \xF1\xB9",
                                                  " 12",
                                                  std::string(1200, 'x'),
                                                  " # a b c d e f",
                                                  "\n1 # a b c d",
                                                  "\n2 x y # kot",
                                                  "\n3 # / p",
                                                  "\n4 a # b / c d",
                                                  "\n5 # a # b c"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  // Both ends are included, so a text can be empty, and an empty text has to load as well.
  std::uniform_int_distribution<int> length(0, 400);
  std::string text;
  for (int n = length(rng); n > 0; --n) text += pieces[pick(rng)];
  return text;
}

TEST(Robustness, AnyMaterialLoadsAndDrawsWithoutHarm) {
  HostFolder host;
  // One generator supplies the texts, the panel positions and the answers, so one extra draw
  // anywhere changes everything after it.
  std::mt19937 rng(20240315);
  int items = 0, draws = 0;
  for (int round = 0; round < 100; ++round) {
    host.WriteArchive(Garbage(rng), Garbage(rng));
    CThisScenario scenario;
    ASSERT_TRUE(scenario.LoadMaterial());
    scenario.ReportMissingPictures();
    for (int list : {0, 1})
      for (const trv::CPoziomZirwantelos& group : scenario.Material(list))
        for (const CCwZirwantelos& item : group.m_vItems) {
          ++items;
          ASSERT_LE(item.m_vsWord.size(), 4u);
          ASSERT_FALSE(item.m_vsWord.empty());
          ASSERT_EQ(item.m_sPicture.substr(0, 4), "fot\\");
        }

    FakeSettings panel;
    // Gives a combo index from -1, which means no selection, to 14, and a level position from 0 to
    // 15. Neither is matched to the number of groups that were loaded.
    std::uniform_int_distribution<int> start(-1, 14);
    // Even rounds tick Poziom and odd rounds Zestawy, never both.
    panel.checks[trv::CSettingsLink::Check::Poziom] = round % 2 == 0;
    panel.checks[trv::CSettingsLink::Check::Zestawy] = round % 2 == 1;
    panel.levelPosition = start(rng) + 1;
    panel.comboIndex[trv::CSettingsLink::Combo::Kategoria] = start(rng);
    scenario.settingsPanel = &panel;
    scenario.PropertiesFromForm();
    scenario.StartSession();
    // The module draws from a generator of its own; seeding it by round number keeps its sequence
    // independent of how much rng has used.
    trv::SeedRandom(static_cast<std::uint32_t>(round));
    // DrawTask ends the session by returning false; the cap of 300 bounds a session that would go
    // on.
    for (int i = 0; i < 300 && scenario.DrawTask(); ++i) {
      ++draws;
      ASSERT_GE(scenario.DrawnPosition(), 0);
      ASSERT_LT(scenario.DrawnPosition(), CThisScenario::kMarks);
      CWyniki w;
      w.correct = rng() % 3 != 0;
      // m_iPoziom counts from 0, the level in a record from 1.
      w.level = scenario.Settings().m_iPoziom + 1;
      scenario.AddTaskRecord(w);
    }
    scenario.CloseLevel();
    scenario.FinishSession();
  }
  // The random files did hold items, and tasks were drawn from them.
  EXPECT_GT(items, 100);
  EXPECT_GT(draws, 30);
}

}  // namespace
