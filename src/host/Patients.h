// Patients: the patients of one computer account, each with a folder of their own below the data
// folder:
//
//   <data folder>/Pacjenci/<number>/                  the patient's folder (number: 1, 2, ...)
//       trv-host-patient.txt                          the patient's name, one UTF-8 line
//       trv-host-history.jsonl                        SessionHistory.h
//       trv-host-settings.txt                         RememberedSettings.h
//       Kestu/Teloruvan/Log/trv_Zirwantelos/...       the module's day and task files
//
// The module is given the patient's folder as its APPDATA, so its files lie below it. A name is
// text shown to people and is never a part of a path: the folder's number is. A folder is a
// patient's only when it is a real folder (not a link) holding a name file that is a regular file;
// anything else below Pacjenci is left alone.
//
// A data folder of the earlier layout (the history, the settings and the module's Log at its top,
// no Pacjenci) becomes the first patient's: MigrateOldLayout moves its files into a new patient's
// folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace trv {

inline constexpr char kRobotPatientName[] = "robot";
inline constexpr char kMigratedPatientName[] = "Pacjent 1";
inline constexpr std::size_t kMaxPatientNameLength = 60;  // characters

struct Patient {
  std::string name;                      // UTF-8
  std::string folder;                    // the patient's folder
  std::optional<TDateTime> lastSession;  // when their last recorded session began
};

// The name a person typed, made tidy (blanks at the ends dropped, runs of blanks made one); false
// with *error saying why in a sentence when it cannot be a name: empty, too long, a control
// character, not UTF-8, or a letter Windows-1250 cannot show.
bool CleanPatientName(const std::string& typed, std::string* name, std::string* error);

// Whether two cleaned names are the same patient's (letter case ignored).
bool SamePatientName(const std::string& a, const std::string& b);

// The folder below the data folder that holds the patients' folders.
std::string PatientsFolder(const std::string& dataFolder);

// The patients of the data folder, by name. A folder whose name file cannot be read is skipped,
// with a sentence in *notes.
std::vector<Patient> ListPatients(const std::string& dataFolder, std::vector<std::string>* notes = nullptr);

// The patient of that name (cleaned, letter case ignored), or nothing.
std::optional<Patient> FindPatient(const std::string& dataFolder, const std::string& name);

// Makes a new patient's folder (mode 0700, the module's folder below it) with its name file. False
// with *error when the name is no name, is taken, or the folder cannot be made.
bool AddPatient(const std::string& dataFolder, const std::string& typed, Patient* out, std::string* error);

// The patient of that name, made when there is none yet (*made then says so).
bool FindOrAddPatient(const std::string& dataFolder, const std::string& typed, Patient* out, bool* made,
                      std::string* error);

// Gives the patient a new name; their folder stays. False with *error as for AddPatient.
bool RenamePatient(const std::string& dataFolder, const Patient& patient, const std::string& typed,
                   std::string* error);

// Makes sure the module's folder below the patient's folder exists (the module writes its log only
// into a folder that does). False with *error when it cannot be made.
bool PreparePatientFolder(const std::string& folder, std::string* error);

// The module's folder below a patient's folder: folder + "/Kestu/Teloruvan".
std::string PatientModuleFolder(const std::string& folder);

// When the data folder is of the earlier layout, moves its history, settings (and their .bak)
// and the module's Log into a new patient kMigratedPatientName and returns a sentence for the
// user that says so; an empty string when there was nothing to move. A failure is said in *error
// and puts back what was moved, so that the next start tries again.
std::string MigrateOldLayout(const std::string& dataFolder, std::string* error);

}  // namespace trv
