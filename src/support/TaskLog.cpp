/*
 * Builds one line from a TaskEntry and appends it to the file of the day of entry.time. The header
 * and TaskLine's fields are matched by position alone, so a column must be added or moved in both,
 * and kTaskColumnCount changed with them. WriteTaskEntry passes header and line to AppendWhole as
 * one text, so a dropped entry leaves no lone header behind.
 */
#include "support/TaskLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AppendWhole.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/FormatFloat.h"
#include "support/Log.h"

namespace trv {

const std::array<const char*, kTaskColumnCount> kTaskColumns = {
    "początek sesji",
    "czas zadania",
    "poziom",
    "kategoria",
    "prawidłowe słowo",
    "odpowiedź",
    "wynik",
    "przekroczony czas",
    "poprawki",
    "czas reakcji [s]",
    "czas wyłączony [s]",
    "tempo",
    "sposób odpowiedzi",
};

namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string Field(const std::string& cp1250) {
  std::string text = Cp1250ToUtf8(cp1250);
  // Replacing after the conversion is harmless to letters, since every byte of a multi-byte UTF-8
  // character is 0x80 or above.
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

// A span counts days, hence the factor 86400: a span of 5 / 86400 gives "5,000".
std::string Seconds(TDateTime span) { return FormatFloat("0.000", span * 86400.0); }

const char* WayName(AnswerWay way) {
  switch (way) {
    case AnswerWay::kKeyboard:
      return "klawiatura";
    case AnswerWay::kMouse:
      return "mysz";
    case AnswerWay::kDemonstration:
      return "pokaz";
    case AnswerWay::kNone:
      break;
  }
  return "";
}

}  // namespace

std::string FormatTaskTime(TDateTime t) {
  int h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  return FormatShortDate(t) + " " + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string TaskHeader() {
  std::string line;
  // An empty line marks the first column, which works because the first name is not empty.
  for (const char* name : kTaskColumns) line += std::string(line.empty() ? "" : "\t") + name;
  return line + "\n";
}

std::string TaskLine(const TaskEntry& e) {
  // Only the two words go through Field; the other fields are numbers, times or fixed words, which
  // hold no tabs or line ends. A category of 0 gives an empty field but keeps its tab, so the
  // later columns stay in place.
  const std::string fields[kTaskColumnCount] = {
      FormatTaskTime(e.sessionStart),
      FormatTaskTime(e.time),
      std::to_string(e.level),
      e.category > 0 ? std::to_string(e.category) : "",
      Field(e.rightWord),
      Field(e.givenWord),
      e.correct ? "dobrze" : "źle",
      e.timedOut ? "tak" : "nie",
      std::to_string(e.corrections),
      Seconds(e.reactionTime),
      Seconds(e.excludedTime),
      std::to_string(e.tempo),
      WayName(e.way),
  };
  std::string line;
  for (std::size_t i = 0; i < kTaskColumnCount; ++i) line += (i ? "\t" : "") + fields[i];
  return line + "\n";
}

void WriteTaskEntry(const std::string& name, const TaskEntry& entry) {
  const std::string folder = GetAppDataDir() + "/Log/" + name;
  if (!DirectoryExists(folder)) return;
  const std::string file = folder + "/" + FormatShortDate(entry.time) + ".tasks.tsv";
  // Never through a link planted there, and never waiting on a FIFO.
  const int out = OpenForAppending(file, true);
  if (out < 0) return;
  struct stat info {};
  // Size 0 holds for a file just created and for one left empty earlier. If fstat fails, the entry
  // is written without a header.
  const bool fresh = ::fstat(out, &info) == 0 && info.st_size == 0;
  // Whole or not at all: a full disk drops the entry and never leaves half a line.
  AppendWhole(out, (fresh ? TaskHeader() : "") + TaskLine(entry), "\n");
  ::close(out);
}

}  // namespace trv
