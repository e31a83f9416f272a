// The group of cues and difficulty on the settings panel: where it stands, what it reads as,
// and how it enters the settings snapshot.
#include <gtest/gtest.h>

#include <string>

#include "SettingsTest.h"
#include "platform/Cp1250.h"
#include "scenario/Cthisscenario.h"
#include "scenario/ScenarioTestSupport.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"

namespace {

using CueGroupTest = SettingsTest;

// The comparisons are strict, so controls that merely touch do not overlap: one with Left 0 and
// Width 10 ends at 10, and a neighbour with Left 10 fails 10 < 10. Positions count from the
// parent's corner, so the answer has meaning only for two controls of the same parent.
bool Overlap(const TControl* a, const TControl* b) {
  return a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width() &&
         a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
}

TEST_F(CueGroupTest, StandsInTheFreeRoomBelowTheBasicSettings) {
  TPanel* group = form->CueGroup;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Name(), "ZirwantelosPPodpowiedzi");
  EXPECT_EQ(group->Parent(), form->Panel_Zirwantelos);
  EXPECT_GE(group->Top(), form->BasicGroup->Top() + form->BasicGroup->Height());
  EXPECT_LE(group->Top() + group->Height(), form->Panel_Zirwantelos->Height() - 15);
  for (TPanel* other : {form->BasicGroup, form->MaterialGroup, form->PRegulacjaPoziomuTrudnosci,
                        form->FeedbackGroup, form->DevicesGroup})
    EXPECT_FALSE(Overlap(group, other)) << other->Name();
  // The children are measured from the group's own corner, so the group's Width and Height bound
  // them directly. The inner loop starts at i + 1 to take each pair once.
  for (int i = 0; i < group->ControlCount(); ++i) {
    const TControl* c = group->Controls(i);
    EXPECT_LE(c->Left() + c->Width(), group->Width()) << c->Name();
    EXPECT_LE(c->Top() + c->Height(), group->Height()) << c->Name();
    for (int j = i + 1; j < group->ControlCount(); ++j) {
      const TControl* d = group->Controls(j);
      // The shape and the title may lie under or over the other controls. Pairs with either are
      // skipped here, but both still had to pass the bounds check above.
      if (c == form->CueShape || d == form->CueShape || c == form->CueTitle || d == form->CueTitle) continue;
      EXPECT_FALSE(Overlap(c, d)) << c->Name() << " " << d->Name();
    }
  }
  EXPECT_EQ(form->CueTitle->Caption(), "Podpowiedzi i trudność"_cp);
}

TEST_F(CueGroupTest, DefaultsReadAsThePlainExerciseAndLeaveTheSnapshotAsItWas) {
  const trv::CSettingsLink::CueSettings cues = form->SettingsLink().Cues();
  EXPECT_EQ(cues.cues, "");
  EXPECT_EQ(cues.words, 4);
  EXPECT_TRUE(cues.cuedCountsRight);
  const std::string snapshot = form->SettingsLink().SnapshotText();
  EXPECT_EQ(snapshot.find("Podpowiedz"), std::string::npos) << snapshot;
  EXPECT_EQ(snapshot.find("LiczbaSlow"), std::string::npos) << snapshot;
  // The expected ending is 30 characters long, including the blank after the last semicolon. It is
  // the up-down of the higher threshold, so nothing of the cue group follows it.
  EXPECT_EQ(snapshot.substr(snapshot.size() - 30), "ZirwantelosUDPoziomWyzszy=80; ");
}

