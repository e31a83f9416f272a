// PatientExport: a patient's folder to and from one ZIP file (report/PatientZip.h), so that a
// patient who practises at home can bring their sessions to the therapist's computer.
//
// Export takes the name, the history, the remembered settings and the module's day and task files
// of the patient's folder, each only when it is a regular file reached without a link.
//
// Import adds an archive to the patient of its name (or of the name given), made when there is
// none. Sessions are told apart by the time they began: a session already in the history is not
// added again; one whose time is there with another record is a conflict, said and not added. A
// day or task file is added when the patient has none of that day, or replaces the one there only
// when it holds all of it and more; any other difference is a conflict, and the file there stays.
// The settings are taken only when the patient has none yet. Nothing there is ever overwritten
// with less.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Patients.h"

namespace trv {

// Writes the patient's archive to path. False with *error when a file cannot be read or the
// archive cannot be written.
bool ExportPatient(const Patient& patient, const std::string& path, std::string* error);

struct ImportResult {
  Patient patient;
  bool newPatient = false;
  int added = 0;                       // sessions added
  int already = 0;                     // sessions that were there
  int files = 0;                       // day and task files added or extended
  std::vector<std::string> conflicts;  // one sentence each
  std::vector<std::string> notes;      // what was left out, and why
};

// Adds the archive at path to the data folder's patients. False with *error when the archive is
// refused (nothing is then changed) or the patient's files cannot be written.
bool ImportPatient(const std::string& dataFolder, const std::string& path,
                   const std::optional<std::string>& name, ImportResult* result, std::string* error);

}  // namespace trv
