// The settings panel as built: its defaults, names, snapshot, couplings and the switching of
// the material.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "SettingsTest.h"
#include "platform/Cp1250.h"
#include "ui/Simulate.h"
#include "ui/UpDown.h"
#include "ui/VirtualKeys.h"

namespace {

// Compares the whole class name, so a control of a derived class with its own name does not match.
bool Is(const TControl* c, const char* className) { return std::strcmp(c->ClassName(), className) == 0; }

// Depth first through panels, in child order.
void Walk(TWinControl* container, const std::function<void(TControl*)>& visit) {
  // A container is visited before its children, which is what lets the numbering test expect
  // rising numbers. Only children whose class is exactly TPanel are entered; another control with
  // children would be visited itself, but its children would not.
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* child = container->Controls(i);
    visit(child);
    if (Is(child, "TPanel")) Walk(child->AsWinControl(), visit);
  }
}

using PanelTest = SettingsTest;

TEST_F(PanelTest, ValueControlsStartAtTheirDefaults) {
  // The texts are written in UTF-8 and converted for the comparison, since the controls hold
  // Cp1250. A row can be visible and yet disabled, as ECzasReakcji is: its check box starts
  // unchecked, so the value 5 is shown but cannot be edited.
  const struct {
    const char* name;
    bool visible, enabled;
    std::string value;  // text of an edit or combo box, "1"/"0" for a check box
    const char* hint;   // "" when none
  } cases[] = {
      {"CkPoziom", true, true, "1", "Początkowy poziom trudności."},
      {"EPoziom", true, true, "1", "Początkowy poziom trudności."},
      {"CkCzasTreningu", false, true, "1", "Ilość czasu przeznaczonego na trening."},
      {"ECzasTreningu", true, true, "30", "Ilość czasu przeznaczonego na trening."},
      {"CkCzasReakcji", true, true, "0",
       "Maksymalna ilość czasu przeznaczona\nna rozwiązanie pojedyńczego zadania."},
      {"ECzasReakcji", true, false, "5",
       "Maksymalna ilość czasu przeznaczona\nna rozwiązanie pojedyńczego zadania."},
      {"CkLiczbaPoprawek", false, true, "1",
       "Maksymalna liczba dopuszczalnych poprawek\ndla pojedyńczego zadania."},
      {"ELiczbaPoprawek", true, true, "2",
       "Maksymalna liczba dopuszczalnych poprawek\ndla pojedyńczego zadania."},
      {"CBInfoPanel", true, true, "poziom", "Informacja wyswietlana na pasku\nkontrolnym cwiczenia."},
      {"CBSzybkosc", true, true, "normalne", "Opóźnienia pomiędzy zdarzeniami podczas zadania."},
      {"CkZestawy", true, true, "0", ""},
      {"CBKategoria", true, false, "Ludzie", ""},
      {"EPoziomWyzszy", true, true, "80",
       "Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wyższy."},
      {"EPoziomNizszy", true, true, "60",
       "Procent poprawnych odpowiedzi, poniżej którego\nnastępuje klasyfikacja na poziom niższy."},
      {"EPoziomAktualny", true, true, "60-80", ""},
      {"CkInformacjaWzrokowa", true, true, "1", ""},
      {"CkInformacjaSluchowa", true, true, "0", ""},
      {"CkInformacjaZmianyPoziomu", true, true, "0", ""},
      {"CkKlawiatura", true, true, "1", ""},
      {"CkPanel", true, true, "0", ""},
      {"CkMysz", true, true, "1", ""},
      {"CkEkran", true, true, "0", ""},
  };
  for (const auto& c : cases) {
    // Get throws for an unknown name, which ends the whole test and not just this row.
    TControl* control = Get<TControl>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Visible(), c.visible) << c.name;
    EXPECT_EQ(control->Enabled(), c.enabled) << c.name;
    // The class name is checked before the cast, because only a check box has Checked; for the
    // edits and combo boxes Text gives the value.
    const std::string value = Is(control, "TCheckBox")
                                  ? (static_cast<TCheckBox*>(control)->Checked() ? "1" : "0")
                                  : control->Text();
    EXPECT_EQ(value, trv::Utf8ToCp1250(c.value)) << c.name;
    EXPECT_EQ(control->Hint(), trv::Utf8ToCp1250(c.hint)) << c.name;
  }
  EXPECT_EQ(form->BasicGroup->Hint(), "Ustawienia podstawowe.");
  EXPECT_EQ(form->PRegulacjaPoziomuTrudnosci->Hint(), "Progi poziomu trudności"_cp);
  EXPECT_EQ(Get<TLabel>("LSzybkosc")->Hint(), "Opóźnienia pomiędzy zdarzeniami podczas zadania."_cp);
  EXPECT_TRUE(Get<TEdit>("EPoziomAktualny")->ReadOnly());
  EXPECT_FALSE(Get<TEdit>("EPoziomWyzszy")->ReadOnly());
}

