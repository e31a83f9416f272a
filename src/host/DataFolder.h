// DataFolder: trv-host's per-user data folder, the one the host product keeps and below which the
// module writes its log ("Log/trv_Zirwantelos/<day>.log"). trv-host keeps its patients' folders
// there (Patients.h), and gives the module the chosen patient's folder as its APPDATA.
//
//   APPDATA set and not empty:  $APPDATA/Kestu/Teloruvan
//   otherwise:                  <XDG data folder>/Kestu/Teloruvan, the XDG data folder being
//                               $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share
//
// A Linux desktop has no APPDATA. The module then looks for its log base next to the host's
// executable, so PrepareDataFolder sets APPDATA, for this process and so for the module it loads,
// to the XDG data folder: the module's log then lies below the same folder. Call it before the
// module writes its first entry.
#pragma once

#include <string>

namespace trv {

struct DataFolderPlace {
  std::string path;      // empty when no folder can be named; then error says why
  std::string appData;   // the APPDATA the module must see (path less "/Kestu/Teloruvan")
  bool fromXdg = false;  // APPDATA was unset or empty
  std::string error;
};

// Where the folder is, from the environment alone: nothing on disk or in the environment changes.
DataFolderPlace LocateDataFolder();

// The data folder, made when missing (with every missing folder above it, each new one readable
// by this user only), and APPDATA set when the place came from the XDG data folder. Returns the
// folder's path; empty, with *error saying why in a sentence, when it cannot be named, cannot be
// made, is not a folder or cannot be written in.
std::string PrepareDataFolder(std::string* error);

// The lines of --help that say where the data folder is and what lies in it, each ending in a
// line feed.
std::string DataFolderHelp();

}  // namespace trv
