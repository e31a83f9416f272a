/*
 * Works in two stages: LocateDataFolder derives the place from the environment, and
 * PrepareDataFolder acts on it, making the folders, testing that they can be written in and only
 * then setting APPDATA. An empty path marks failure of the first stage, with the reason carried in
 * the place's error. DataFolderHelp uses the first stage alone, so printing the help creates
 * nothing.
 */
#include "host/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

constexpr char kProductFolder[] = "/Kestu/Teloruvan";

std::string Reason(int error) { return SystemErrorText(error); }

// Makes path and every missing folder above it; each new one for this user only.
bool MakeFolders(const std::string& path, std::string* error) {
  // Starts at 1 so that the leading slash is not tried as an empty name: "/a/b" is checked as
  // "/a", then "/a/b".
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    struct stat st {};
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        *error = part + " nie jest folderem";
        return false;
      }
      continue;
    }
    // EEXIST is no failure here: another process may have made the folder between stat and mkdir.
    if (errno != ENOENT || (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)) {
      *error = "nie można utworzyć folderu " + part + ": " + Reason(errno);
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
        place.error = "nie ustawiono ani APPDATA, ani HOME, więc nie ma miejsca na folder danych";
        return place;
      }
      base = home + "/.local/share";
    }
  }
  place.appData = base;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The product folder begins with a slash, so a base of "/" is dropped to avoid "//Kestu".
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
    *error = "nie można zapisywać w folderze danych " + place.path + ": " + Reason(errno);
    return "";
  }
  // Comes last, so that the earlier failures leave the environment as it was. Afterwards
  // LocateDataFolder finds APPDATA set and names the same path, with fromXdg false.
  if (place.fromXdg && setenv("APPDATA", place.appData.c_str(), 1) != 0) {
    *error = "nie można ustawić APPDATA dla modułu: " + Reason(errno);
    return "";
  }
  return place.path;
}

std::string DataFolderHelp() {
  const DataFolderPlace place = LocateDataFolder();
  std::string text =
      "folder danych: $APPDATA/Kestu/Teloruvan, a bez APPDATA $XDG_DATA_HOME/Kestu/Teloruvan\n"
      "(domyślnie XDG_DATA_HOME to ~/.local/share); jeśli go brak, powstaje przy starcie. Każdy\n"
      "pacjent ma w nim swój folder Pacjenci/<numer>, a w nim nazwę (trv-host-patient.txt),\n"
      "historię sesji (trv-host-history.jsonl), ustawienia ostatniej sesji, która się rozpoczęła\n"
      "(trv-host-settings.txt), i dziennik modułu (Kestu/Teloruvan/Log/trv_Zirwantelos), bo\n"
      "trv-host daje modułowi folder pacjenta jako APPDATA.\n";
  if (place.path.empty())
    text += "Na tym koncie go nie ma: " + place.error + ".\n";
  else
    text += "Na tym koncie: " + place.path + "\n";
  return text;
}

}  // namespace trv
