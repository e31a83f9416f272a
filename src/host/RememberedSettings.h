// RememberedSettings: the file in a patient's folder that holds the settings of their last session
// that started, so that the next start begins where the therapist left off.
//
// Format: UTF-8 text, one setting per line as --set takes it, NAME=VALUE (the value may be empty
// and may hold '='); lines that start with '#' and empty lines are ignored; CR LF is taken as LF;
// a UTF-8 byte order mark at the start is skipped. Every line the writer makes ends in a line
// feed, so a last line without one is a file cut short and is refused. At most kMaxSettingsBytes
// bytes; lines after the kMaxSettingsLines-th are refused.
//
// Each line is taken or refused on its own: a line that breaks a rule (a control character, no
// '=', a cut end) is named with its number and the rule (never its content), and the other lines
// still hold. Names this trv-host does not know (written by a newer one) are not a fault: the
// caller keeps them and writes them back.
//
// The file comes from the disk, so anything may be in it: it is read only when it is a regular
// file reached without a symbolic link, never waited on (a FIFO is refused), and read no further
// than its limit. It is written whole or not at all: a new file of its own name beside it, then
// renamed over it, so a full disk leaves the old file as it was, and a link at its place is
// replaced, never written through.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/PanelSettings.h"

namespace trv {

inline constexpr std::size_t kMaxSettingsBytes = 16 * 1024;
inline constexpr std::size_t kMaxSettingsLines = 200;

// The settings file of a folder: folder + "/trv-host-settings.txt".
std::string SettingsFile(const std::string& folder);
// Where the old file is copied before a file with refused lines is rewritten: path + ".bak".
std::string SettingsBackupFile(const std::string& path);

struct SettingsLine {
  std::size_t number = 0;  // counted from 1
  std::string name;
  std::string value;
  bool operator==(const SettingsLine&) const = default;
};

struct SettingsText {
  std::vector<SettingsLine> lines;   // the well-formed lines, in order
  std::vector<std::string> refused;  // one sentence per refused line: "wiersz 3: znak sterujący"
};

// The file's text for these settings, with a comment line at the top, then the lines kept (names
// the panel does not know) as they were read.
std::string FormatSettings(const std::vector<PanelSetting>& settings,
                           const std::vector<PanelSetting>& kept = {});

// The lines of a file's text, each taken or refused alone.
SettingsText ParseSettings(const std::string& text);

enum class SettingsRead { kRead, kMissing, kRefused };

// Reads and parses the file at path. kMissing when there is none (a first start); kRefused with
// *error saying why when the file as a whole cannot be used (not a regular file, a link, too big,
// unreadable). *original receives the bytes read, for a copy.
SettingsRead ReadSettingsFile(const std::string& path, SettingsText& out, std::string* error,
                              std::string* original = nullptr);

// Replaces the file at path with bytes (readable by this user only). False with *error when it
// could not; the old file then stays as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error);

// Replaces the file at path with these settings and the kept lines (ReplaceFile).
bool WriteSettingsFile(const std::string& path, const std::vector<PanelSetting>& settings, std::string* error,
                       const std::vector<PanelSetting>& kept = {});

}  // namespace trv
