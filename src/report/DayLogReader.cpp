/*
 * Turns the module's day logs into one list of closed sessions. ReadDayLogs strips the time stamp
 * from a line and offers the rest to ParseClosingText, which starts a new entry, or, while the
 * newest entry still lacks its figures, to ParseResultsText, which completes it in place. Both
 * parsers look up fields by name and write their result only once every required field has been
 * read. Lines that fit neither form are skipped, with a note when they begin like a closing entry.
 */
#include "report/DayLogReader.h"

#include <optional>

#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "report/LineReader.h"
#include "report/TextTools.h"

namespace trv::report {

namespace {

// "name=value;" pairs of text up to stop (or its end), by name.
std::optional<std::string> FieldOf(const std::string& text, const std::string& name) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    // The whole name must match, so "Total" does not find "TotalX=5". The first match wins, and a
    // value keeps any further '=' in it.
    if (eq != std::string::npos && pair.compare(0, eq, name) == 0) return pair.substr(eq + 1);
    at = end + 1;
  }
  return std::nullopt;
}

// A negative number fails too, but out has then already been overwritten, so callers parse into a
// copy.
bool IntField(const std::string& text, const std::string& name, int& out) {
  const std::optional<std::string> v = FieldOf(text, name);
  return v && TryStrToInt(*v, out) && out >= 0;
}

}  // namespace

bool ParseClosingText(const std::string& cp1250, ClosingEntry& out) {
  const std::string& prefix = "Zamknięcie: "_cp;
  if (cp1250.rfind(prefix, 0) != 0) return false;
  std::string body = cp1250.substr(prefix.size());
  const std::size_t props = body.find("Props=");
  ClosingEntry e;
  if (props != std::string::npos) {
    e.mode = SetsModeOf(Cp1250ToUtf8(body.substr(props + 6)));
    // Cutting the settings text off keeps a name inside it from standing in for a missing field.
    body.resize(props);
  }
  const std::optional<std::string> work = FieldOf(body, "CzasPracy");
  const std::optional<std::string> brk = FieldOf(body, "UsrBreak");
  if (!IntField(body, "Ekranow", e.screens) || !work || !TryStrToSpan(*work, e.workTime)) return false;
  // UsrBreak is optional: when absent, the session counts as not broken off.
  e.userBreak = brk && *brk == "1";
  out = e;
  return true;
}

bool ParseResultsText(const std::string& cp1250, ClosingEntry& entry) {
  const std::string prefix = "Ustawienia: ";
  if (cp1250.rfind(prefix, 0) != 0) return false;
  const std::string body = cp1250.substr(prefix.size());
  ClosingEntry e = entry;
  SessionCounts& c = e.counts;
  if (!IntField(body, "LevelStart", c.levelStart) || !IntField(body, "LevelStop", c.levelStop) ||
      !IntField(body, "Correct", c.correct) || !IntField(body, "Incorrect", c.incorrect) ||
      !IntField(body, "Total", c.total) || !IntField(body, "TimeExp", c.timeExp))
    return false;
  e.hasResults = true;
  entry = e;
  return true;
}

std::vector<ClosingEntry> ReadDayLogs(const std::string& folder, Notes& notes) {
  std::vector<ClosingEntry> out;
  bool pending = false;  // the last entry kept still waits for its "Ustawienia"
  bool full = false;
  ForEachDayFile(folder, ".log", notes, [&](const std::string& name, TDateTime day, LineReader& in) {
    if (in.Limit(kMaxDayLogBytes))
      notes.Add(name + ": plik większy niż " + std::to_string(kMaxDayLogBytes >> 20) +
                " MB; przeczytano tylko jego początek");
    std::string line;
    bool tooLong = false;
    while (in.Next(line, tooLong)) {
      if (tooLong) continue;  // no closing entry is that long
      const std::size_t mark = line.find(" > ");
      // A stamp has at most 8 characters, as in "23:59:59", so a later " > " belongs to the text.
      if (mark == std::string::npos || mark > 8) continue;
      TDateTime time = 0;
      if (!TryStrToTime(line.substr(0, mark), time)) continue;
      const std::string text = line.substr(mark + 3);
      ClosingEntry e;
      if (ParseClosingText(text, e)) {
        // Cleared before the limit check, so that the figures of a dropped session cannot land in
        // the last one kept.
        pending = false;
        if (out.size() >= kMaxSessions) {
          full = true;
          continue;
        }
        // Both are in days: a closing at 12:00:00 adds 0.5 to the file's date.
        e.closedAt = day + time;
        out.push_back(e);
        pending = true;
      } else if (pending && ParseResultsText(text, out.back())) {
        pending = false;
      } else if (text.rfind("Zamknięcie: "_cp, 0) == 0 || text.rfind("Ustawienia: ", 0) == 0) {
        notes.AddAt(name, in.LineNumber(), "wpis zamknięcia sesji nieczytelny, pominięty");
      }
    }
  });
  if (full) notes.Add("Dzienniki: więcej niż " + std::to_string(kMaxSessions) + " sesji; dalsze pominięte");
  return out;
}

}  // namespace trv::report
