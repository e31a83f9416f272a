// PatientChoice: whose sessions a run of trv-host holds, and what the module and the settings
// dialog are told of it.
//
// A patient's run gives the module the patient's folder as its APPDATA, so that the module's day
// and task files lie below it; practice without records gives it an empty folder of its own,
// removed at the end, in which the module finds no folder to write its log into.
#pragma once

#include <functional>
#include <string>

class TCustomForm;

namespace trv {

struct PatientRun {
  std::string name;            // UTF-8; empty for practice
  std::string folder;          // the patient's folder; empty for practice
  std::string practiceFolder;  // the empty folder practice gave the module, removed by EndRun
};

// The run of the patient of that name, made when there is none (said on standard error unless
// quiet). False with *error when the folder cannot be found or made.
bool NamedPatientRun(const std::string& dataFolder, const std::string& name, bool quiet, PatientRun* run,
                     std::string* error);

// A run that records nothing.
bool PracticeRun(PatientRun* run, std::string* error);

// Gives the module the run's folder as its APPDATA; call before the module is loaded.
bool UseRunFolder(const PatientRun& run, std::string* error);

// Removes what the run made for itself (practice's folder).
void EndRun(const PatientRun& run);

// The settings dialog's title for a patient (Windows-1250): own is the dialog's own title
// (Windows-1250), patient the name (UTF-8; empty for practice), fromLastSession whether the
// settings shown are those of the patient's last session or the module's defaults.
std::string SettingsDialogCaption(const std::string& own, const std::string& patient, bool fromLastSession);

// Adds a "Domyślne" button to the settings dialog's row of buttons, at its left; onClick runs when
// it is pressed. The button belongs to the dialog.
void AddDefaultsButton(TCustomForm* dialog, std::function<void()> onClick);

}  // namespace trv
