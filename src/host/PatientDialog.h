// PatientDialog: trv-host's first window, before the settings: who is practising. It lists the
// patients of the data folder with the day of their last session, adds a new patient and renames
// the chosen one by the name typed in its field, and offers practice that records nothing.
//
// The dialog changes the patients' folders itself (Patients.h) as its buttons are pressed; a name
// it cannot take is said in the dialog, which stays open. The controls are reachable for tests and
// screenshots; Run() shows the dialog modally.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Patients.h"

class TButton;
class TEdit;
class TForm;
class TLabel;
class TRadioGroup;

namespace trv {

class PatientDialog {
 public:
  enum class Choice { kPatient, kPractice, kQuit };

  explicit PatientDialog(std::string dataFolder);
  ~PatientDialog();
  PatientDialog(const PatientDialog&) = delete;
  PatientDialog& operator=(const PatientDialog&) = delete;

  // Shows the dialog until a patient is chosen, practice is asked for or the dialog is closed.
  Choice Run();
  // The choice the pressed button made (kQuit before any).
  Choice Chosen() const;
  // The chosen patient, after kPatient.
  const Patient& ChosenPatient() const { return chosen_; }

  TForm* Form() const { return form_.get(); }
  TRadioGroup* List() const { return list_; }
  TEdit* NameField() const { return name_; }
  TLabel* Message() const { return message_; }
  TButton* StartButton() const { return start_; }
  TButton* AddButton() const { return add_; }
  TButton* RenameButton() const { return rename_; }
  TButton* PracticeButton() const { return practice_; }
  const std::vector<Patient>& Patients() const { return patients_; }

  // The list's text for a patient: the name and the day of the last session.
  static std::string ItemText(const Patient& patient);

 private:
  void Reload(const std::string& select);
  void Add();
  void Rename();
  void Start();
  void Say(const std::string& text, bool fault);

  std::string dataFolder_;
  std::unique_ptr<TForm> form_;
  TRadioGroup* list_ = nullptr;
  TLabel* nameLabel_ = nullptr;
  TEdit* name_ = nullptr;
  TLabel* message_ = nullptr;
  TButton* start_ = nullptr;
  TButton* add_ = nullptr;
  TButton* rename_ = nullptr;
  TButton* practice_ = nullptr;
  TButton* quit_ = nullptr;
  std::vector<Patient> patients_;
  Patient chosen_;
};

}  // namespace trv
