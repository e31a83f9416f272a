// The module's daily log: one file per day under the host product's data folder.
//   base   = $APPDATA + "/Kestu/Teloruvan" when APPDATA is set and not empty (the whole value,
//            however long), else the folder of the host executable
//   folder = base + "/Log/" + name
//   file   = folder + "/" + yyyy-mm-dd + ".log"
// Each entry is one line "h:nn:ss > text" ending in CR LF (newlines inside the text become CR LF
// too), written in Windows-1250 bytes as given. Nothing here ever reports a failure: a missing
// base folder or an unwritable file drops the entry silently. An entry is written whole or not
// at all (a full disk cuts the file back to its old length), and a day file whose last entry
// some writer left unfinished gets a line end before the next one (AppendWhole).
#pragma once

#include <string>

// The name of this module's log (its folder under base/Log, and the prefix its entries lose).
inline const std::string kLogName = "trv_Zirwantelos";

std::string GetAppDataDir();
// Creates base/Log and base/Log/name, one level each; never creates base itself.
void CreateLogDir(const std::string& name);
// Deletes the *.log files (and the task files, *.tasks.tsv) of base/Log/name whose last write
// lies more than 92 days before today's midnight.
void DeleteOldLogs(const std::string& name);
// Appends one entry: "; " becomes ";", and every occurrence (any letter case) of name less its
// first four characters is removed from the text.
void WriteLog(const std::string& name, const std::string& text);