TEST_F(PanelTest, UpDownsHaveTheirRangesAndFollowTheirEdits) {
  // The ranges of the two thresholds lie 15 apart at both ends: the higher runs from 15 to 100 and
  // the lower from 0 to 85. So whichever of them reaches its limit, the other can still keep a
  // distance of 15.
  const struct {
    const char* upDown;
    const char* edit;
    int min, max, position;
    bool enabled;
  } cases[] = {
      {"UDPoziom", "EPoziom", 1, 12, 1, true},
      {"UDCzasTreningu", "ECzasTreningu", 5, 60, 30, true},
      {"UDCzasReakcji", "ECzasReakcji", 1, 10, 5, false},
      {"UDLiczbaPoprawek", "ELiczbaPoprawek", 1, 3, 2, true},
      {"UDPoziomWyzszy", "EPoziomWyzszy", 15, 100, 80, true},
      {"UDPoziomNizszy", "EPoziomNizszy", 0, 85, 60, true},
  };
  for (const auto& c : cases) {
    auto* upDown = Get<TUpDown>(c.upDown);
    ASSERT_NE(upDown, nullptr);
    EXPECT_EQ(upDown->Min(), c.min) << c.upDown;
    EXPECT_EQ(upDown->Max(), c.max) << c.upDown;
    EXPECT_EQ(upDown->Position(), c.position) << c.upDown;
    EXPECT_EQ(upDown->Increment(), 1) << c.upDown;
    EXPECT_EQ(upDown->Enabled(), c.enabled) << c.upDown;
    EXPECT_EQ(upDown->Associate(), Get<TEdit>(c.edit)) << c.upDown;
  }
  // The starting level goes up to 12 and no further; the time per task to 10.
  auto* level = Get<TUpDown>("UDPoziom");
  // Fifteen clicks from 1 would lead to 16, so the last ones have to stop at the maximum of 12
  // without wrapping round.
  for (int i = 0; i < 15; ++i) level->ClickButton(btNext);
  EXPECT_EQ(Get<TEdit>("EPoziom")->Text(), "12");
  auto* reaction = Get<TUpDown>("UDCzasReakcji");
  // This up-down is disabled at this point, its row's box being unchecked, but ClickButton moves
  // it all the same. Ten clicks down from 5 stop at 1; twelve up from there would give 13 and stop
  // at 10.
  for (int i = 0; i < 10; ++i) reaction->ClickButton(btPrev);
  EXPECT_EQ(Get<TEdit>("ECzasReakcji")->Text(), "1");
  for (int i = 0; i < 12; ++i) reaction->ClickButton(btNext);
  EXPECT_EQ(Get<TEdit>("ECzasReakcji")->Text(), "10");
}

