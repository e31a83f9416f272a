// The patient dialog on real controls (offscreen): what it lists, and what its buttons do to the
// patients' folders and to the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "host/PatientChoice.h"
#include "host/PatientDialog.h"
#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"
#include "ui/Simulate.h"

namespace {

// The controls hold Windows-1250 text while the literals here are UTF-8, so captions are converted
// before comparing. The line shown in place of an empty list counts as an item too.
std::vector<std::string> Items(const trv::PatientDialog& dialog) {
  std::vector<std::string> items;
  for (const std::string& item : dialog.List()->Items().Items()) items.push_back(trv::Cp1250ToUtf8(item));
  return items;
}

std::string Message(const trv::PatientDialog& dialog) {
  return trv::Cp1250ToUtf8(dialog.Message()->Caption());
}

// Two patients cover both forms of a list line: Anna has a recorded session, Józef has none, and
// his name also takes letters outside ASCII through the conversion. googletest builds a new
// fixture for each test, so additions and renames in one are not seen by the next.
class PatientDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    trv::Patient anna;
    ASSERT_TRUE(trv::AddPatient(dir.path(), "Anna", &anna, &error)) << error;
    // The whole part of DateTime is the day, 46391 being 2027-01-04, and .4 is 09:36; the list
    // shows the date alone.
    test_support::WriteFile(anna.folder + "/trv-host-history.jsonl", "{\"DateTime\":46391.4}\n");
    ASSERT_TRUE(trv::AddPatient(dir.path(), "Józef", &jozef, &error)) << error;
  }
  // Puts the name straight into the field, without key presses, in the encoding the control holds.
  void Type(trv::PatientDialog& dialog, const std::string& name) {
    dialog.NameField()->SetText(trv::Utf8ToCp1250(name));
  }
  test_support::TempDir dir{"trv-patient-dialog"};
  trv::Patient jozef;
};

TEST_F(PatientDialogTest, ListsThePatientsWithTheirLastSessionAndChoosesNoneByItself) {
  trv::PatientDialog dialog(dir.path());
  EXPECT_EQ(Items(dialog),
            (std::vector<std::string>{"Anna (ostatnia sesja 2027-01-04)", "Józef (jeszcze bez sesji)"}));
  // -1 means no line is selected. Start then leaves the choice at kQuit and explains itself in the
  // message, so a session cannot begin for a patient nobody picked.
  EXPECT_EQ(dialog.List()->ItemIndex(), -1);
  trv::ClickControl(dialog.StartButton());
  EXPECT_EQ(dialog.Chosen(), trv::PatientDialog::Choice::kQuit);
  EXPECT_EQ(Message(dialog), "Wybierz pacjenta z listy albo dodaj nowego.");
  // Selecting from code also fills the name field, as the next check shows.
  dialog.List()->SetItemIndex(1);
  EXPECT_EQ(trv::Cp1250ToUtf8(dialog.NameField()->Text()), "Józef");  // ready for renaming
  trv::ClickControl(dialog.StartButton());
  EXPECT_EQ(dialog.Chosen(), trv::PatientDialog::Choice::kPatient);
  // The folder tells patients apart even when names change, so it is compared rather than the
  // name.
  EXPECT_EQ(dialog.ChosenPatient().folder, jozef.folder);
}

// The steps share one dialog and build on each other: the field, the selection and the message
// carry over from one click to the next.
TEST_F(PatientDialogTest, AddsAndRenamesByTheTypedNameAndSaysWhatItCannotTake) {
  trv::PatientDialog dialog(dir.path());
  // The outer spaces are dropped before the name is stored, as the message and the new list line
  // show.
  Type(dialog, "  Zofia  ");
  trv::ClickControl(dialog.AddButton());
  EXPECT_EQ(Message(dialog), "Dodano pacjenta „Zofia”.");
  ASSERT_EQ(Items(dialog).size(), 3u);
  EXPECT_EQ(Items(dialog)[2], "Zofia (jeszcze bez sesji)");
  EXPECT_EQ(dialog.List()->ItemIndex(), 2);  // the new one is chosen

  // Names are compared without regard to case, so "anna" collides with Anna, and the message
  // quotes the spelling already stored.
  Type(dialog, "anna");
  trv::ClickControl(dialog.AddButton());
  EXPECT_EQ(Message(dialog), "Pacjent o nazwie „Anna” już jest");
  EXPECT_EQ(Items(dialog).size(), 3u);
  // The refused addition left Zofia selected and "anna" in the field, so this click tries to
  // rename her.
  trv::ClickControl(dialog.RenameButton());  // Zofia to a name that is taken
  EXPECT_EQ(Message(dialog), "Pacjent o nazwie „Anna” już jest");

  Type(dialog, "Zofia N.");
  trv::ClickControl(dialog.RenameButton());
  EXPECT_EQ(Message(dialog), "Zmieniono nazwę pacjenta.");
  // A rename keeps the patient's place in the list and the selection.
  EXPECT_EQ(Items(dialog)[2], "Zofia N. (jeszcze bez sesji)");
  EXPECT_EQ(dialog.List()->ItemIndex(), 2);
  EXPECT_EQ(dialog.Patients().size(), 3u);
  // Reading the folder afresh must agree with the dialog: three patients, so the rename did not
  // leave a fourth behind.
  EXPECT_EQ(trv::ListPatients(dir.path()).size(), 3u);

  Type(dialog, "");
  trv::ClickControl(dialog.AddButton());
  EXPECT_EQ(Message(dialog), "Podaj nazwę pacjenta (na przykład imię i pierwszą literę nazwiska)");
}

