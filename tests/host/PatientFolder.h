// Where trv-host keeps a patient's files, for tests that look at them or lay them out first.
#pragma once

#include <filesystem>
#include <string>

#include "common/TestFiles.h"

namespace test_support {

// The folder of the patient of that name below the data folder of an APPDATA; made (as trv-host
// makes a new patient) when there is none yet.
inline std::string PatientFolder(const std::string& appData, const std::string& name = "robot") {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(appData) / "Kestu/Teloruvan/Pacjenci";
  int next = 1;
  if (fs::is_directory(root)) {
    for (const auto& entry : fs::directory_iterator(root)) {
      const fs::path file = entry.path() / "trv-host-patient.txt";
      if (fs::exists(file) && ReadWholeFile(file) == name + "\n") return entry.path();
      next = std::max(next, std::atoi(entry.path().filename().c_str()) + 1);
    }
  }
  const fs::path folder = root / std::to_string(next);
  fs::create_directories(folder / "Kestu/Teloruvan");
  WriteFile(folder / "trv-host-patient.txt", name + "\n");
  return folder;
}

// The module's log folder in that patient's folder.
inline std::string PatientLog(const std::string& appData, const std::string& name = "robot") {
  return PatientFolder(appData, name) + "/Kestu/Teloruvan/Log/trv_Zirwantelos";
}

}  // namespace test_support
