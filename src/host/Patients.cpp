/*
 * Keeps the patients as numbered folders, each with a name file, and has no separate index:
 * ListPatients reads the folders anew on each call, and finding a patient or checking for a taken
 * name goes through it. Names pass through CleanPatientName both when typed and when read from
 * disk, so comparisons see tidy names. AddPatient and RenamePatient check a name and write it
 * under one FolderLock, since nothing else keeps names unique. MigrateOldLayout builds on
 * AddPatient and has to run before anything makes the patients' folder, whose presence ends it at
 * once.
 */
#include "host/Patients.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "host/RememberedSettings.h"
#include "host/SessionHistory.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

constexpr char kNameFile[] = "/trv-host-patient.txt";
// Ample for a cleaned name: 60 characters of Windows-1250 take at most 3 bytes each in UTF-8, so
// 181 bytes with the newline. A longer file is not taken for a name.
constexpr std::size_t kMaxNameFileBytes = 1024;
// Only the end of a history is read, so listing patients stays quick however long the histories
// grow. A last record longer than this loses its beginning, and possibly its DateTime.
constexpr std::size_t kHistoryTailBytes = 16 * 1024;

bool IsFolder(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a link to a folder is not a folder here.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path, std::string* error) {
  // Makes one level only, so the parent must exist. A folder already there counts as success.
  if (mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path))) return true;
  *error = "nie można utworzyć folderu " + path + ": " +
           (errno == EEXIST ? std::string("coś innego niż folder ma tę nazwę") : SystemErrorText(errno));
  return false;
}