TEST_F(PanelTest, CaptionsAndItems) {
  // Some rows have both a check box and a label with the same caption, and exactly one of the two
  // is visible: CkPoziom shows while LPoziom is hidden, and for CzasTreningu it is the other way
  // round.
  const struct {
    const char* name;
    const char* caption;
    bool visible;
  } labels[] = {
      {"CkPoziom", "Poziom trudności", true},
      {"LPoziom", "Poziom trudności", false},
      {"CkCzasTreningu", "Czas treningu [min]", false},
      {"LCzasTreningu", "Czas treningu [min]", true},
      {"CkCzasReakcji", "Czas reakcji [min]", true},
      {"LCzasReakcji", "Czas reakcji [min]", false},
      {"CkLiczbaPoprawek", "Liczba poprawień", false},
      {"LLiczbaPoprawek", "Liczba poprawień", true},
      {"LSzybkosc", "Tempo zadania", true},
      {"CkZestawy", "Zestawy", true},
      {"CkInformacjaWzrokowa", "wzrokowa", true},
      {"CkInformacjaSluchowa", "słuchowa", true},
      {"CkInformacjaZmianyPoziomu", "zmiana poziomu", true},
      {"CkKlawiatura", "klawiatura", true},
      {"CkPanel", "panel", true},
      {"CkMysz", "mysz", true},
      {"CkEkran", "ekran dotykowy", true},
  };
  for (const auto& l : labels) {
    TControl* control = Get<TControl>(l.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Caption(), trv::Utf8ToCp1250(l.caption)) << l.name;
    EXPECT_EQ(control->Visible(), l.visible) << l.name;
  }
  // The titles and the unnamed labels, in the order the panel holds them.
  std::vector<std::string> texts;
  // Position 11 is the first character after the prefix "Zirwantelos". A label passes when nothing
  // but digits follows, so LSzybkosc is left out by its "L".
  Walk(form->Panel_Zirwantelos, [&](TControl* c) {
    if (Is(c, "TLabel") && c->Name().find_first_not_of("0123456789", 11) == std::string::npos)
      texts.push_back(trv::Cp1250ToUtf8(c->Caption()));
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"Ustawienia podstawowe", "Informacja", "Materiał ćwiczeniowy",
                                             "Progi poziomu trudności", "wyższy", "niższy", "aktualny", "%",
                                             "%", "%", "Inf. zwrotna o wykonaniu", "Urządzenia peryferyjne",
                                             "Podpowiedzi i trudność", "słów"}));

  const struct {
    const char* name;
    std::vector<std::string> items;
  } combos[] = {
      {"CBInfoPanel", {"brak", "poziom", "wszystko"}},
      {"CBSzybkosc", {"wolne", "normalne", "szybkie"}},
      {"CBKategoria",
       {"Ludzie", "Owoce i warzywa", "Jedzenie", "Dom", "Klimat", "Rośliny i zwierzęta", "Ubrania",
        "Transport", "Przedmioty różne"}},
  };
  // The order of the items matters, since other code and tests choose them by index. The items are
  // converted to UTF-8 to match the literals.
  for (const auto& c : combos) {
    auto* box = Get<TComboBox>(c.name);
    ASSERT_NE(box, nullptr);
    std::vector<std::string> items;
    for (const std::string& item : box->Items().Items()) items.push_back(trv::Cp1250ToUtf8(item));
    EXPECT_EQ(items, c.items) << c.name;
    EXPECT_EQ(box->Style(), csDropDownList) << c.name;
  }
  EXPECT_EQ(form->Caption(), "Ombrelina - czytanie: Ustawienia");
  // The ampersand is part of the caption and marks the access key of the button.
  EXPECT_EQ(form->ApplyButton->Caption(), "&Zastosuj");
  EXPECT_EQ(form->CancelButton->Caption(), "&Anuluj");
}

TEST_F(PanelTest, EveryControlIsNamedWithThePrefixAndTheUnnamedAreNumberedInChildOrder) {
  std::vector<std::string> numbered;
  int controls = 0;
  // The count goes up before the name is checked. An ASSERT inside the lambda leaves only this
  // visit, so the walk goes on and a badly named control is still counted.
  Walk(form->Panel_Zirwantelos, [&](TControl* c) {
    ++controls;
    ASSERT_EQ(c->Name().rfind("Zirwantelos", 0), 0u) << "'" << c->Name() << "' " << c->ClassName();
    const std::string rest = c->Name().substr(11);
    ASSERT_FALSE(rest.empty());
    // Digits alone after the prefix mean that the control was given no name of its own. The
    // numbers are kept in the order of the walk.
    if (rest.find_first_not_of("0123456789") == std::string::npos) numbered.push_back(rest);
  });
  // 58 controls, 24 of them numbered, and the group of cues' ten, three of them numbered.
  EXPECT_EQ(controls, 68);
  // The numbers have to run from 0 to 26 in the order of the walk, without a gap or a repeat. An
  // unnamed control inserted in the middle therefore moves the numbers of those after it, and
  // changes the two totals here as well.
  ASSERT_EQ(numbered.size(), 27u);
  for (std::size_t i = 0; i < numbered.size(); ++i) EXPECT_EQ(numbered[i], std::to_string(i));
  // The first container and its filling shape took the first numbers.
  EXPECT_EQ(form->BasicGroup->Name(), "Zirwantelos0");
  EXPECT_EQ(form->BasicShapes[0]->Name(), "Zirwantelos1");
  EXPECT_EQ(form->PRegulacjaPoziomuTrudnosci->Name(), "ZirwantelosPRegulacjaPoziomuTrudnosci");
}

