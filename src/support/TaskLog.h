// The task file: one line per recorded task, beside the day log of the same folder.
//
//   file = base + "/Log/" + name + "/" + yyyy-mm-dd + ".tasks.tsv"   (base as for the day log)
//
// UTF-8 text, lines ending in LF, fields separated by one tab. A file starts with the header line
// (kTaskColumns joined by tabs) when the first task of its day is written; every further line is
// one task, its fields in the header's order:
//   początek sesji     the session's start, local "yyyy-mm-dd hh:mm:ss"
//   czas zadania       when the task was recorded, local "yyyy-mm-dd hh:mm:ss"
//   poziom             the task's level, from 1
//   kategoria          in sets mode the number of the set (from 1); empty in levels mode
//   prawidłowe słowo   the picture's name
//   odpowiedź          the word last confirmed in the slot; empty when none was
//   wynik              "dobrze" or "źle"
//   przekroczony czas  "tak" when the reaction-time limit ran out, else "nie"
//   poprawki           corrections used
//   czas reakcji [s]   seconds, three decimals, decimal comma ("5,000")
//   czas wyłączony [s] seconds, as above
//   tempo              1 slow, 2 normal, 3 fast
//   sposób odpowiedzi  "klawiatura", "mysz", "pokaz" (the task came from the demonstration), or
//                      empty when no answer was confirmed
//   podpowiedzi        the cues given in the task, in order, each as its letter (h the word
//                      heard, l a letter, f one word fewer), a colon and the second of the
//                      reaction time it came at, separated by blanks ("l:3 f:7"); empty when none
// A tab, CR or LF inside a word becomes a blank, so that each task stays one line of 14 fields.
// A day file begun with other columns (by an earlier version) keeps them: a task is written into
// it by its header's names, a column it lacks left out and one unknown here left empty.
//
// The file follows the day log's rules: it is written only when the module's log folder exists,
// only as a regular file of its own (never through a link, never waiting on a FIFO), each write
// opens the file of the current day afresh (a session past midnight goes on in the new day's
// file, with its own header), and nothing here reports a failure. DeleteOldLogs removes old task
// files with the day files.
#pragma once

#include <array>
#include <string>

#include "platform/DateTime.h"

namespace trv {

enum class AnswerWay { kNone, kKeyboard, kMouse, kDemonstration };

// One task as the task file holds it. Texts are Windows-1250, as the module holds them.
struct TaskEntry {
  TDateTime sessionStart = 0;  // date and time
  TDateTime time = 0;          // date and time the task was recorded
  int level = 0;
  int category = 0;  // the set from 1 in sets mode; 0 in levels mode
  std::string rightWord;
  std::string givenWord;
  bool correct = false;
  bool timedOut = false;
  int corrections = 0;
  TDateTime reactionTime = 0;  // span
  TDateTime excludedTime = 0;  // span
  int tempo = 0;
  AnswerWay way = AnswerWay::kNone;
  std::string cues;  // as the column holds it
};

inline constexpr std::size_t kTaskColumnCount = 14;
// The header's names, UTF-8.
extern const std::array<const char*, kTaskColumnCount> kTaskColumns;

// "yyyy-mm-dd hh:mm:ss" of a local date and time.
std::string FormatTaskTime(TDateTime t);
// The entry as one line of the file, UTF-8, ending in LF.
std::string TaskLine(const TaskEntry& entry);
// The header line, ending in LF.
std::string TaskHeader();

// Appends the entry to the task file of the day of entry.time in the log folder name.
void WriteTaskEntry(const std::string& name, const TaskEntry& entry);

}  // namespace trv
