#include "support/TaskLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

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
    "podpowiedzi",
};

namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string Field(const std::string& cp1250) {
  std::string text = Cp1250ToUtf8(cp1250);
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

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

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// The first line of the file at path without its LF (at most 4 KiB of it); empty when unreadable.
std::string ReadHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string header(4096, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t end = header.find('\n');
  return end == std::string::npos ? std::string() : header.substr(0, end);
}

// line (in this version's columns, ending in LF) in the columns of header; line itself when the
// header is this version's or cannot be read.
std::string InColumnsOf(const std::string& header, const std::string& line) {
  const std::string ours = TaskHeader();
  if (header.empty() || header + "\n" == ours) return line;
  const std::vector<std::string> names = Fields(header);
  const std::vector<std::string> values = Fields(line.substr(0, line.size() - 1));
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string value;
    for (std::size_t c = 0; c < kTaskColumnCount && c < values.size(); ++c)
      if (names[i] == kTaskColumns[c]) value = values[c];
    out += (i ? "\t" : "") + value;
  }
  return out + "\n";
}

}  // namespace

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
      Field(e.cues),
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
  const bool fresh = ::fstat(out, &info) == 0 && info.st_size == 0;
  std::string line = TaskLine(entry);
  if (!fresh && S_ISREG(info.st_mode)) line = InColumnsOf(ReadHeader(file), line);
  // Whole or not at all: a full disk drops the entry and never leaves half a line.
  AppendWhole(out, (fresh ? TaskHeader() : "") + line, "\n");
  ::close(out);
}

}  // namespace trv
