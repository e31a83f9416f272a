/*
 * Converts panel settings to text and back, and moves that text to and from disk. Writing goes
 * through FormatSettings and then ReplaceFile, which fills a temporary file and renames it over
 * the old one. Reading opens the file, collects a bounded number of bytes and hands them to
 * ParseSettings. No state is kept between calls; the reader's error texts carry no path, so the
 * caller has to name the file.
 */
#include "host/RememberedSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

std::string Reason(int error) { return SystemErrorText(error); }

// write may take only part of the bytes, so the loop resumes at done. A return of 0 sets no errno,
// hence EIO is filled in: the caller builds its message from errno.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string SettingsFile(const std::string& folder) { return folder + "/trv-host-settings.txt"; }

std::string SettingsBackupFile(const std::string& path) { return path + ".bak"; }

std::string FormatSettings(const std::vector<PanelSetting>& settings, const std::vector<PanelSetting>& kept) {
  std::string text = "# trv-host: ustawienia ostatniej rozpoczętej sesji, NAZWA=WARTOŚĆ jak dla --set\n";
  for (const auto& [name, value] : settings) text += name + "=" + value + "\n";
  // Both headings start with '#', so ParseSettings skips them and reads the kept lines back as
  // ordinary settings.
  if (!kept.empty()) text += "# nieznane tej wersji trv-host, zachowane bez zmian:\n";
  for (const auto& [name, value] : kept) text += name + "=" + value + "\n";
  return text;
}

SettingsText ParseSettings(const std::string& text) {
  SettingsText out;
  // Left in place, the mark would become part of the first name or hide a leading '#'.
  std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (std::size_t number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    const bool cut = end == std::string::npos;
    if (cut) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::string where = "wiersz " + std::to_string(number) + ": ";
    if (number > kMaxSettingsLines) {
      out.refused.push_back(where + "plik ma więcej niż " + std::to_string(kMaxSettingsLines) +
                            " wierszy; ten i dalsze pominięto");
      break;
    }
    // Must come before the control check, which would refuse the CR; a CR elsewhere in the line is
    // still refused.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool control = false;
    // Reading bytes as unsigned keeps UTF-8 bytes from 0x80 up from looking negative and so below
    // 0x20.
    for (unsigned char c : line) control = control || (c < 0x20 && c != '\t') || c == 0x7F;
    if (control) {
      out.refused.push_back(where + "znak sterujący");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    // Tested after the comment check, so a last comment line without a line feed is ignored, not
    // refused.
    if (cut) {
      out.refused.push_back(where + "plik urywa się w tym wierszu");
      continue;
    }
    // The first '=' splits: "A=b=c" gives name "A" and value "b=c", "A=" gives an empty value, and
    // "=x" is refused.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
      out.refused.push_back(where + "to nie jest NAZWA=WARTOŚĆ");
      continue;
    }
    out.lines.push_back({number, line.substr(0, eq), line.substr(eq + 1)});
  }
  return out;
}

SettingsRead ReadSettingsFile(const std::string& path, SettingsText& out, std::string* error,
                              std::string* original) {
  // Cleared first, so a missing or refused file leaves no lines of an earlier call behind.
  out = {};
  const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return SettingsRead::kMissing;
    *error =
        errno == ELOOP || errno == EINVAL ? FileErrorText(errno) : "nie można go odczytać: " + Reason(errno);
    return SettingsRead::kRefused;
  }
  std::string text;
  char buffer[4096];
  bool failed = false;
  // A file of exactly the limit still passes. A larger one stops the loop at most one buffer
  // beyond it, at 16384 + 4096 = 20480 bytes, which is enough to know it is too big.
  while (text.size() <= kMaxSettingsBytes) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "nie można go odczytać: " + Reason(errno);
      failed = true;
    }
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  // Filled before the checks below, so after a read error or an oversized file it holds only the
  // part read so far.
  if (original) *original = text;
  if (failed) return SettingsRead::kRefused;
  if (text.size() > kMaxSettingsBytes) {
    *error = "plik ma więcej niż " + std::to_string(kMaxSettingsBytes) + " bajtów";
    return SettingsRead::kRefused;
  }
  out = ParseSettings(text);
  return SettingsRead::kRead;
}

bool WriteSettingsFile(const std::string& path, const std::vector<PanelSetting>& settings, std::string* error,
                       const std::vector<PanelSetting>& kept) {
  return ReplaceFile(path, FormatSettings(settings, kept), error);
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error) {
  // A new file of a name no one else has (mkstemp: created here, never through a link, mode 0600),
  // so that two trv-hosts writing at once never write into each other's file.
  std::string fresh = path + ".XXXXXX";
  // mkstemp replaces the X's inside fresh, so from here on fresh is the real name that the
  // messages and unlink need.
  const int fd = mkstemp(fresh.data());
  if (fd < 0) {
    *error = "nie można utworzyć nowego pliku obok " + path + ": " + Reason(errno);
    return false;
  }
  // The data is flushed before the rename, so that the final name does not come to stand for
  // contents still unwritten after a crash.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved at once because close may change errno.
  const int writeError = errno;
  // close stands first in the condition so that it runs even after a failed write; it can also
  // report a write error of its own.
  if (close(fd) != 0 || !written) {
    *error = "nie można zapisać " + fresh + ": " + Reason(written ? errno : writeError);
    unlink(fresh.c_str());
    return false;
  }
  // The new file lies in the same folder, so the rename stays within one file system and swaps the
  // name in one step.
  if (rename(fresh.c_str(), path.c_str()) != 0) {
    *error = "nie można zastąpić " + path + ": " + Reason(errno);
    unlink(fresh.c_str());
    return false;
  }
  return true;
}

}  // namespace trv
