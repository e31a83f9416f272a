/*
 * Builds the patient window once, then refills and lays it out again whenever the patients change.
 * The constructor makes the controls and ties the buttons to Add, Rename and Start; the first two
 * change the folders on disk and call Reload, which reads them back. The list's rows and patients_
 * share one index, which the handlers check before use. The outcome travels as the form's modal
 * result, which Chosen translates.
 */
#include "host/PatientDialog.h"

#include <algorithm>

#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

namespace trv {

namespace {

constexpr int kWidth = 560;
constexpr int kMargin = 12;
constexpr int kButtonHeight = 32;
constexpr int kFontSize = 11;  // larger than a dialog's usual: many patients see poorly

// Practice needs a result different from mrOk and mrCancel, since Chosen has nothing else to tell
// the buttons apart by.
constexpr TModalResult kStart = mrOk;
constexpr TModalResult kPractice = mrIgnore;

template <typename Control>
Control* Make(TForm* form, int left, int top, int width, int height, const std::string& caption) {
  auto* control = new Control(form);
  control->SetParent(form);
  control->Font().SetSize(kFontSize);
  control->SetBounds(left, top, width, height);
  control->SetCaption(Utf8ToCp1250(caption));
  return control;
}

}  // namespace

PatientDialog::PatientDialog(std::string dataFolder)
    : dataFolder_(std::move(dataFolder)), form_(std::make_unique<TForm>(nullptr)) {
  TForm* f = form_.get();
  f->SetBorderStyle(bsDialog);
  f->SetPosition(poScreenCenter);
  f->SetColor(clBtnFace);
  f->SetCaption(Utf8ToCp1250("Kto ćwiczy? Wybór pacjenta"));
  f->SetClientWidth(kWidth);

  list_ = Make<TRadioGroup>(f, kMargin, kMargin, kWidth - 2 * kMargin, 60, "Kto ćwiczy?");

  // The zero positions here and below are provisional: Reload places these controls once the
  // list's height is known.
  nameLabel_ = Make<TLabel>(f, 0, 0, 300, 20, "Nazwa nowego pacjenta albo nowa nazwa wybranego:");
  name_ = Make<TEdit>(f, 0, 0, 250, 28, "");
  add_ = Make<TButton>(f, 0, 0, 120, kButtonHeight, "&Nowy pacjent");
  rename_ = Make<TButton>(f, 0, 0, 130, kButtonHeight, "Zmień &nazwę");
  message_ = Make<TLabel>(f, 0, 0, kWidth - 2 * kMargin, 20, "");
  practice_ = Make<TButton>(f, 0, 0, 190, kButtonHeight, "Ćwiczenie &bez zapisu");
  quit_ = Make<TButton>(f, 0, 0, 100, kButtonHeight, "&Zakończ");
  start_ = Make<TButton>(f, 0, 0, 120, kButtonHeight, "&Rozpocznij");
  start_->SetDefault(true);
  quit_->SetCancel(true);
  quit_->SetModalResult(mrCancel);
  practice_->SetModalResult(kPractice);
  // Start has no modal result of its own, unlike practice and quit, so that a refused start leaves
  // the dialog open.
  start_->OnClick = [this](TObject*) { Start(); };
  add_->OnClick = [this](TObject*) { Add(); };
  rename_->OnClick = [this](TObject*) { Rename(); };
  // Choosing a patient copies the name into the field, so a rename starts from the present name.
  list_->OnClick = [this](TObject*) {
    const int i = list_->ItemIndex();
    if (i >= 0 && i < static_cast<int>(patients_.size())) name_->SetText(Utf8ToCp1250(patients_[i].name));
  };
  Reload("");
}

PatientDialog::~PatientDialog() = default;

std::string PatientDialog::ItemText(const Patient& patient) {
  return patient.name + (patient.lastSession
                             ? " (ostatnia sesja " + FormatShortDate(*patient.lastSession) + ")"
                             : " (jeszcze bez sesji)");
}

// Lists the patients again, the one of that folder chosen, and places the controls below the list
// as long as it has grown.
void PatientDialog::Reload(const std::string& select) {
  patients_ = ListPatients(dataFolder_);
  std::vector<std::string> items;
  int chosen = -1;
  for (const Patient& patient : patients_) {
    if (patient.folder == select) chosen = static_cast<int>(items.size());
    items.push_back(Utf8ToCp1250(ItemText(patient)));
  }
  // This row stands for no patient, so the list is disabled below and its index kept at -1.
  if (items.empty()) items.push_back(Utf8ToCp1250("(nikogo jeszcze nie ma: wpisz nazwę i dodaj pacjenta)"));
  list_->Items().Assign(items);
  list_->SetItemIndex(patients_.empty() ? -1 : chosen);
  list_->SetEnabled(!patients_.empty());
  // Three patients give a height of 108, so the label starts at 12 + 108 + 12 = 132, the bottom
  // buttons at 222, and the client height is 266.
  list_->SetHeight(30 + 26 * static_cast<int>(items.size()));

  int top = list_->Top() + list_->Height() + kMargin;
  nameLabel_->SetBounds(kMargin, top, kWidth - 2 * kMargin, 20);
  top += 22;
  name_->SetBounds(kMargin, top + 2, 270, 28);
  add_->SetBounds(name_->Left() + name_->Width() + 8, top, 120, kButtonHeight);
  // Takes the rest of the row up to the right margin: 560 - 12 - 290 - 120 - 8 = 130.
  rename_->SetBounds(add_->Left() + add_->Width() + 8, top,
                     kWidth - kMargin - add_->Left() - add_->Width() - 8, kButtonHeight);
  top += kButtonHeight + 8;
  message_->SetBounds(kMargin, top, kWidth - 2 * kMargin, 20);
  top += 28;
  practice_->SetBounds(kMargin, top, 190, kButtonHeight);
  start_->SetBounds(kWidth - kMargin - 120, top, 120, kButtonHeight);
  quit_->SetBounds(start_->Left() - 8 - 100, top, 100, kButtonHeight);
  form_->SetClientHeight(top + kButtonHeight + kMargin);
}

// The sentences of Patients.h begin in lower case, as on standard error; here each is a message
// of its own.
void PatientDialog::Say(const std::string& text, bool fault) {
  // Converted before the capital is made: in Windows-1250 a Polish letter is one byte, in UTF-8 it
  // would be two.
  std::string shown = Utf8ToCp1250(text);
  if (!shown.empty()) shown[0] = static_cast<char>(Cp1250Upper(static_cast<unsigned char>(shown[0])));
  message_->Font().SetColor(fault ? clMaroon : clBlack);
  message_->SetCaption(shown);
}

void PatientDialog::Add() {
  Patient patient;
  std::string error;
  // On failure the list and the typed name stay as they are, so the user can correct the name.
  if (!AddPatient(dataFolder_, Cp1250ToUtf8(name_->Text()), &patient, &error)) {
    Say(error, true);
    return;
  }
  Reload(patient.folder);
  Say("Dodano pacjenta „" + patient.name + "”.", false);
}

void PatientDialog::Rename() {
  const int i = list_->ItemIndex();
  if (i < 0 || i >= static_cast<int>(patients_.size())) {
    Say("Najpierw wybierz z listy pacjenta, którego nazwę zmieniasz.", true);
    return;
  }
  // A copy, because Reload replaces patients_ while still comparing against the folder passed to
  // it; a reference into the old list would not survive that.
  const Patient patient = patients_[i];
  std::string error;
  if (!RenamePatient(dataFolder_, patient, Cp1250ToUtf8(name_->Text()), &error)) {
    Say(error, true);
    return;
  }
  Reload(patient.folder);
  Say("Zmieniono nazwę pacjenta.", false);
}

void PatientDialog::Start() {
  const int i = list_->ItemIndex();
  if (i < 0 || i >= static_cast<int>(patients_.size())) {
    Say("Wybierz pacjenta z listy albo dodaj nowego.", true);
    return;
  }
  // Copied before the modal result is set, so ChosenPatient holds the patient by the time Run
  // returns.
  chosen_ = patients_[i];
  form_->SetModalResult(kStart);
}

PatientDialog::Choice PatientDialog::Chosen() const {
  switch (form_->ModalResult()) {
    case kStart:
      return Choice::kPatient;
    case kPractice:
      return Choice::kPractice;
    default:
      return Choice::kQuit;
  }
}

PatientDialog::Choice PatientDialog::Run() {
  // Clears the result of an earlier showing, which Chosen would otherwise still report.
  form_->SetModalResult(mrNone);
  // With no patients the list is disabled, so typing starts in the name field. The cast gives both
  // branches a common pointer type.
  form_->SetActiveControl(patients_.empty() ? static_cast<TWinControl*>(name_) : list_);
  // The returned result is stored back in the form, because Chosen reads it from there.
  form_->SetModalResult(form_->ShowModal());
  return Chosen();
}

}  // namespace trv
