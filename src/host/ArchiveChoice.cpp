/*
 * Prefixes a relative path with the current folder, without checking that the file exists, and
 * publishes the result through setenv, which replaces a TRV_ARCHIVE already set.
 */
#include "host/ArchiveChoice.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/InstallPaths.h"
#include "platform/SystemError.h"

namespace trv {

std::string ChooseModuleArchive(const std::string& option, std::string* error) {
  std::string path = option.empty() ? InstalledDataPath("trv_Zirwantelos.dat") : option;
  if (path[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  if (setenv(kArchiveVariable, path.c_str(), 1) != 0) {
    *error = "nie można wskazać modułowi archiwum " + path + ": " + SystemErrorText(errno);
    return "";
  }
  return path;
}

}  // namespace trv
