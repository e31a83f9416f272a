// RememberedSettings: the file in the data folder that holds the settings of the last session that
// started, so that the next start begins where the therapist left off.
//
// Format: UTF-8 text, one setting per line as --set takes it, NAME=VALUE (the value may be empty
// and may hold '='); lines that start with '#' and empty lines are ignored; CR LF is taken as LF.
// At most kMaxSettingsBytes bytes and kMaxSettingsLines lines; no control characters but tab.
//
// The file comes from the disk, so anything may be in it: it is read only when it is a regular
// file reached without a symbolic link, never waited on (a FIFO is refused), and read no further
// than its limit. A file that breaks a rule is refused as a whole, with the line and the rule said
// (never its content). It is written whole or not at all: a new file of its own name beside it,
// then renamed over it, so a full disk leaves the old file as it was, and a link at its place is
// replaced, never written through.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/PanelSettings.h"

namespace trv {

inline constexpr std::size_t kMaxSettingsBytes = 16 * 1024;
inline constexpr std::size_t kMaxSettingsLines = 200;

// The settings file of a data folder: dataFolder + "/trv-host-settings.txt".
std::string SettingsFile(const std::string& dataFolder);

// The file's text for these settings, with a comment line at the top.
std::string FormatSettings(const std::vector<PanelSetting>& settings);

// The settings of a file's text; false with *error ("line 3: no '=' between name and value")
// when the text breaks a rule.
bool ParseSettings(const std::string& text, std::vector<PanelSetting>& out, std::string* error);

enum class SettingsRead { kRead, kMissing, kRefused };

// Reads and parses the file at path. kMissing when there is none (a first start); kRefused with
// *error saying why (not a regular file, a link, too big, unreadable, or what ParseSettings says).
SettingsRead ReadSettingsFile(const std::string& path, std::vector<PanelSetting>& out, std::string* error);

// Replaces the file at path with these settings (readable by this user only). False with *error
// when it could not; the old file then stays as it was.
bool WriteSettingsFile(const std::string& path, const std::vector<PanelSetting>& settings,
                       std::string* error);

}  // namespace trv
