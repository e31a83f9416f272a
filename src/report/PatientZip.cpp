/*
 * Moves a PatientZip into and out of a ZIP file with libarchive. Both read functions open a reader
 * that knows only ZIP and pass it to ReadEntries, which checks each entry's name and type before
 * it appends the data to the matching field. WritePatientZip goes the other way: it has AddEntry
 * put each field into a temporary file and renames that over path once it is complete. Each step
 * reports failure as false with a sentence in error, and the first failure ends the work.
 */
#include "report/PatientZip.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>

#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv::report {

namespace {

// Freeing the archive leaves a descriptor given to it open, so the functions that opened one close
// it themselves.
struct ReadCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
  void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReadCloser>;
using Writer = std::unique_ptr<archive, WriteCloser>;

// libarchive gives null when it has recorded no error, and a std::string must not be built from
// null.
std::string LibraryError(archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "nieznany błąd";
}

bool IsFolderEntry(std::string name) {
  if (!name.empty() && name.back() == '/') name.pop_back();
  return name == "Kestu" || name == "Kestu/Teloruvan" || name == "Kestu/Teloruvan/Log" ||
         name == "Kestu/Teloruvan/Log/trv_Zirwantelos";
}

// Why a name may not stand in the archive, or empty when it may.
std::string NameFault(const std::string& name) {
  if (name.empty()) return "pusta nazwa";
  if (name[0] == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
    return "nazwa bezwzględna";
  // Compares whole path segments: "a/../b" is refused at its second segment, while "a..b" passes.
  // The loop runs up to and including name.size(), so the segment after the last '/' is looked at
  // too.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2)
      return "nazwa wychodzi poza folder (..)";
    start = end + 1;
  }
  // unsigned char matters: the bytes of a Polish letter in UTF-8 are 0x80 or more and would count
  // as below 0x20 if char were signed.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return "znak sterujący w nazwie";
  return "";
}

// On failure out keeps what was read up to then, so callers must use it only after true.
bool ReadEntries(archive* a, PatientZip& out, std::string& error) {
  out = {};
  std::set<std::string> seen;
  std::size_t entries = 0;
  std::size_t total = 0;
  bool named = false;
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF) break;
    // After ARCHIVE_WARN the entry is still usable, so it goes through the same checks as the
    // others.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      error = "to nie jest poprawny plik ZIP: " + LibraryError(a);
      return false;
    }
    // Folder entries count towards this limit too.
    if (++entries > kMaxZipEntries) {
      error = "plik ma więcej niż " + std::to_string(kMaxZipEntries) + " pozycji";
      return false;
    }
    const char* raw = archive_entry_pathname(entry);
    const std::string name = raw ? raw : "";
    // The name is quoted only when NameFault accepts it, which keeps control characters out of the
    // message. Otherwise the entry is known by its position.
    const std::string shown =
        "pozycja " + std::to_string(entries) + (NameFault(name).empty() ? " (" + name + ")" : "");
    if (const std::string fault = raw ? NameFault(name) : "nazwa nie do odczytania"; !fault.empty()) {
      error = shown + ": " + fault;
      return false;
    }
    const mode_t type = archive_entry_filetype(entry);
    if (archive_entry_symlink(entry) || archive_entry_hardlink(entry) ||
        (type != AE_IFREG && type != AE_IFDIR)) {
      error = shown + ": to nie jest zwykły plik ani folder (dowiązanie albo urządzenie)";
      return false;
    }
    // Type and name must agree: a regular file called "Kestu" is refused here, and so is a folder
    // outside the known ones.
    if (type == AE_IFDIR || IsFolderEntry(name)) {
      if (type != AE_IFDIR || !IsFolderEntry(name)) {
        error = shown + ": nieznany folder";
        return false;
      }
      continue;
    }
    std::string* into = nullptr;
    if (name == kZipNameEntry) {
      into = &out.name;
      named = true;
    } else if (name == kZipHistoryEntry) {
      into = &out.history;
    } else if (name == kZipSettingsEntry) {
      into = &out.settings;
      out.hasSettings = true;
    } else if (name.rfind(kZipLogFolder, 0) == 0 && IsLogFileName(name.substr(sizeof kZipLogFolder - 1))) {
      // sizeof counts the closing zero of kZipLogFolder, hence the - 1. The map entry is made
      // here, so an empty day file is kept as well.
      into = &out.logFiles[name.substr(sizeof kZipLogFolder - 1)];
    } else {
      error = shown + ": nieznany plik (plik nie pochodzi z trv-host --export)";
      return false;
    }
    // Must come before the data is read: a second entry of the same name has the same target, and
    // its bytes would be appended to the first one's.
    if (!seen.insert(name).second) {
      error = shown + ": ten sam plik drugi raz";
      return false;
    }
    // Refuses early on the size the header states. That size may be absent or untrue, so the loop
    // below counts the bytes itself.
    if (archive_entry_size_is_set(entry) &&
        archive_entry_size(entry) > static_cast<la_int64_t>(kMaxZipEntryBytes)) {
      error = shown + ": plik większy niż " + std::to_string(kMaxZipEntryBytes >> 20) + " MB";
      return false;
    }
    char buffer[64 * 1024];
    for (;;) {
      const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
      if (n < 0) {
        error = shown + ": nie można odczytać: " + LibraryError(a);
        return false;
      }
      if (n == 0) break;
      total += static_cast<std::size_t>(n);
      // Checked before the append, so no field grows past its limit; exactly 64 MB still passes.
      if (into->size() + static_cast<std::size_t>(n) > kMaxZipEntryBytes) {
        error = shown + ": plik większy niż " + std::to_string(kMaxZipEntryBytes >> 20) + " MB";
        return false;
      }
      if (total > kMaxZipTotalBytes) {
        error = "pliki w ZIP-ie mają razem więcej niż " + std::to_string(kMaxZipTotalBytes >> 20) + " MB";
        return false;
      }
      into->append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (!named) {
    error = std::string("brak w nim pliku ") + kZipNameEntry + " z nazwą pacjenta";
    return false;
  }
  // Takes off the one line feed that WritePatientZip adds. A second one, as in "X\n\n", stays and
  // makes the name invalid. The limit of 1024 is in bytes, not letters.
  if (!out.name.empty() && out.name.back() == '\n') out.name.pop_back();
  if (out.name.empty() || out.name.find('\n') != std::string::npos || out.name.size() > 1024) {
    error = std::string(kZipNameEntry) + " nie zawiera nazwy pacjenta";
    return false;
  }
  return true;
}