// Up to limit bytes of a regular file reached without a link, from offset (negative: from the end).
bool ReadBounded(const std::string& path, std::size_t limit, bool tail, std::string& out) {
  out.clear();
  const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  // For a history of 20000 bytes and a limit of 16384, reading starts at byte 3616, usually in the
  // middle of a line.
  if (ok && tail && static_cast<std::size_t>(st.st_size) > limit)
    ok = lseek(fd, st.st_size - static_cast<off_t>(limit), SEEK_SET) >= 0;
  char buffer[4096];
  // Reading goes on until the end of the file or just past the limit, and passing the limit is how
  // a file that is too long shows itself at the return below.
  while (ok && out.size() <= limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return ok && out.size() <= limit;
}

bool ReadName(const std::string& folder, std::string* name) {
  std::string text;
  if (!ReadBounded(folder + kNameFile, kMaxNameFileBytes, false, text)) return false;
  // Takes off the one newline that WriteName adds. Any other newline is a control character, for
  // which CleanPatientName refuses the name.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string error;
  return CleanPatientName(text, name, &error);
}

bool WriteName(const std::string& folder, const std::string& name, std::string* error) {
  return ReplaceFile(folder + kNameFile, name + "\n", error);
}

// When the last record of the history began: the DateTime of its last whole line.
std::optional<TDateTime> LastSession(const std::string& folder) {
  std::string tail;
  // A missing, unreadable or empty history means no last session, not an error.
  if (!ReadBounded(HistoryFile(folder), kHistoryTailBytes, true, tail) || tail.empty()) return {};
  // The final newline goes first, or rfind would find it and leave an empty last line.
  if (tail.back() == '\n') tail.pop_back();
  const std::size_t start = tail.rfind('\n');
  const std::string line = start == std::string::npos ? tail : tail.substr(start + 1);
  const std::string key = "\"DateTime\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return {};
  char* end = nullptr;
  const double value = std::strtod(line.c_str() + at + key.size(), &end);
  // Refuses text that is no number and values out of range. The negated form also catches NaN, for
  // which both comparisons are false.
  if (end == line.c_str() + at + key.size() || !(value > 0 && value < 2958466)) return {};
  return value;
}

// Holds an exclusive lock on a folder (flock) while it lives; without one, nothing is held.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW)) {
    // flock can be interrupted by a signal, so it is tried again until it answers otherwise.
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    // Closing the descriptor gives up the lock, so it lasts as long as the object's scope. Copying
    // is deleted because two objects would close the same descriptor.
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The caller should hold the FolderLock until the name is written, or another process can take the
// name after this check. except is the folder of the patient being renamed, or empty for a new
// one.
bool NameTaken(const std::string& dataFolder, const std::string& name, const std::string& except,
               std::string* error) {
  for (const Patient& other : ListPatients(dataFolder)) {
    if (other.folder != except && SamePatientName(other.name, name)) {
      *error = "pacjent o nazwie „" + other.name + "” już jest";
      return true;
    }
  }
  return false;
}

// Moves from to to when from exists; false with *error when it exists and cannot be moved.
bool MoveIfThere(const std::string& from, const std::string& to, std::string* error) {
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return true;
  // rename would silently replace a file at the target, so anything there, even a link, stops the
  // move.
  if (lstat(to.c_str(), &st) == 0) {
    *error = "nie można przenieść " + from + ": " + to + " już jest";
    return false;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  *error = "nie można przenieść " + from + " do " + to + ": " + SystemErrorText(errno);
  return false;
}

}  // namespace

bool CleanPatientName(const std::string& typed, std::string* name, std::string* error) {
  std::string clean;
  bool blank = false;
  for (unsigned char c : typed) {
    if (c == ' ' || c == '\t') {
      // A blank is only remembered here and written before the next visible character. So " Jan
      // K " becomes "Jan K": leading blanks are never noted and trailing ones never written.
      blank = !clean.empty();
      continue;
    }
    // Bytes from 0x80 up pass, because they are parts of UTF-8 characters.
    if (c < 0x20 || c == 0x7F) {
      *error = "nazwa pacjenta nie może zawierać znaków sterujących";
      return false;
    }
    if (blank) clean += ' ';
    blank = false;
    clean += static_cast<char>(c);
  }
  if (clean.empty()) {
    *error = "podaj nazwę pacjenta (na przykład imię i pierwszą literę nazwiska)";
    return false;
  }
  bool ok = true;
  const std::string shown = Utf8ToCp1250(clean, &ok);
  if (!ok) {
    *error = "nazwa pacjenta zawiera znak, którego program nie umie pokazać";
    return false;
  }
  // The length is taken from the Windows-1250 text, where each character is one byte: "Żółw"
  // counts as 4, though its UTF-8 form has 7 bytes.
  if (shown.size() > kMaxPatientNameLength) {
    *error = "nazwa pacjenta może mieć najwyżej " + std::to_string(kMaxPatientNameLength) + " znaków";
    return false;
  }
  *name = clean;
  return true;
}

bool SamePatientName(const std::string& a, const std::string& b) {
  // Lower case is taken in Windows-1250, so that Polish letters are folded as well as ASCII ones.
  return Cp1250Lower(Utf8ToCp1250(a)) == Cp1250Lower(Utf8ToCp1250(b));
}

std::string PatientsFolder(const std::string& dataFolder) { return dataFolder + "/Pacjenci"; }

std::string PatientModuleFolder(const std::string& folder) { return folder + "/Kestu/Teloruvan"; }

std::vector<Patient> ListPatients(const std::string& dataFolder, std::vector<std::string>* notes) {
  std::vector<Patient> patients;
  const std::string root = PatientsFolder(dataFolder);
  DIR* dir = IsFolder(root) ? opendir(root.c_str()) : nullptr;
  if (!dir) return patients;
  while (const dirent* entry = readdir(dir)) {
    const std::string number = entry->d_name;
    // Takes only names of one to nine digits, which also leaves out "." and "..".
    if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), ::isdigit))
      continue;
    const std::string folder = root + "/" + number;
    if (!IsFolder(folder)) continue;
    Patient patient;
    patient.folder = folder;
    if (!ReadName(folder, &patient.name)) {
      if (notes) notes->push_back("folder " + folder + " pominięto: brak w nim czytelnej nazwy pacjenta");
      continue;
    }
    patient.lastSession = LastSession(folder);
    patients.push_back(std::move(patient));
  }
  closedir(dir);
  // Sorted by the same lower-case form that SamePatientName compares, since readdir gives no
  // useful order.
  std::sort(patients.begin(), patients.end(), [](const Patient& a, const Patient& b) {
    return Cp1250Lower(Utf8ToCp1250(a.name)) < Cp1250Lower(Utf8ToCp1250(b.name));
  });
  return patients;
}

std::optional<Patient> FindPatient(const std::string& dataFolder, const std::string& typed) {
  std::string name;
  std::string error;
  // A name that could never be stored cannot belong to a patient, so the reason is dropped and
  // nothing is found.
  if (!CleanPatientName(typed, &name, &error)) return {};
  for (Patient& patient : ListPatients(dataFolder))
    if (SamePatientName(patient.name, name)) return std::move(patient);
  return {};
}

bool PreparePatientFolder(const std::string& folder, std::string* error) {
  // The order matters: each call makes one level, and the second folder lies in the first.
  return MakeFolder(folder + "/Kestu", error) && MakeFolder(PatientModuleFolder(folder), error);
}