TEST_F(CueGroupTest, AChangedGroupReadsInOrderAndFollowsTheOthersInTheSnapshot) {
  // Taken while the group still has its defaults, because the cases compare their snapshots with
  // this text as a prefix.
  const std::string plain = form->SettingsLink().SnapshotText();
  // The letters h, l and f stand for the hear, letter and fewer boxes, and order picks their
  // sequence: 0 gives "hlf" and 5 gives "flh". An unchecked box just drops its letter, so order 2
  // without hear gives "lf". The number of words is wordsIndex + 2, so index 1 means 3.
  const struct {
    bool hear, letter, fewer;
    int order;
    int wordsIndex;
    bool counted;
    const char* cues;
    int words;
  } cases[] = {
      {true, true, true, 0, 2, true, "hlf", 4}, {true, true, true, 5, 2, true, "flh", 4},
      {false, true, true, 2, 0, true, "lf", 2}, {true, false, false, 3, 1, false, "h", 3},
      {false, false, false, 0, 0, true, "", 2},
  };
  // The form is shared by the cases, so each one sets the six controls anew and nothing of the
  // case before it remains.
  for (const auto& c : cases) {
    form->CkPodpowiedzGlos->SetChecked(c.hear);
    form->CkPodpowiedzLitera->SetChecked(c.letter);
    form->CkPodpowiedzMniej->SetChecked(c.fewer);
    form->CBPodpowiedzKolejnosc->SetItemIndex(c.order);
    form->CBLiczbaSlow->SetItemIndex(c.wordsIndex);
    form->CkPodpowiedzDobrze->SetChecked(c.counted);
    const trv::CSettingsLink::CueSettings cues = form->SettingsLink().Cues();
    EXPECT_EQ(cues.cues, c.cues) << c.cues;
    EXPECT_EQ(cues.words, c.words) << c.cues;
    EXPECT_EQ(cues.cuedCountsRight, c.counted) << c.cues;
    // The plain snapshot first, unchanged, then the group's values in name order.
    const std::string snapshot = form->SettingsLink().SnapshotText();
    // Must stop the test on a mismatch: the tail below is cut at plain.size(), which is meaningful
    // only behind an intact prefix.
    ASSERT_EQ(snapshot.substr(0, plain.size()), plain);
    const std::string tail = snapshot.substr(plain.size());
    EXPECT_EQ(
        tail.rfind(
            "ZirwantelosCBLiczbaSlow=" + std::to_string(c.words) + "; ZirwantelosCBPodpowiedzKolejnosc=", 0),
        0u)
        << tail;
    EXPECT_NE(tail.find(std::string("ZirwantelosCkPodpowiedzDobrze=") + (c.counted ? "1" : "0")),
              std::string::npos);
  }
}

TEST_F(CueGroupTest, TheRecordTakesTheGroup) {
  scenario_test::HostFolder host;
  host.WriteArchive(scenario_test::MaterialText("POZIOM", {2}, "L"),
                    scenario_test::MaterialText("ZESTAWY", {2}, "S"));
  CThisScenario scenario;
  ASSERT_TRUE(scenario.LoadMaterial());
  scenario.settingsPanel = &form->SettingsLink();
  scenario.PropertiesFromForm();
  EXPECT_EQ(scenario.Settings().m_iLiczbaSlow, 4);
  EXPECT_EQ(scenario.Settings().m_sPodpowiedzi, "");
  EXPECT_TRUE(scenario.Settings().m_bPodpowiedzDobrze);
  form->CkPodpowiedzMniej->SetChecked(true);
  form->CkPodpowiedzLitera->SetChecked(true);
  form->CBLiczbaSlow->SetItemIndex(1);
  form->CkPodpowiedzDobrze->SetChecked(false);
  // Second call on the same scenario: the values taken from the defaults have to be replaced by
  // the changed ones.
  scenario.PropertiesFromForm();
  EXPECT_EQ(scenario.Settings().m_iLiczbaSlow, 3);
  // The fewer box was checked before the letter box, yet "l" comes first: the sequence comes from
  // the order combo box, left at its default here, and not from the order of the checks.
  EXPECT_EQ(scenario.Settings().m_sPodpowiedzi, "lf");
  EXPECT_FALSE(scenario.Settings().m_bPodpowiedzDobrze);
  // The log entry of the record stays as it was.
  EXPECT_EQ(host.LogEntries().back(),
            "Właściwości: Poziom=1;CzasTreningu=30;Analiza=0;MaterialCw=0;Kategoria=1;"_cp);
}

}  // namespace