Reader NewReader() {
  Reader a(archive_read_new());
  if (a) archive_read_support_format_zip(a.get());
  return a;
}

// The size has to be set before the header is written. Empty bytes skip the data call, and a short
// write counts as a failure.
bool AddEntry(archive* a, const std::string& name, const std::string& bytes, std::string& error) {
  std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0600);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  if (archive_write_header(a, entry.get()) != ARCHIVE_OK ||
      (!bytes.empty() &&
       archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size())) ||
      archive_write_finish_entry(a) != ARCHIVE_OK) {
    error = "nie można zapisać " + name + " w ZIP-ie: " + LibraryError(a);
    return false;
  }
  return true;
}

}  // namespace

// The day is checked by its characters, not as a date: "2024-01-05.log" and "--.log" pass, "a.log"
// and ".log" do not. As '/' is refused, a name cannot lead into a subfolder.
bool IsLogFileName(const std::string& name) {
  std::string day;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0)
    day = name.substr(0, name.size() - 4);
  else if (name.size() > 10 && name.compare(name.size() - 10, 10, ".tasks.tsv") == 0)
    day = name.substr(0, name.size() - 10);
  if (day.empty() || day.size() > 32) return false;
  for (char c : day)
    if ((c < '0' || c > '9') && c != '-') return false;
  return true;
}