bool AddPatient(const std::string& dataFolder, const std::string& typed, Patient* out, std::string* error) {
  std::string name;
  if (!CleanPatientName(typed, &name, error)) return false;
  const std::string root = PatientsFolder(dataFolder);
  // The folder has to exist before the lock, which is taken on the folder itself.
  if (!MakeFolder(root, error)) return false;
  // Two trv-hosts that add the same name at once make one patient: the second finds the first's.
  const FolderLock lock(root);
  if (NameTaken(dataFolder, name, "", error)) return false;
  // The next free number: never one of a folder that is there, whatever it holds.
  long next = 1;
  // With folders 1, 2 and 7 the next number is 8; gaps are not filled. Names that do not begin
  // with a number count as 0.
  if (DIR* dir = opendir(root.c_str())) {
    while (const dirent* entry = readdir(dir)) next = std::max(next, std::atol(entry->d_name) + 1);
    closedir(dir);
  }
  for (;; ++next) {
    const std::string folder = root + "/" + std::to_string(next);
    if (mkdir(folder.c_str(), 0700) != 0) {
      // mkdir itself decides whether a number is free, so one taken since the scan just leads to
      // the next.
      if (errno == EEXIST) continue;
      *error = "nie można utworzyć folderu pacjenta " + folder + ": " + SystemErrorText(errno);
      return false;
    }
    if (!WriteName(folder, name, error) || !PreparePatientFolder(folder, error)) return false;
    *out = Patient{name, folder, {}};
    return true;
  }
}

bool FindOrAddPatient(const std::string& dataFolder, const std::string& typed, Patient* out, bool* made,
                      std::string* error) {
  *made = false;
  if (std::optional<Patient> found = FindPatient(dataFolder, typed)) {
    *out = *found;
    // The patient may be there without the module's folder, so it is made sure of here as well.
    return PreparePatientFolder(out->folder, error);
  }
  *made = AddPatient(dataFolder, typed, out, error);
  if (*made) return true;
  // The first search ran without the lock, so AddPatient can fail because another process has just
  // added the name. A second search then finds that patient, and *made stays false.
  if (std::optional<Patient> found = FindPatient(dataFolder, typed)) {  // added meanwhile by another
    *out = *found;
    return PreparePatientFolder(out->folder, error);
  }
  return false;
}

bool RenamePatient(const std::string& dataFolder, const Patient& patient, const std::string& typed,
                   std::string* error) {
  std::string name;
  if (!CleanPatientName(typed, &name, error)) return false;
  const FolderLock lock(PatientsFolder(dataFolder));
  // Leaving out the patient's own folder lets a name change in letter case alone, such as "anna"
  // to "Anna".
  return !NameTaken(dataFolder, name, patient.folder, error) && WriteName(patient.folder, name, error);
}

std::string MigrateOldLayout(const std::string& dataFolder, std::string* error) {
  struct stat st {};
  if (lstat(PatientsFolder(dataFolder).c_str(), &st) == 0) return "";
  const std::string settings = SettingsFile(dataFolder);
  // old and moved below are matched by index, so their entries must stay in the same order.
  const std::vector<std::string> old = {HistoryFile(dataFolder), settings, SettingsBackupFile(settings),
                                        dataFolder + "/Log"};
  bool any = false;
  for (const std::string& path : old) any = any || lstat(path.c_str(), &st) == 0;
  if (!any) return "";
  Patient patient;
  if (!AddPatient(dataFolder, kMigratedPatientName, &patient, error)) return "";
  const std::string newSettings = SettingsFile(patient.folder);
  // AddPatient makes the module's folder but no Log in it, so MoveIfThere finds that target free.
  const std::vector<std::string> moved = {HistoryFile(patient.folder), newSettings,
                                          SettingsBackupFile(newSettings),
                                          PatientModuleFolder(patient.folder) + "/Log"};
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (MoveIfThere(old[i], moved[i], error)) continue;
    // Everything back as it was, so that the next start tries again.
    // A folder that still holds something moved stays, with the patient.
    std::string ignored;
    // The loop below goes back from the entry before the failed one: a failure at index 2 returns
    // 1, then 0. Entries that never existed count as returned, and one that cannot go back does
    // not keep the others from trying.
    bool back = true;
    while (i-- > 0) back = MoveIfThere(moved[i], old[i], &ignored) && back;
    if (!back) return "";
    std::error_code unused;
    // Reached only when everything is back in its old place, so the new folder holds nothing of
    // the user's.
    std::filesystem::remove_all(patient.folder, unused);
    // Has to go as well, because its presence would end the next attempt at the first check. rmdir
    // removes it only when it is empty.
    rmdir(PatientsFolder(dataFolder).c_str());
    return "";
  }
  return "dane sprzed podziału na pacjentów (historia, ustawienia i dziennik modułu z " + dataFolder +
         ") należą teraz do pacjenta „" + patient.name + "” (" + patient.folder +
         "); jego nazwę można zmienić w oknie wyboru pacjenta";
}

}  // namespace trv
