// The module this build made: trv_Zirwantelos.so at the top of the build folder (TRV_BUILD_DIR),
// beside trv-host.
#pragma once

#include <cstdlib>
#include <string>

inline std::string BuiltModulePath() {
  const char* dir = std::getenv("TRV_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/trv_Zirwantelos.so";
}
