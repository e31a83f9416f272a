// The scenario reading the real settings panel at the start of a session, and writing the level
// and the tempo back into it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SettingsTest.h"
#include "platform/Cp1250.h"
#include "scenario/Cthisscenario.h"
#include "scenario/ScenarioTestSupport.h"

namespace {

using Combo = trv::CSettingsLink::Combo;

// Levels 1 to 3 and sets 1 and 2 of two items each.
class PropertiesTest : public SettingsTest {
 protected:
  // The order matters: the base class provides the form, the archive must be written before
  // LoadMaterial reads it, and the scenario is connected to the panel last.
  void SetUp() override {
    SettingsTest::SetUp();
    host = std::make_unique<scenario_test::HostFolder>();
    host->WriteArchive(scenario_test::MaterialText("POZIOM", {2, 2, 2}, "L"),
                       scenario_test::MaterialText("ZESTAWY", {2, 2}, "S"));
    scenario = std::make_unique<CThisScenario>();
    ASSERT_TRUE(scenario->LoadMaterial());
    // A plain pointer into the form. Whoever replaces the form must set it again.
    scenario->settingsPanel = &form->SettingsLink();
  }
  // Takes things down in reverse: the scenario goes first, while the folder and the panel it uses
  // still exist.
  void TearDown() override {
    scenario.reset();
    host.reset();
    SettingsTest::TearDown();
  }
  // Gives an empty text when nothing has been logged, as back() must not be called on an empty
  // list.
  std::string LastLogEntry() const {
    const auto entries = host->LogEntries();
    return entries.empty() ? "" : entries.back();
  }

