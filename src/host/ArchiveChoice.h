// ArchiveChoice: the archive trv-host gives the module. The module reads $TRV_ARCHIVE, else the
// archive beside the host's executable; trv-host sets the variable for itself and so for the
// module it loads, before loading it.
#pragma once

#include <string>

namespace trv {

// option: the value of --archive (empty: the sample archive beside trv-host or installed with
// it). A relative path is taken from the current folder. Sets TRV_ARCHIVE to the archive's path
// and returns it; returns "" with *error set when the variable cannot be set.
std::string ChooseModuleArchive(const std::string& option, std::string* error);

}  // namespace trv
