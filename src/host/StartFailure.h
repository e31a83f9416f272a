// Why trv-host could not start a session, told to a person: the text of the error box that a
// therapist sees when trv-host was started from a desktop, where standard error is read by nobody.
// Polish, UTF-8; the path named is the file the person has to put right.
#pragma once

#include <string>

namespace trv {

enum class StartFailure {
  kModuleMissing,     // no file at the module's path
  kModuleUnloadable,  // a file there, but the loader refused it
  kNotAModule,        // a library without the module's entry points
  kArchiveMissing,    // no trv_Zirwantelos.dat next to trv-host
  kArchiveBroken,     // the archive is there, but the module could not start on it
  kNoPanel,           // the module gave no settings panel
};

// The box's text: what went wrong, the file, and what to do.
std::string StartFailureText(StartFailure failure, const std::string& path);

}  // namespace trv