// The order is that of the bytes, so capitals come before small letters: CBSzybkosc stands before
// CkCzasReakcji. An edit and its up-down are separate entries with the same number, such as
// ECzasTreningu=30 and UDCzasTreningu=30. The cue group adds nothing here because it is at its
// defaults.
TEST_F(PanelTest, SnapshotHoldsEveryValueOnceInNameOrder) {
  EXPECT_EQ(
      form->SettingsLink().SnapshotText(),
      "ZirwantelosCBInfoPanel=poziom; ZirwantelosCBKategoria=Ludzie; ZirwantelosCBSzybkosc=normalne; "
      "ZirwantelosCkCzasReakcji=0; ZirwantelosCkCzasTreningu=1; ZirwantelosCkEkran=0; "
      "ZirwantelosCkInformacjaSluchowa=0; ZirwantelosCkInformacjaWzrokowa=1; "
      "ZirwantelosCkInformacjaZmianyPoziomu=0; ZirwantelosCkKlawiatura=1; ZirwantelosCkLiczbaPoprawek=1; "
      "ZirwantelosCkMysz=1; ZirwantelosCkPanel=0; ZirwantelosCkPoziom=1; ZirwantelosCkZestawy=0; "
      "ZirwantelosECzasReakcji=5; ZirwantelosECzasTreningu=30; ZirwantelosELiczbaPoprawek=2; "
      "ZirwantelosEPoziom=1; ZirwantelosEPoziomAktualny=60-80; ZirwantelosEPoziomNizszy=60; "
      "ZirwantelosEPoziomWyzszy=80; ZirwantelosUDCzasReakcji=5; ZirwantelosUDCzasTreningu=30; "
      "ZirwantelosUDLiczbaPoprawek=2; ZirwantelosUDPoziom=1; ZirwantelosUDPoziomNizszy=60; "
      "ZirwantelosUDPoziomWyzszy=80; ");
}

// One step from a pair of thresholds: the texts put into the two edits, the button used on one
// up-down, and the three texts expected afterwards. The fields are strings so that a row can also
// hold a text that is no number.
struct ThresholdStep {
  const char* upDown;
  TUDBtnType button;
  const char *lowerBefore, *higherBefore;
  const char *lower, *higher, *current;
};
// The thresholds stay at least 15 apart, and the one being moved pushes the other. Raising 65 to
// 66 below 80 would leave 14, so 80 becomes 81; lowering 75 to 74 above 60 takes 60 down to 59.
// With room to spare only one moves, as 40 to 39 shows. The range for the current level lies
// strictly between them: 66 and 81 give "67-80".
const ThresholdStep kThresholdSteps[] = {
    {"UDPoziomWyzszy", btNext, "60", "80", "60", "81", "61-80"},
    {"UDPoziomNizszy", btNext, "65", "80", "66", "81", "67-80"},
    {"UDPoziomWyzszy", btPrev, "60", "75", "59", "74", "60-73"},
    {"UDPoziomNizszy", btPrev, "40", "80", "39", "80", "40-79"},
    {"UDPoziomWyzszy", btNext, "0", "100", "0", "100", "60-80"},  // at the limit nothing moves
    // A non-number in a threshold edit counts as the value the up-down last held.
    {"UDPoziomWyzszy", btNext, "x", "80", "60", "81", "61-80"},
    {"UDPoziomNizszy", btNext, "60", "8o", "61", "80", "62-79"},
};

// Each step taken by a click on the up-down, or by the Up or Down key in its edit (a real key
// event while the edit has the focus): the couplings run the same way.
TEST_F(PanelTest, ThresholdStepsKeepTheGap) {
  for (bool byKey : {false, true}) {
    for (const ThresholdStep& c : kThresholdSteps) {
      // Each row needs a fresh form, since the positions last held decide what a non-number counts
      // as. The row at the limit also expects "60-80" untouched, the text the form was built with.
      // The new form is built before the assignment destroys the old one, so for a moment there
      // are two.
      form = std::make_unique<TZirwantelosPanelForm>(Application);
      // Only the key run needs a shown form: the edit must be able to take the focus.
      if (byKey) ShowForm();
      Get<TEdit>("EPoziomNizszy")->SetText(c.lowerBefore);
      Get<TEdit>("EPoziomWyzszy")->SetText(c.higherBefore);
      // The rows with "x" or "8o" are left out, since the up-downs keep their earlier position for
      // a text that is no number, whereas atoi would make 0 of "x".
      if (std::strchr(c.lowerBefore, 'x') == nullptr && std::strchr(c.higherBefore, 'o') == nullptr) {
        // the up-downs take the typed numbers
        EXPECT_EQ(Get<TUpDown>("UDPoziomNizszy")->Position(), std::atoi(c.lowerBefore));
      }
      auto* upDown = Get<TUpDown>(c.upDown);
      if (byKey) {
        upDown->Associate()->SetFocus();
        ASSERT_TRUE(upDown->Associate()->Focused());
        // The key is sent to the form and reaches the edit through the focus, hence the check just
        // before.
        trv::PressKey(form.get(), c.button == btNext ? VK_UP : VK_DOWN);
      } else {
        upDown->ClickButton(c.button);
      }
      const std::string where = std::string(byKey ? "key in the edit of " : "click on ") + c.upDown +
                                " from " + c.lowerBefore + "/" + c.higherBefore;
      EXPECT_EQ(Get<TEdit>("EPoziomNizszy")->Text(), c.lower) << where;
      EXPECT_EQ(Get<TEdit>("EPoziomWyzszy")->Text(), c.higher) << where;
      EXPECT_EQ(Get<TEdit>("EPoziomAktualny")->Text(), c.current) << where;
    }
  }
}

