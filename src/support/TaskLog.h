// The task file: one line per recorded task, beside the day log of the same folder.
//
//   file = base + "/Log/" + name + "/" + yyyy-mm-dd + ".tasks.tsv"   (base as for the day log)
//
// UTF-8 text, lines ending in LF, fields separated by one tab. A file starts with the header line
// (kTaskColumns joined by tabs) when the first task of its day is written; every further line is
// one task or the end of a session, its fields in the header's order:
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
//   sesja              the session's id (SessionId): its start to the millisecond and the process
//   liczba prób        the answers confirmed in the task
//   pierwsza próba     "dobrze" or "źle" for the first answer confirmed, "brak" when none was
//   próby: słowa       every answer confirmed, in order, separated by "|"
//   próby: wyniki      "dobrze" or "źle" for each, separated by "|"
//   próby: czas od początku zadania [s]
//                      for each, the seconds from the task's start (pauses left out), as above
//   próby: sposób odpowiedzi
//                      "klawiatura", "mysz" or "pokaz" for each, separated by "|"
//   pomoc              the cues given in the task, in order, each as its letter (h the word
//                      heard, l a letter, f one word fewer), a colon and the second of the
//                      reaction time it came at, separated by blanks ("l:3 f:7"); 0 when none
//   koniec sesji       empty in a task's line. The last line of a session, written when the
//                      session closes, holds here why it ended: "czas treningu minął",
//                      "zakończona przez użytkownika", "brak materiału" or "błąd", followed by
//                      ": " and the detail where there is one; its task fields are empty.
// A tab, CR or LF inside a word becomes a blank, and so does a "|", so that each task stays one
// line of 22 fields. The first 13 columns are those of the files written before the session id
// and the attempts were kept; a file begun under that header goes on under a fresh header line.
//
// The file follows the day log's rules: it is written only when the module's log folder exists,
// only as a regular file of its own (never through a link, never waiting on a FIFO), each write
// opens the file of the current day afresh (a session past midnight goes on in the new day's
// file, with its own header), and nothing here reports a failure. DeleteOldLogs removes old task
// files with the day files. The header is looked at and written under the file's lock, in the same
// hold as the line that follows it: a file whose last header is not the current one (an older
// header, a damaged one, none at all) gets a fresh header line before the next line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace trv {

enum class AnswerWay { kNone, kKeyboard, kMouse, kDemonstration };

// One answer confirmed in a task.
struct TaskAttempt {
  std::string word;  // Windows-1250
  bool right = false;
  TDateTime sinceStart = 0;  // span from the task's start, pauses left out
  AnswerWay way = AnswerWay::kNone;
};

// Why a session ended.
enum class SessionEnd { kNone, kTrainingTime, kUser, kNoMaterial, kError };

// One task as the task file holds it, or (end != kNone) the end of a session. Texts are
// Windows-1250, as the module holds them.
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
  std::string sessionId;
  std::vector<TaskAttempt> attempts;
  std::string cues;  // as the pomoc column holds it; empty when none
  SessionEnd end = SessionEnd::kNone;
  std::string endDetail;  // e.g. the level or category that had no material
};

inline constexpr std::size_t kTaskColumnCount = 22;
// The columns of the files written before sessions had an id.
inline constexpr std::size_t kFirstTaskColumnCount = 13;
// The header's names, UTF-8.
extern const std::array<const char*, kTaskColumnCount> kTaskColumns;

// "yyyy-mm-dd hh:mm:ss" of a local date and time.
std::string FormatTaskTime(TDateTime t);
// The id of a session that started at start in process pid: "yyyy-mm-dd hh:mm:ss.mmm/pid".
// Two sessions that start in the same millisecond are two processes.
std::string SessionId(TDateTime start, long pid);
// The id of a session of this process.
std::string SessionId(TDateTime start);
// The text of "koniec sesji" for end (empty for kNone).
std::string SessionEndText(SessionEnd end);
// The entry as one line of the file, UTF-8, ending in LF.
std::string TaskLine(const TaskEntry& entry);
// The header line, ending in LF.
std::string TaskHeader();

// Appends the entry to the task file of the day of entry.time in the log folder name.
void WriteTaskEntry(const std::string& name, const TaskEntry& entry);

}  // namespace trv
