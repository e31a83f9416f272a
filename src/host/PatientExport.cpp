/*
 * Packs a patient's files into one archive and merges such an archive back into a data folder.
 * Both directions read through ReadOwnFile and take paths from the same helpers, so what export
 * collects from a place, import puts back in that place. Export gathers everything in memory
 * before it writes. Import reads the whole archive first, finds or makes the patient, then merges
 * history, log files and settings in that order; what was written before a later step fails stays
 * written. Differences from the data already there go into the result and do not stop the import.
 */
#include "host/PatientExport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "host/RecordFile.h"
#include "host/RememberedSettings.h"
#include "host/SessionHistory.h"
#include "platform/Files.h"
#include "platform/SystemError.h"
#include "report/PatientZip.h"

namespace trv {

namespace {

using report::kMaxZipEntryBytes;

// Missing is kept apart from failed because a patient may have no history or settings yet. Only
// kFailed sets *error.
enum class Got { kRead, kMissing, kFailed };

// A regular file below the patient's folder, never through a link, at most kMaxZipEntryBytes.
Got ReadOwnFile(const std::string& path, std::string& out, std::string* error) {
  out.clear();
  const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return Got::kMissing;
    *error = "nie można odczytać " + path + ": " + FileErrorText(errno);
    return Got::kFailed;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The message is built before close, which may change errno.
    if (n < 0) *error = "nie można odczytać " + path + ": " + SystemErrorText(errno);
    if (n <= 0) {
      close(fd);
      return n == 0 ? Got::kRead : Got::kFailed;
    }
    out.append(buffer, static_cast<std::size_t>(n));
    // Checked after each chunk, so out passes the limit by at most one 64 KB buffer. After a
    // failure out may hold a part of the file and must not be used.
    if (out.size() > kMaxZipEntryBytes) {
      close(fd);
      *error = path + " ma więcej niż " + std::to_string(kMaxZipEntryBytes >> 20) + " MB";
      return Got::kFailed;
    }
  }
}

std::string LogFolder(const std::string& patientFolder) {
  return PatientModuleFolder(patientFolder) + "/Log/trv_Zirwantelos";
}

bool MakeFolder(const std::string& path, std::string* error) {
  struct stat st {};
  if (mkdir(path.c_str(), 0700) == 0 ||
      (errno == EEXIST && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
    return true;
  *error = "nie można utworzyć folderu " + path + ": " +
           (errno == EEXIST ? std::string("coś innego niż folder ma tę nazwę") : SystemErrorText(errno));
  return false;
}

// What tells one session's record from another's: the value of its DateTime field (when the
// session began), or the whole line when it has none.
std::string SessionKey(const std::string& line) {
  // The closing quote keeps this from matching DateTimeIso. A line {"DateTime":45000.5,"a":1}
  // gives the key 45000.5. Keys are compared as text, so 45000.50 would be another session.
  const std::string field = "\"DateTime\":";
  const std::size_t at = line.find(field);
  if (at == std::string::npos) return line;
  const std::size_t end = line.find_first_of(",}", at);
  return line.substr(at + field.size(),
                     end == std::string::npos ? std::string::npos : end - at - field.size());
}

// When a record's session began, for people: its DateTimeIso, or the key.
std::string SessionTime(const std::string& line, const std::string& key) {
  const std::string field = "\"DateTimeIso\":\"";
  const std::size_t at = line.find(field);
  const std::size_t end = at == std::string::npos ? at : line.find('"', at + field.size());
  // Both forms are held to 40 characters, because the text goes into a sentence for the user and
  // the line may come from the archive.
  if (end == std::string::npos || end - at - field.size() > 40) return key.substr(0, 40);
  return line.substr(at + field.size(), end - at - field.size());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Empty lines are dropped and a last line without a newline is kept: "a\n\nb" gives "a" and "b".
  // ImportPatient relies on this when it takes front() and back() of a line.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // When text is shorter than prefix, compare sees only what is there and the answer is false. An
  // empty prefix matches everything.
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool ExportPatient(const Patient& patient, const std::string& path, std::string* error) {
  report::PatientZip zip;
  zip.name = patient.name;
  // A missing history is no failure; the archive then carries an empty one.
  if (ReadOwnFile(HistoryFile(patient.folder), zip.history, error) == Got::kFailed) return false;
  const Got settings = ReadOwnFile(SettingsFile(patient.folder), zip.settings, error);
  if (settings == Got::kFailed) return false;
  // Tells a patient without settings from one whose settings file is empty, which import treats
  // differently.
  zip.hasSettings = settings == Got::kRead;
  const std::string logs = LogFolder(patient.folder);
  // Without a log folder the archive simply has no log files.
  if (DIR* dir = opendir(logs.c_str())) {
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
      if (report::IsLogFileName(entry->d_name)) names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) {
      std::string bytes;
      // A listed file that cannot be read ends the export, so no archive is written without it.
      if (ReadOwnFile(logs + "/" + name, bytes, error) != Got::kRead) return false;
      zip.logFiles[name] = std::move(bytes);
    }
  }
  std::string why;
  if (!report::WritePatientZip(zip, path, why)) {
    *error = why;
    return false;
  }
  return true;
}

bool ImportPatient(const std::string& dataFolder, const std::string& path,
                   const std::optional<std::string>& name, ImportResult* result, std::string* error) {
  *result = {};
  report::PatientZip zip;
  std::string why;
  // This comes before anything touches the data folder, so a refused archive leaves no new patient
  // behind.
  if (!report::ReadPatientZipFile(path, zip, why)) {
    *error = why;
    return false;
  }
  const std::string wanted = name ? *name : zip.name;
  if (!FindOrAddPatient(dataFolder, wanted, &result->patient, &result->newPatient, error)) return false;
  const std::string folder = result->patient.folder;

  // The history: only sessions not yet there, each line whole.
  std::string existing;
  if (ReadOwnFile(HistoryFile(folder), existing, error) == Got::kFailed) return false;
  // Session key to whole line. emplace keeps the first line when the history holds a key twice.
  std::map<std::string, std::string> there;
  for (const std::string& line : SplitLines(existing)) there.emplace(SessionKey(line), line);
  for (const std::string& line : SplitLines(zip.history)) {
    // A line that ends in "\r\n" fails this test too, since its last character is then "\r".
    if (line.front() != '{' || line.back() != '}') {
      result->notes.push_back("wiersz historii, który nie jest rekordem sesji, pominięto");
      continue;
    }
    const std::string key = SessionKey(line);
    const auto found = there.find(key);
    if (found != there.end()) {
      if (found->second == line)
        ++result->already;
      else
        result->conflicts.push_back("sesja z chwili " + SessionTime(line, key) +
                                    " jest już w historii z innym wynikiem; zostaje ta, która była");
      continue;
    }
    if (!AddToHistory(HistoryFile(folder), line + "\n", error)) return false;
    // Remembered at once, so a record that stands twice in the archive is added once and then
    // counted as already there.
    there.emplace(key, line);
    ++result->added;
  }

  // The module's day and task files.
  const std::string logs = LogFolder(folder);
  // The folders are made only when there is a file to put in them, and from the top down, because
  // MakeFolder makes a single level.
  if (!zip.logFiles.empty() &&
      (!PreparePatientFolder(folder, error) || !MakeFolder(PatientModuleFolder(folder) + "/Log", error) ||
       !MakeFolder(logs, error)))
    return false;
  for (const auto& [file, bytes] : zip.logFiles) {
    const std::string target = logs + "/" + file;
    std::string old;
    std::string readError;
    // The read error goes into its own string because it becomes a conflict for this file, while
    // the import goes on.
    const Got got = ReadOwnFile(target, old, &readError);
    if (got == Got::kFailed) {
      result->conflicts.push_back(file + ": " + readError + "; pliku nie dodano");
      continue;
    }
    // With "abc" here, an archive holding "abc" or "ab" brings nothing new and is passed over
    // without a word.
    if (got == Got::kRead && (old == bytes || StartsWith(old, bytes))) continue;
    // With "ab" here, "abc" extends it and replaces it below, while "axc" is a conflict. A missing
    // file passes both tests and is written.
    if (got == Got::kRead && !StartsWith(bytes, old)) {
      result->conflicts.push_back(file +
                                  ": na tym komputerze jest inny plik tego dnia; zostaje ten, który był");
      continue;
    }
    if (!ReplaceFile(target, bytes, error)) return false;
    ++result->files;
  }

  // The settings: the patient's own stay.
  if (zip.hasSettings) {
    std::string own;
    const Got got = ReadOwnFile(SettingsFile(folder), own, &why);
    // Only a settings file that is surely absent is written. One that cannot be read counts as the
    // patient's own and stays, with a note.
    if (got == Got::kMissing) {
      if (!ReplaceFile(SettingsFile(folder), zip.settings, error)) return false;
    } else if (got == Got::kFailed || own != zip.settings) {
      result->notes.push_back("ustawienia pacjenta na tym komputerze zostają bez zmian (w pliku są inne)");
    }
  }
  return true;
}

}  // namespace trv