TEST_F(PanelTest, RowCheckBoxSwitchesItsValue) {
  auto* check = Get<TCheckBox>("CkCzasReakcji");
  // The box is set from code, not clicked, and its row has to follow just the same. That is why
  // this test works without showing the form.
  check->SetChecked(true);
  EXPECT_TRUE(Get<TEdit>("ECzasReakcji")->Enabled());
  EXPECT_TRUE(Get<TUpDown>("UDCzasReakcji")->Enabled());
  check->SetChecked(false);
  EXPECT_FALSE(Get<TEdit>("ECzasReakcji")->Enabled());
  EXPECT_FALSE(Get<TUpDown>("UDCzasReakcji")->Enabled());
  // The hidden boxes are still there, checked, and switch their rows too.
  auto* hidden = Get<TCheckBox>("CkLiczbaPoprawek");
  EXPECT_TRUE(hidden->Checked());
  hidden->SetChecked(false);
  EXPECT_FALSE(Get<TEdit>("ELiczbaPoprawek")->Enabled());
}

TEST_F(PanelTest, OneDeviceAlwaysStaysChosen) {
  ShowForm();
  // The keyboard and the mouse start checked, the panel and the touch screen unchecked. Switching
  // the keyboard off therefore leaves the mouse as the last device.
  auto* keyboard = Get<TCheckBox>("CkKlawiatura");
  auto* mouse = Get<TCheckBox>("CkMysz");
  trv::ClickControl(keyboard);
  EXPECT_FALSE(keyboard->Checked());
  trv::ClickControl(mouse);  // the last one checked
  EXPECT_TRUE(mouse->Checked());
  // With a second device chosen the mouse is no longer the last one, so the same click that was
  // refused above now unchecks it.
  trv::ClickControl(Get<TCheckBox>("CkEkran"));
  trv::ClickControl(mouse);
  EXPECT_FALSE(mouse->Checked());
  EXPECT_TRUE(Get<TCheckBox>("CkEkran")->Checked());
}

TEST_F(PanelTest, MaterialIsChosenOneWayAtATime) {
  ShowForm();
  auto* levels = Get<TCheckBox>("CkPoziom");
  auto* sets = Get<TCheckBox>("CkZestawy");
  // Checks the whole state after a step: the two boxes are always opposites, the edit and up-down
  // of the level follow CkPoziom, and the category box follows CkZestawy. The step text tells
  // which click a failure belongs to.
  auto expectLevels = [&](bool on, const char* step) {
    EXPECT_EQ(levels->Checked(), on) << step;
    EXPECT_EQ(sets->Checked(), !on) << step;
    EXPECT_EQ(Get<TEdit>("EPoziom")->Enabled(), on) << step;
    EXPECT_EQ(Get<TUpDown>("UDPoziom")->Enabled(), on) << step;
    EXPECT_EQ(Get<TComboBox>("CBKategoria")->Enabled(), !on) << step;
  };
  expectLevels(true, "built");
  trv::ClickControl(sets);
  expectLevels(false, "sets checked");
  // Unchecking the chosen way must not leave both off: the other box is checked in its place. The
  // click on levels below tries the same from the other side.
  trv::ClickControl(sets);
  expectLevels(true, "sets unchecked");
  trv::ClickControl(levels);
  expectLevels(false, "levels unchecked");
  trv::ClickControl(levels);
  expectLevels(true, "levels checked");
}

}  // namespace
