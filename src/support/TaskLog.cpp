/*
 * Turns one TaskEntry into a tab-separated UTF-8 line and appends it to the task file of its day.
 * WriteTaskEntry opens the file, takes its lock, lets LastHeader find the header now in force, and
 * puts TaskHeader before TaskLine when the two differ. The line builders depend on the column
 * order of kTaskColumns. Words, cues and the end detail pass through Field, so that no separator
 * inside them can split a line or a list.
 */
#include "support/TaskLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AppendWhole.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/FormatFloat.h"
#include "support/Log.h"

namespace trv {

// The order here is the order of the fields in TaskLine, and the first name is also the mark by
// which LastHeader knows a header line. Changing a name or its place makes the headers already in
// files differ, so the next write puts the new header in.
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
    "sesja",
    "liczba prób",
    "pierwsza próba",
    "próby: słowa",
    "próby: wyniki",
    "próby: czas od początku zadania [s]",
    "próby: sposób odpowiedzi",
    "pomoc",
    "koniec sesji",
};

namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string Field(const std::string& cp1250) {
  // The bytes replaced below are all ASCII, which in UTF-8 never form part of a longer character,
  // so replacing after the conversion cannot damage a letter.
  std::string text = Cp1250ToUtf8(cp1250);
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n' || c == '|') c = ' ';
  return text;
}

// A TDateTime span counts days, so 5 seconds is 5/86400 and comes out as "5,000".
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

// An attempt whose text is empty still keeps its place between the separators, so the n-th part of
// each list column tells of the same attempt. No attempts give an empty field.
template <typename Each>
std::string List(const std::vector<TaskAttempt>& attempts, Each each) {
  std::string out;
  for (std::size_t i = 0; i < attempts.size(); ++i) out += (i ? "|" : "") + std::string(each(attempts[i]));
  return out;
}

// The last line of the file at fd that begins with the first column's name, or "" when there is
// none; "?" when the file is too long to look through (a fresh header then goes first).
std::string LastHeader(int fd) {
  constexpr off_t kMaxLooked = 16 << 20;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size > kMaxLooked) return "?";
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  // pread may deliver less than asked, so the loop goes on from got. An interrupted call is
  // repeated; an error or an early end of file gives "?", which equals no header.
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "?";
    got += static_cast<std::size_t>(n);
  }
  const std::string mark = std::string(kTaskColumns[0]) + "\t";
  // The search runs from the end, so the newest header wins. With "H\nA\n" end goes 4, 3, 1: first
  // the empty piece after the last LF is tried, then "A", then "H".
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t begin = text.rfind('\n', end - 1);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    if (text.compare(from, mark.size(), mark) == 0) {
      const std::size_t stop = text.find('\n', from);
      // The LF is kept because TaskHeader ends in one: a header cut off before its LF does not
      // match.
      return text.substr(from, (stop == std::string::npos ? text.size() : stop + 1) - from);
    }
    if (begin == std::string::npos) break;
    end = begin;
  }
  return "";
}

}  // namespace

std::string SessionId(TDateTime start, long pid) {
  int h, m, s, ms;
  DecodeTime(start, h, m, s, ms);
  // 7 ms becomes 1007 and then "007", so the part after the point is three digits wide.
  const std::string millis = std::to_string(1000 + ms).substr(1);
  return FormatTaskTime(start) + "." + millis + "/" + std::to_string(pid);
}

std::string SessionId(TDateTime start) { return SessionId(start, static_cast<long>(::getpid())); }

std::string SessionEndText(SessionEnd end) {
  switch (end) {
    case SessionEnd::kTrainingTime:
      return "czas treningu minął";
    case SessionEnd::kUser:
      return "zakończona przez użytkownika";
    case SessionEnd::kNoMaterial:
      return "brak materiału";
    case SessionEnd::kError:
      return "błąd";
    case SessionEnd::kNone:
      break;
  }
  return "";
}

std::string FormatTaskTime(TDateTime t) {
  int h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  return FormatShortDate(t) + " " + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string TaskHeader() {
  std::string line;
  for (const char* name : kTaskColumns) line += std::string(line.empty() ? "" : "\t") + name;
  return line + "\n";
}

std::string TaskLine(const TaskEntry& e) {
  if (e.end != SessionEnd::kNone) {
    std::string end = SessionEndText(e.end);
    if (!e.endDetail.empty()) end += ": " + Field(e.endDetail);
    std::string line = FormatTaskTime(e.sessionStart) + "\t" + FormatTaskTime(e.time) + "\t" +
                       std::to_string(e.level) + "\t" + (e.category > 0 ? std::to_string(e.category) : "");
    // Columns 4 to 20 stay empty except number 13, the session id. With the three tabs above and
    // the one before the end text this makes 21 tabs, so the line has the same 22 fields as a
    // task's.
    for (std::size_t i = 4; i < kTaskColumnCount - 1; ++i) line += i == 13 ? "\t" + e.sessionId : "\t";
    return line + "\t" + end + "\n";
  }
  const char* first = e.attempts.empty() ? "brak" : e.attempts.front().right ? "dobrze" : "źle";
  // The values must stand in the order of kTaskColumns. One left out would still compile, since
  // the array fills up with empty strings, and the later values would land under the wrong names.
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
      e.sessionId,
      std::to_string(e.attempts.size()),
      first,
      List(e.attempts, [](const TaskAttempt& a) { return Field(a.word); }),
      List(e.attempts, [](const TaskAttempt& a) { return a.right ? "dobrze" : "źle"; }),
      List(e.attempts, [](const TaskAttempt& a) { return Seconds(a.sinceStart); }),
      List(e.attempts, [](const TaskAttempt& a) { return WayName(a.way); }),
      e.cues.empty() ? std::string("0") : Field(e.cues),
      "",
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
  // The header is looked at under the lock that the line is written under, so that two sessions
  // starting at once never both write it, and no line lands under a header not its own.
  while (::flock(out, LOCK_EX) != 0)
    if (errno != EINTR) break;
  const std::string header = TaskHeader();
  // The whole line is compared, so an older header with fewer columns is found by its first name
  // but does not count as the current one.
  const bool headed = LastHeader(out) == header;
  // Whole or not at all: a full disk drops the entry and never leaves half a line.
  AppendWhole(out, (headed ? "" : header) + TaskLine(entry), "\n");
  ::flock(out, LOCK_UN);
  ::close(out);
}

}  // namespace trv
