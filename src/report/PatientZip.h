// PatientZip: one patient's practice as one ZIP file, what `trv-host --export` writes and
// `trv-host --import` and trv-report read.
//
// Entries, each a regular file, paths relative to the patient's folder:
//   trv-host-patient.txt                               the patient's name, one UTF-8 line
//   trv-host-history.jsonl                             the history (results records)
//   trv-host-settings.txt                              the remembered settings (may be missing)
//   Kestu/Teloruvan/Log/trv_Zirwantelos/<day>.log      the module's day files
//   Kestu/Teloruvan/Log/trv_Zirwantelos/<day>.tasks.tsv  its task files
// where <day> holds only digits and '-'. Folder entries for those folders may stand too.
//
// The file comes from outside, so the reader takes nothing on trust: it opens only a regular file
// reached without a link, refuses the whole archive at the first entry that is a link, a device, a
// name that is absolute or holds "..", or a name it does not know, and bounds what it reads: at
// most kMaxZipEntries entries, each at most kMaxZipEntryBytes (counted as read, whatever a header
// claims), kMaxZipTotalBytes in all. Nothing is written while reading.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace trv::report {

inline constexpr std::size_t kMaxZipEntries = 2000;
inline constexpr std::size_t kMaxZipEntryBytes = 64u << 20;
inline constexpr std::size_t kMaxZipTotalBytes = 256u << 20;

inline constexpr char kZipNameEntry[] = "trv-host-patient.txt";
inline constexpr char kZipHistoryEntry[] = "trv-host-history.jsonl";
inline constexpr char kZipSettingsEntry[] = "trv-host-settings.txt";
inline constexpr char kZipLogFolder[] = "Kestu/Teloruvan/Log/trv_Zirwantelos/";

struct PatientZip {
  std::string name;      // UTF-8, without the line feed
  std::string history;   // empty when the archive has none
  std::string settings;  // empty when the archive has none
  bool hasSettings = false;
  std::map<std::string, std::string> logFiles;  // "<day>.log" or "<day>.tasks.tsv" -> bytes
};

// Whether name is a day or task file's name as the archive may hold it.
bool IsLogFileName(const std::string& name);

// Reads an archive from memory or from the file at path. False, with error a Polish sentence that
// names the fault (and the entry, when one is at fault), when it is no such archive.
bool ReadPatientZip(const void* data, std::size_t size, PatientZip& out, std::string& error);
bool ReadPatientZipFile(const std::string& path, PatientZip& out, std::string& error);

// Writes the archive to path: a new file beside it, renamed into place when whole. False, with
// error, when it cannot be written; nothing is then left at path or beside it.
bool WritePatientZip(const PatientZip& zip, const std::string& path, std::string& error);

}  // namespace trv::report
