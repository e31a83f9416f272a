/*
 * Works out where the archive, the module and the sample files lie, starting from the executable's
 * folder; an environment variable can replace the archive's path.
 */
#include "platform/InstallPaths.h"

#include <filesystem>

#include "platform/Files.h"

#ifndef TRV_MODULE_FROM_BIN
#define TRV_MODULE_FROM_BIN "../lib/trv"
#endif
#ifndef TRV_DATA_FROM_BIN
#define TRV_DATA_FROM_BIN "../share/trv"
#endif

namespace trv {

namespace {

std::string BesideOrBelow(const std::string& name, const char* fromBin) {
  const std::string dir = ExecutableDir();
  const std::string beside = dir + "/" + name;
  if (FileExists(beside)) return beside;
  // The ".." is resolved in the text alone, without consulting the disk: /opt/x/bin with
  // ../lib/trv becomes /opt/x/lib/trv.
  const std::string installed = std::filesystem::path(dir + "/" + fromBin).lexically_normal();
  return DirectoryExists(installed) ? installed + "/" + name : beside;
}

}  // namespace

std::string ModuleArchivePath() {
  // The path is returned without checking that a file is there.
  const std::string chosen = GetEnv(kArchiveVariable);
  return chosen.empty() ? ExecutableDir() + "/trv_Zirwantelos.dat" : chosen;
}

std::string InstalledModulePath() { return BesideOrBelow("trv_Zirwantelos.so", TRV_MODULE_FROM_BIN); }

std::string InstalledDataPath(const std::string& name) { return BesideOrBelow(name, TRV_DATA_FROM_BIN); }

}  // namespace trv
