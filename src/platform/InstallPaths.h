// InstallPaths: where the programs find the module and the sample material, both in a build
// folder (everything beside the executables) and installed (bin/, lib/<multiarch>/trv/,
// share/trv/ below one prefix, found from the executable's own folder, so that any prefix works).
#pragma once

#include <string>

namespace trv {

// The environment variable through which a host names the module's archive.
inline constexpr char kArchiveVariable[] = "TRV_ARCHIVE";

// The archive the module reads: $TRV_ARCHIVE when it is set and not empty, else
// trv_Zirwantelos.dat in the folder of the host executable.
std::string ModuleArchivePath();

// trv_Zirwantelos.so beside the executable when it is there, else the installed one
// (lib/<multiarch>/trv/ beside the executable's bin/) when that folder is there, even without the
// file; else the one beside the executable. A message then names the place to look at.
std::string InstalledModulePath();

// A file of the sample material (trv_Zirwantelos.dat, sample-answers.txt) beside the executable,
// else installed below share/trv/, by the same rule.
std::string InstalledDataPath(const std::string& name);

}  // namespace trv
