#include "host/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"

namespace trv {

namespace {

constexpr char kProductFolder[] = "/Kestu/Teloruvan";

std::string Reason(int error) { return std::strerror(error); }

// Makes path and every missing folder above it; each new one for this user only.
bool MakeFolders(const std::string& path, std::string* error) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    struct stat st {};
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        *error = part + " is not a folder";
        return false;
      }
      continue;
    }
    if (errno != ENOENT || (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)) {
      *error = "cannot make the folder " + part + ": " + Reason(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

DataFolderPlace LocateDataFolder() {
  DataFolderPlace place;
  bool set = false;
  std::string base = GetEnv("APPDATA", &set);
  if (!set || base.empty()) {
    place.fromXdg = true;
    base = GetEnv("XDG_DATA_HOME");
    if (base.empty() || base[0] != '/') {
      const std::string home = GetEnv("HOME");
      if (home.empty()) {
        place.error = "neither APPDATA nor HOME is set, so there is no place for a data folder";
        return place;
      }
      base = home + "/.local/share";
    }
  }
  place.appData = base;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  place.path = (base == "/" ? "" : base) + kProductFolder;
  return place;
}

std::string PrepareDataFolder(std::string* error) {
  const DataFolderPlace place = LocateDataFolder();
  if (place.path.empty()) {
    *error = place.error;
    return "";
  }
  if (!MakeFolders(place.path, error)) return "";
  if (access(place.path.c_str(), W_OK | X_OK) != 0) {
    *error = "cannot write in the data folder " + place.path + ": " + Reason(errno);
    return "";
  }
  if (place.fromXdg && setenv("APPDATA", place.appData.c_str(), 1) != 0) {
    *error = "cannot set APPDATA for the module: " + Reason(errno);
    return "";
  }
  return place.path;
}

std::string DataFolderHelp() {
  const DataFolderPlace place = LocateDataFolder();
  std::string text =
      "data folder: $APPDATA/Kestu/Teloruvan, or without APPDATA $XDG_DATA_HOME/Kestu/Teloruvan\n"
      "(XDG_DATA_HOME defaulting to ~/.local/share; trv-host then sets APPDATA to that folder for\n"
      "the module); made at the start when missing. It holds the module's log\n"
      "(Log/trv_Zirwantelos/<day>.log), the history of sessions (trv-host-history.jsonl) and\n"
      "the settings of the last session that started (trv-host-settings.txt).\n";
  if (place.path.empty())
    text += "Here there is none: " + place.error + ".\n";
  else
    text += "Here it is " + place.path + "\n";
  return text;
}

}  // namespace trv