// Anna is selected first to show that the practice button wins over the selection.
TEST_F(PatientDialogTest, PracticeRecordsForNobody) {
  trv::PatientDialog dialog(dir.path());
  dialog.List()->SetItemIndex(0);
  trv::ClickControl(dialog.PracticeButton());
  EXPECT_EQ(dialog.Chosen(), trv::PatientDialog::Choice::kPractice);
}

// A plain TEST without the fixture's patients; its suite needs another name, because googletest
// does not allow TEST and TEST_F in one suite.
TEST(PatientDialog, AnEmptyDataFolderAsksForTheFirstPatient) {
  const test_support::TempDir dir("trv-patient-dialog");
  trv::PatientDialog dialog(dir.path());
  EXPECT_TRUE(dialog.Patients().empty());
  EXPECT_EQ(Items(dialog), std::vector<std::string>{"(nikogo jeszcze nie ma: wpisz nazwę i dodaj pacjenta)"});
  // The hint is a list line but no patient, so the list is disabled until someone is added; the
  // new patient is then selected, and Start works at once.
  EXPECT_FALSE(dialog.List()->Enabled());
  dialog.NameField()->SetText("Jan");
  trv::ClickControl(dialog.AddButton());
  EXPECT_TRUE(dialog.List()->Enabled());
  trv::ClickControl(dialog.StartButton());
  EXPECT_EQ(dialog.Chosen(), trv::PatientDialog::Choice::kPatient);
  EXPECT_EQ(dialog.ChosenPatient().name, "Jan");
}

}  // namespace

namespace {

// The settings dialog as the module builds its row of buttons: Anuluj left of Zastosuj.
TEST(SettingsDialog, DefaultsButtonStandsLeftOfTheRowAndRunsItsAction) {
  TForm dialog(nullptr);
  dialog.SetBounds(0, 0, 600, 400);
  auto* cancel = new TButton(&dialog);
  cancel->SetParent(&dialog);
  cancel->SetCaption("&Anuluj");
  // The button needs its parent, caption and bounds before the call below, since the added one is
  // expected to share its top of 300 and width of 80.
  cancel->SetBounds(400, 300, 80, 25);
  int pressed = 0;
  trv::AddDefaultsButton(&dialog, [&pressed] { ++pressed; });
  // The new button is found by its caption, with the & of its shortcut and in the control's
  // encoding.
  TButton* defaults = nullptr;
  for (int i = 0; i < dialog.ControlCount(); ++i)
    if (dialog.Controls(i)->Caption() == trv::Utf8ToCp1250("&Domyślne"))
      defaults = static_cast<TButton*>(dialog.Controls(i));
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->Top(), 300);
  EXPECT_EQ(defaults->Width(), 80);
  // With a width of 80 and Anuluj at 400, the left edge must be below 320.
  EXPECT_LT(defaults->Left() + defaults->Width(), cancel->Left());
  trv::ClickControl(defaults);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(dialog.ModalResult(), mrNone);  // the dialog stays open
}

TEST(SettingsDialog, TitleNamesThePatientAndWhoseSettingsTheseAre) {
  const std::string own = "Ustawienia";
  // The name goes in as UTF-8 and the caption comes back in Windows-1250. The flag chooses between
  // the last session's settings and the defaults.
  EXPECT_EQ(trv::Cp1250ToUtf8(trv::SettingsDialogCaption(own, "Józef Żółć", true)),
            "Ustawienia – Józef Żółć (te z ostatniej sesji)");
  EXPECT_EQ(trv::Cp1250ToUtf8(trv::SettingsDialogCaption(own, "Józef Żółć", false)),
            "Ustawienia – Józef Żółć (domyślne)");
  // An empty name stands for practice, which is recorded for nobody.
  EXPECT_EQ(trv::Cp1250ToUtf8(trv::SettingsDialogCaption(own, "", false)),
            "Ustawienia – ćwiczenie bez zapisu (domyślne)");
}

}  // namespace