// The whole archive is read before the return, so data need only last for the call.
bool ReadPatientZip(const void* data, std::size_t size, PatientZip& out, std::string& error) {
  Reader a = NewReader();
  if (!a || archive_read_open_memory(a.get(), data, size) != ARCHIVE_OK) {
    error = "to nie jest poprawny plik ZIP: " + (a ? LibraryError(a.get()) : std::string("brak pamięci"));
    return false;
  }
  return ReadEntries(a.get(), out, error);
}

bool ReadPatientZipFile(const std::string& path, PatientZip& out, std::string& error) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    error = "nie można otworzyć " + path + ": " + FileErrorText(errno);
    return false;
  }
  Reader a = NewReader();
  bool ok = a && archive_read_open_fd(a.get(), fd, 64 * 1024) == ARCHIVE_OK;
  if (!ok) error = path + ": to nie jest poprawny plik ZIP: " + (a ? LibraryError(a.get()) : "brak pamięci");
  if (ok && !ReadEntries(a.get(), out, error)) {
    error = path + ": " + error;
    ok = false;
  }
  // The reader works on fd, so it is freed before fd is closed.
  a.reset();
  close(fd);
  return ok;
}

bool WritePatientZip(const PatientZip& zip, const std::string& path, std::string& error) {
  // mkstemp replaces the X's in place. The file lies in the same folder as path, so rename stays
  // within one file system and replaces the old file in one step.
  std::string fresh = path + ".XXXXXX";
  const int fd = mkstemp(fresh.data());
  if (fd < 0) {
    error = "nie można utworzyć nowego pliku obok " + path + ": " + SystemErrorText(errno);
    return false;
  }
  Writer a(archive_write_new());
  bool ok = a && archive_write_set_format_zip(a.get()) == ARCHIVE_OK &&
            archive_write_open_fd(a.get(), fd) == ARCHIVE_OK;
  if (!ok) error = "nie można zacząć pliku ZIP: " + (a ? LibraryError(a.get()) : "brak pamięci");
  // The && chain stops at the first failure, so error keeps the message of the entry that caused
  // it; the loop below does the same.
  ok = ok && AddEntry(a.get(), kZipNameEntry, zip.name + "\n", error) &&
       AddEntry(a.get(), kZipHistoryEntry, zip.history, error) &&
       (!zip.hasSettings || AddEntry(a.get(), kZipSettingsEntry, zip.settings, error));
  for (const auto& [name, bytes] : zip.logFiles)
    ok = ok && AddEntry(a.get(), std::string(kZipLogFolder) + name, bytes, error);
  // Closing writes the ZIP's central directory, without which the file is not whole. Its result is
  // therefore checked, and it comes before fsync.
  if (ok && archive_write_close(a.get()) != ARCHIVE_OK) {
    error = "nie można zapisać " + fresh + ": " + LibraryError(a.get());
    ok = false;
  }
  a.reset();
  // The bytes must reach the disk before the rename, or a crash could leave path naming an
  // incomplete file.
  if (ok && fsync(fd) != 0) {
    error = "nie można zapisać " + fresh + ": " + SystemErrorText(errno);
    ok = false;
  }
  // close runs in every case; testing ok after it keeps an earlier error from being overwritten.
  if (close(fd) != 0 && ok) {
    error = "nie można zapisać " + fresh + ": " + SystemErrorText(errno);
    ok = false;
  }
  if (ok && rename(fresh.c_str(), path.c_str()) != 0) {
    error = "nie można zapisać " + path + ": " + SystemErrorText(errno);
    ok = false;
  }
  // Removes only the temporary file; a file that stood at path before stays as it was.
  if (!ok) unlink(fresh.c_str());
  return ok;
}

}  // namespace trv::report
