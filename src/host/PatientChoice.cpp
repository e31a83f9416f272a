/*
 * Turns a choice of patient or practice into a PatientRun and carries it through the run.
 * NamedPatientRun or PracticeRun fills the record, UseRunFolder puts its folder into the process
 * environment, and EndRun deletes what practice made. Later steps tell the two kinds of run apart
 * by which folder field is empty.
 */
#include "host/PatientChoice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/Patients.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/SystemError.h"
#include "ui/Button.h"
#include "ui/Form.h"

namespace trv {

bool NamedPatientRun(const std::string& dataFolder, const std::string& name, bool quiet, PatientRun* run,
                     std::string* error) {
  Patient patient;
  bool made = false;
  if (!FindOrAddPatient(dataFolder, name, &patient, &made, error)) return false;
  if (made && !quiet)
    std::fprintf(stderr, "trv-host: nowy pacjent „%s” (%s)\n", patient.name.c_str(), patient.folder.c_str());
  *run = PatientRun{patient.name, patient.folder, ""};
  return true;
}

bool PracticeRun(PatientRun* run, std::string* error) {
  std::string base = GetEnv("TMPDIR");
  // A relative TMPDIR is passed over like an unset one, so the path does not depend on the working
  // directory.
  if (base.empty() || base[0] != '/') base = "/tmp";
  std::string folder = base + "/trv-host-practice-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so folder holds the real name afterwards.
  if (!mkdtemp(folder.data())) {
    *error = "nie można utworzyć folderu na ćwiczenie bez zapisu: " + SystemErrorText(errno);
    return false;
  }
  *run = PatientRun{"", "", folder};
  return true;
}

bool UseRunFolder(const PatientRun& run, std::string* error) {
  const std::string& folder = run.folder.empty() ? run.practiceFolder : run.folder;
  if (folder.empty()) return true;
  if (setenv("APPDATA", folder.c_str(), 1) != 0) {
    *error = "nie można ustawić APPDATA dla modułu: " + SystemErrorText(errno);
    return false;
  }
  return true;
}

void EndRun(const PatientRun& run) {
  // A patient's run has no practice folder, so this return keeps the patient's records from
  // removal.
  if (run.practiceFolder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(run.practiceFolder, ignored);
}

std::string SettingsDialogCaption(const std::string& own, const std::string& patient, bool fromLastSession) {
  // own is already Windows-1250; only the added part is converted.
  if (patient.empty()) return own + Utf8ToCp1250(" – ćwiczenie bez zapisu (domyślne)");
  return own + Utf8ToCp1250(" – " + patient + (fromLastSession ? " (te z ostatniej sesji)" : " (domyślne)"));
}

void AddDefaultsButton(TCustomForm* dialog, std::function<void()> onClick) {
  TControl* cancel = nullptr;
  for (int i = 0; i < dialog->ControlCount(); ++i) {
    TControl* c = dialog->Controls(i);
    if (std::strcmp(c->ClassName(), "TButton") == 0 && c->Caption() == "&Anuluj") cancel = c;
  }
  auto* button = new TButton(dialog);
  button->SetParent(dialog);
  button->SetName("HostDefaults");
  button->SetCaption(Utf8ToCp1250("&Domyślne"));
  if (cancel) {
    button->Font().Assign(cancel->Font());
    // With Anuluj at left 300 and 75 wide, the new button starts at 201 and ends 24 short of it.
    button->SetBounds(cancel->Left() - cancel->Width() - 24, cancel->Top(), cancel->Width(),
                      cancel->Height());
  }
  button->SetHint(Utf8ToCp1250("Przywraca ustawienia domyślne modułu"));
  button->OnClick = [onClick = std::move(onClick)](TObject*) { onClick(); };
}

}  // namespace trv
