// Reading the closing entries of the module's day files (<yyyy-mm-dd>.log, Windows-1250, lines
// "h:nn:ss > text" ending in CR LF). Of each session the window leaves two entries:
//   Zamknięcie: Ekranow=12;CzasPracy=0:09:41;Percent=99;UsrBreak=1;Props=...Script=;
//   Ustawienia: LevelStart=1;LevelStop=3;Correct=9;Incorrect=3;Total=12;TimeExp=1;
// Only the fields before "Props=" are read from the first (the settings text that follows may
// hold anything). Every other entry, and the continuation lines of entries that span several
// lines, are passed over. A "Ustawienia" entry belongs to the "Zamknięcie" entry before it, in the
// same file or, past midnight, in the next day's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/Inputs.h"
#include "report/Notes.h"

namespace trv::report {

inline constexpr std::size_t kMaxSessions = 200000;
// Of a day file only this much is read (a day of sessions writes well under 1 MB).
inline constexpr std::uint64_t kMaxDayLogBytes = 32u << 20;

// The closing entry of a "Zamknięcie: " text (without its time stamp); false when the text is
// no such entry or its figures cannot be read.
bool ParseClosingText(const std::string& cp1250, ClosingEntry& out);
// The figures of a "Ustawienia: " text into entry; false when the text is no such entry.
bool ParseResultsText(const std::string& cp1250, ClosingEntry& entry);

// Every session closed in the day files of folder, in the order of the days and of the entries.
// Files are read only when their names are dates; a link is passed over with a note (FIFOs and other
// files that are no regular ones are not even listed).
// At most kMaxSessions are kept, with a note when more were found.
std::vector<ClosingEntry> ReadDayLogs(const std::string& folder, Notes& notes);

}  // namespace trv::report