  std::unique_ptr<scenario_test::HostFolder> host;
  std::unique_ptr<CThisScenario> scenario;
};

// The record counts level and category from 0, while the panel and the log count from 1: level "1"
// is stored as 0 and logged as Poziom=1. The tempo is the combo index plus one, so "normalne" at
// index 1 gives 2, but the information combo is stored as its plain index.
TEST_F(PropertiesTest, TheDefaultPanelReadsAsItShows) {
  scenario->PropertiesFromForm();
  const CThisProperties& s = scenario->Settings();
  EXPECT_EQ(s.m_iPoziom, 0);
  EXPECT_EQ(s.m_iKategoria, 0);
  EXPECT_EQ(s.m_iCzasTreningu, 30);
  EXPECT_EQ(s.m_iCzasReakcji, 1380);  // its row is switched off
  EXPECT_EQ(s.m_iLiczbaPoprawek, 2);
  EXPECT_EQ(s.m_iProgNizszy, 60);
  EXPECT_EQ(s.m_iProgWyzszy, 80);
  EXPECT_TRUE(s.m_bInfWzrokowa);
  EXPECT_FALSE(s.m_bInfSluchowa);
  EXPECT_FALSE(s.m_bInfZmianyPoziomu);
  EXPECT_TRUE(s.m_bKlawiatura);
  EXPECT_TRUE(s.m_bMysz);
  EXPECT_FALSE(s.m_bPanel);
  EXPECT_FALSE(s.m_bEkran);
  EXPECT_EQ(s.m_iInfoPanel, 1);
  EXPECT_EQ(s.m_iTempo, 2);
  EXPECT_TRUE(s.m_bPoziomy);
  EXPECT_EQ(s.m_iMaterial, 0);
  EXPECT_TRUE(Application->RecordedMessages().empty());
  EXPECT_EQ(LastLogEntry(), "Właściwości: Poziom=1;CzasTreningu=30;Analiza=0;MaterialCw=0;Kategoria=1;"_cp);
}

// Each case changes a few controls, has the scenario read the panel and checks the fields
// concerned.
TEST_F(PropertiesTest, ChangedControlsReachTheRecord) {
  const struct {
    const char* what;
    std::function<void(SettingsTest&)> set;
    std::function<void(const CThisProperties&)> check;
    const char* log;  // "" when not checked
  } cases[] = {
      {"reaction time on",
       [](SettingsTest& t) {
         t.Get<TCheckBox>("CkCzasReakcji")->SetChecked(true);
         // One step up from the default 5 gives the 6 expected below.
         t.Get<TUpDown>("UDCzasReakcji")->ClickButton(btNext);
       },
       [](const CThisProperties& s) { EXPECT_EQ(s.m_iCzasReakcji, 6); }, ""},
      {"reaction time off whatever the edit shows",
       [](SettingsTest& t) { t.Get<TEdit>("ECzasReakcji")->SetText("7"); },
       [](const CThisProperties& s) { EXPECT_EQ(s.m_iCzasReakcji, 1380); }, ""},
      {"hidden rows switched off",
       [](SettingsTest& t) {
         t.Get<TCheckBox>("CkCzasTreningu")->SetChecked(false);
         t.Get<TCheckBox>("CkLiczbaPoprawek")->SetChecked(false);
       },
       [](const CThisProperties& s) {
         EXPECT_EQ(s.m_iCzasTreningu, 1380);
         EXPECT_EQ(s.m_iLiczbaPoprawek, 0);
       },
       "Właściwości: Poziom=1;CzasTreningu=1380;Analiza=0;MaterialCw=0;Kategoria=1;"},
      {"panel only: keyboard and mouse",
       [](SettingsTest& t) {
         // The panel is checked first because one device must stay chosen; only then can both the
         // keyboard and the mouse be cleared.
         t.Get<TCheckBox>("CkPanel")->SetChecked(true);
         t.Get<TCheckBox>("CkKlawiatura")->SetChecked(false);
         t.Get<TCheckBox>("CkMysz")->SetChecked(false);
       },
       [](const CThisProperties& s) {
         // Choosing the panel turns on keyboard and mouse in the record although both boxes are
         // clear. The touch screen in the next case brings in the mouse alone.
         EXPECT_TRUE(s.m_bPanel);
         EXPECT_TRUE(s.m_bKlawiatura);
         EXPECT_TRUE(s.m_bMysz);
       },
       ""},
      {"touch screen only: mouse, no keyboard",
       [](SettingsTest& t) {
         t.Get<TCheckBox>("CkEkran")->SetChecked(true);
         t.Get<TCheckBox>("CkKlawiatura")->SetChecked(false);
         t.Get<TCheckBox>("CkMysz")->SetChecked(false);
       },
       [](const CThisProperties& s) {
         EXPECT_TRUE(s.m_bEkran);
         EXPECT_FALSE(s.m_bKlawiatura);
         EXPECT_TRUE(s.m_bMysz);
       },
       ""},
      {"sets mode: the category is the level",
       [](SettingsTest& t) {
         t.Get<TCheckBox>("CkZestawy")->SetChecked(true);
         t.Get<TComboBox>("CBKategoria")->SetItemIndex(3);
       },
       [](const CThisProperties& s) {
         EXPECT_FALSE(s.m_bPoziomy);
         // Index 3 of the category list is stored as both level and category, and the log shows
         // each as 4.
         EXPECT_EQ(s.m_iPoziom, 3);
         EXPECT_EQ(s.m_iKategoria, 3);
         EXPECT_EQ(s.m_iMaterial, 1);
       },
       "Właściwości: Poziom=4;CzasTreningu=30;Analiza=0;MaterialCw=1;Kategoria=4;"},
      {"levels mode from level 5 (the sets after the levels)",
       [](SettingsTest& t) { t.Get<TEdit>("EPoziom")->SetText("5"); },
       [](const CThisProperties& s) {
         // The material has three levels, so indexes 0 to 2 are levels and 3 and 4 are the two
         // sets. Level 5 is index 4, the second set, hence material 1. The log still says
         // MaterialCw=0, as that entry follows the chosen mode.
         EXPECT_TRUE(s.m_bPoziomy);
         EXPECT_EQ(s.m_iPoziom, 4);
         EXPECT_EQ(s.m_iMaterial, 1);
       },
       "Właściwości: Poziom=5;CzasTreningu=30;Analiza=0;MaterialCw=0;Kategoria=1;"},
      {"feedback, information and tempo",
       [](SettingsTest& t) {
         t.Get<TCheckBox>("CkInformacjaWzrokowa")->SetChecked(false);
         t.Get<TCheckBox>("CkInformacjaSluchowa")->SetChecked(true);
         t.Get<TCheckBox>("CkInformacjaZmianyPoziomu")->SetChecked(true);
         t.Get<TComboBox>("CBInfoPanel")->SetItemIndex(2);
         t.Get<TComboBox>("CBSzybkosc")->SetItemIndex(0);
       },
       [](const CThisProperties& s) {
         EXPECT_FALSE(s.m_bInfWzrokowa);
         EXPECT_TRUE(s.m_bInfSluchowa);
         EXPECT_TRUE(s.m_bInfZmianyPoziomu);
         EXPECT_EQ(s.m_iInfoPanel, 2);
         EXPECT_EQ(s.m_iTempo, 1);
       },
       ""},
      {"combo boxes without a selection read as their defaults",
       [](SettingsTest& t) {
         t.Get<TComboBox>("CBSzybkosc")->SetItemIndex(-1);
         t.Get<TComboBox>("CBInfoPanel")->SetItemIndex(-1);
       },
       [](const CThisProperties& s) {
         // Index -1 plus one would give tempo 0; the default 2 is expected instead.
         EXPECT_EQ(s.m_iTempo, 2);
         EXPECT_EQ(s.m_iInfoPanel, 1);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new panel brings back the defaults for each case, but the scenario and its record live on.
    // The second case thus also shows that the 6 left by the first is overwritten with 1380.
    form = std::make_unique<TZirwantelosPanelForm>(Application);
    // The old link went away with the old form, so the pointer must be renewed before the panel is
    // read.
    scenario->settingsPanel = &form->SettingsLink();
    c.set(*this);
    scenario->PropertiesFromForm();
    c.check(scenario->Settings());
    EXPECT_TRUE(Application->RecordedMessages().empty());
    if (*c.log) {
      EXPECT_EQ(LastLogEntry(), trv::Utf8ToCp1250(c.log));
    }
  }
}

TEST_F(PropertiesTest, ALetterInAThresholdKeepsBothThresholdsAndIsReported) {
  // Values that differ from the defaults 60 and 80, so that a kept threshold can be told from one
  // read from the panel.
  scenario->Settings().m_iProgNizszy = 41;
  scenario->Settings().m_iProgWyzszy = 77;
  // The second character is the letter o, so the text is no number. The higher edit still holds a
  // valid 80, yet neither threshold may change.
  Get<TEdit>("EPoziomNizszy")->SetText("6o");
  Get<TEdit>("ELiczbaPoprawek")->SetText("3");
  scenario->PropertiesFromForm();
  const CThisProperties& s = scenario->Settings();
  EXPECT_EQ(s.m_iLiczbaPoprawek, 3);
  EXPECT_EQ(s.m_iProgNizszy, 41);
  EXPECT_EQ(s.m_iProgWyzszy, 77);
  EXPECT_EQ(s.m_iTempo, 2);  // the steps after the numbers still ran
  // Exactly one message for the whole reading; the ASSERT also guards the element access below.
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(Application->RecordedMessages()[0].text,
            "Błąd wczytania parametrów.\nModuł trv_Zirwantelos::PropertiesFromForm()."_cp);
  EXPECT_EQ(Application->RecordedMessages()[0].type, mtCustom);
}

TEST_F(PropertiesTest, LevelCategoryAndTempoAreWrittenBackIntoThePanel) {
  trv::CSettingsLink& link = form->SettingsLink();
  // The link counts levels from 1 like the edit, but takes combo entries by index from 0: 2 is the
  // third tempo and 8 the last of nine categories.
  link.SetLevelPosition(7);
  EXPECT_EQ(Get<TEdit>("EPoziom")->Text(), "7");
  EXPECT_EQ(link.LevelPosition(), 7);
  link.SetComboIndex(Combo::Szybkosc, 2);
  EXPECT_EQ(Get<TComboBox>("CBSzybkosc")->Text(), "szybkie");
  link.SetComboIndex(Combo::Kategoria, 8);
  EXPECT_EQ(Get<TComboBox>("CBKategoria")->Text(), "Przedmioty różne"_cp);
  EXPECT_EQ(link.ComboCount(Combo::Kategoria), 9);

  // A drawn task writes the scenario's level back.
  scenario->PropertiesFromForm();
  scenario->StartSession();
  // Set after the session has started, so the "3" expected in the edit, which showed 7 until now,
  // comes from drawing the task. Level index 2 is shown as 3, and tempo 3 is combo index 2.
  scenario->Settings().m_iPoziom = 2;
  scenario->Settings().m_iTempo = 3;
  ASSERT_TRUE(scenario->DrawTask());
  EXPECT_EQ(Get<TEdit>("EPoziom")->Text(), "3");
  EXPECT_EQ(Get<TComboBox>("CBSzybkosc")->ItemIndex(), 2);
}

}  // namespace
