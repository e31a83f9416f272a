/*
 * Turns the tab-separated lines of task files into rows for a sink. ReadTaskFiles watches each
 * file for header lines; TaskColumns::Read maps the known column names to positions, and
 * TaskColumns::Row applies that map to the lines that follow, so Row needs a successful Read
 * before it. A row is either the end of a session or one answered task, with its attempts when the
 * columns for them exist. Fields are views into the current line, and texts are copied into the
 * row as they are accepted. Lines that fail become notes and do not stop the reading.
 */
#include "report/TaskFileReader.h"

#include <vector>

#include "platform/Files.h"
#include "platform/NumberText.h"
#include "report/LineReader.h"
#include "report/TextTools.h"
#include "support/TaskLog.h"

namespace trv::report {

namespace {

// The values index both kTaskColumns and index_, so their order has to match kTaskColumns entry
// for entry.
enum Column {
  kStart,
  kTime,
  kLevel,
  kCategory,
  kRight,
  kGiven,
  kResult,
  kTimedOut,
  kCorrections,
  kReaction,
  kExcluded,
  kTempo,
  kWay,
  kSession,
  kAttemptCount,
  kFirstTry,
  kAttemptWords,
  kAttemptResults,
  kAttemptTimes,
  kAttemptWays,
  kHelp,
  kEnd
};

Way WayOf(std::string_view way) {
  return way == "klawiatura" ? Way::kKeyboard
         : way == "mysz"     ? Way::kMouse
         : way == "pokaz"    ? Way::kDemonstration
         : way.empty()       ? Way::kNone
                             : Way::kUnknown;
}

// "a||b" gives three parts, the middle one empty, but an empty text gives none rather than one
// empty part; fits in Row allows for that.
std::vector<std::string_view> Parts(std::string_view list) {
  std::vector<std::string_view> out;
  if (list.empty()) return out;
  std::size_t start = 0;
  for (std::size_t bar; (bar = list.find('|', start)) != std::string_view::npos; start = bar + 1)
    out.push_back(list.substr(start, bar - start));
  out.push_back(list.substr(start));
  return out;
}

// Why is set when the line ends a session whose reason is no known one.
bool ReadEnd(std::string_view text, trv::SessionEnd& end, std::string& detail) {
  const std::size_t colon = text.find(": ");
  const std::string_view kind = text.substr(0, colon);
  detail = colon == std::string_view::npos ? "" : ValidUtf8(text.substr(colon + 2));
  for (const trv::SessionEnd e : {trv::SessionEnd::kTrainingTime, trv::SessionEnd::kUser,
                                  trv::SessionEnd::kNoMaterial, trv::SessionEnd::kError})
    if (kind == trv::SessionEndText(e)) {
      end = e;
      return true;
    }
  return false;
}

// Two tabs give three fields, so an empty last field still counts. The views point into line,
// which must stay unchanged while they are used.
std::vector<std::string_view> Split(const std::string& line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.emplace_back(line.data() + start, tab - start);
  fields.emplace_back(line.data() + start, line.size() - start);
  return fields;
}

// Refuses negative numbers, but out may already hold one when it returns false.
bool Int(std::string_view text, int& out, bool emptyIsZero = false) {
  if (text.empty() && emptyIsZero) {
    out = 0;
    return true;
  }
  return TryStrToInt(text, out) && out >= 0;
}

}  // namespace

bool TaskColumns::Read(const std::string& header) {
  const std::vector<std::string_view> names = Split(header);
  // Unknown columns count too, since Row compares this with the number of fields in a line.
  count_ = static_cast<int>(names.size());
  for (std::size_t c = 0; c < kTaskColumnCount; ++c) {
    index_[c] = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == kTaskColumns[c]) index_[c] = static_cast<int>(i);
  }
  for (const Column needed : {kStart, kRight, kResult})
    if (index_[needed] < 0) return false;
  return true;
}

bool TaskColumns::Row(const std::string& line, TaskRow& row, std::string& why) const {
  const std::vector<std::string_view> f = Split(line);
  if (static_cast<int>(f.size()) != count_) {
    why = "liczba pól " + std::to_string(f.size()) + " zamiast " + std::to_string(count_);
    return false;
  }
  // A missing column reads as empty text. Where empty text would be an error, the checks below
  // look at index_ first, so that files without that column still read.
  auto at = [&](Column c) {
    return index_[c] < 0 ? std::string_view() : f[static_cast<std::size_t>(index_[c])];
  };
  TaskRow r;
  if (!TryParseDateTime(at(kStart), r.sessionStart)) {
    why = "nieczytelny początek sesji";
    return false;
  }
  if (index_[kTime] >= 0 && !TryParseDateTime(at(kTime), r.time)) {
    why = "nieczytelny czas zadania";
    return false;
  }
  r.sessionId = ValidUtf8(at(kSession));
  // A filled end field makes this a session-end row: words, result and reaction time are not
  // looked at, and an unreadable level or category becomes 0 instead of failing the line.
  if (!at(kEnd).empty()) {
    if (!ReadEnd(at(kEnd), r.end, r.endDetail)) {
      why = "nieznany koniec sesji";
      return false;
    }
    if (index_[kLevel] >= 0 && !Int(at(kLevel), r.level, true)) r.level = 0;
    if (!Int(at(kCategory), r.category, true)) r.category = 0;
    row = r;
    return true;
  }
  r.rightWord = ValidUtf8(at(kRight));
  r.givenWord = ValidUtf8(at(kGiven));
  if (r.rightWord.empty()) {
    why = "brak prawidłowego słowa";
    return false;
  }
  const std::string_view result = at(kResult);
  if (result != "dobrze" && result != "źle") {
    why = "wynik ani „dobrze”, ani „źle”";
    return false;
  }
  r.correct = result == "dobrze";
  // Anything but "tak", a missing column included, counts as not timed out.
  r.timedOut = at(kTimedOut) == "tak";
  if ((index_[kLevel] >= 0 && !Int(at(kLevel), r.level)) || !Int(at(kCategory), r.category, true) ||
      (index_[kCorrections] >= 0 && !Int(at(kCorrections), r.corrections)) ||
      (index_[kTempo] >= 0 && !Int(at(kTempo), r.tempo, true))) {
    why = "nieczytelna liczba";
    return false;
  }
  if ((index_[kReaction] >= 0 && !TryParseDecimal(at(kReaction), r.reactionSeconds)) ||
      (index_[kExcluded] >= 0 && !TryParseDecimal(at(kExcluded), r.excludedSeconds)) ||
      r.reactionSeconds < 0 || r.reactionSeconds > 86400 || r.excludedSeconds < 0) {
    why = "nieczytelny czas";
    return false;
  }
  r.way = index_[kWay] < 0 ? Way::kUnknown : WayOf(at(kWay));
  // Without one of these three columns the row still reads, but carries no attempts. The times and
  // ways are optional on top of them.
  if (index_[kAttemptCount] >= 0 && index_[kAttemptWords] >= 0 && index_[kAttemptResults] >= 0) {
    r.hasAttempts = true;
    int count = 0;
    const std::vector<std::string_view> words = Parts(at(kAttemptWords)),
                                        results = Parts(at(kAttemptResults)),
                                        times = Parts(at(kAttemptTimes)), ways = Parts(at(kAttemptWays));
    // One attempt with an empty word (or way) leaves an empty list: a list of none.
    auto fits = [&](const std::vector<std::string_view>& list) {
      return list.size() == results.size() || (list.empty() && results.size() == 1);
    };
    // A count of 3 needs exactly three results, such as "źle|źle|dobrze", and lists that fit them;
    // the loop below indexes the lists relying on this.
    if (!Int(at(kAttemptCount), count) || count > 1000 || static_cast<int>(results.size()) != count ||
        !fits(words) || (index_[kAttemptTimes] >= 0 && !fits(times)) ||
        (index_[kAttemptWays] >= 0 && !fits(ways))) {
      why = "nieczytelne próby";
      return false;
    }
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      AttemptRow a;
      a.word = words.empty() ? "" : ValidUtf8(words[k]);
      if (results[k] != "dobrze" && results[k] != "źle") {
        why = "nieczytelne próby";
        return false;
      }
      a.right = results[k] == "dobrze";
      // fits lets an empty list through for a single attempt, but where the column exists an
      // attempt's time may not be blank.
      if (index_[kAttemptTimes] >= 0 &&
          (times.empty() || !TryParseDecimal(times[k], a.seconds) || a.seconds < 0 || a.seconds > 86400)) {
        why = "nieczytelny czas próby";
        return false;
      }
      a.way = index_[kAttemptWays] < 0 ? Way::kUnknown : ways.empty() ? Way::kNone : WayOf(ways[k]);
      r.attempts.push_back(std::move(a));
    }
  }
  // The cues: their letters, each before its colon and second; anything else ("0") is no cue.
  for (const char c : at(kHelp))
    if (c == 'h' || c == 'l' || c == 'f') r.cues += c;
  row = r;
  return true;
}

void ReadTaskFiles(const std::string& folder, const std::function<void(const TaskRow&)>& sink, Notes& notes) {
  // A header is recognised by the first column's name and a tab, so that column must lead, though
  // the others may stand in any order.
  const std::string mark = std::string(trv::kTaskColumns[0]) + "\t";
  ForEachDayFile(folder, ".tasks.tsv", notes, [&](const std::string& name, TDateTime, LineReader& in) {
    std::string line;
    bool tooLong = false;
    // Declared anew for each file, so a header never carries over into the next one.
    TaskColumns columns;
    bool headed = false;
    std::size_t unheaded = 0;  // lines passed over for want of a header
    TaskRow row;
    std::string why;
    while (in.Next(line, tooLong)) {
      if (!tooLong && line.compare(0, mark.size(), mark) == 0) {
        // A bad header also cancels the good one before it: the lines after it count as unheaded
        // until a usable header comes.
        headed = columns.Read(line);
        if (!headed) notes.AddAt(name, in.LineNumber(), "nagłówek bez potrzebnych kolumn");
        continue;
      }
      if (!headed) {
        if (!line.empty() || tooLong) ++unheaded;
        continue;
      }
      if (tooLong) {
        notes.AddAt(name, in.LineNumber(), "wiersz dłuższy niż 64 KiB, pominięty");
      } else if (line.empty()) {
        continue;
      } else if (columns.Row(line, row, why)) {
        // row is overwritten by the next readable line, so the sink must copy what it wants to
        // keep.
        sink(row);
      } else {
        notes.AddAt(name, in.LineNumber(), why + ", wiersz pominięty");
      }
    }
    if (unheaded > 0)
      notes.Add(name + ": wiersze bez nagłówka z kolumnami zadań przed nimi pominięte (" +
                std::to_string(unheaded) + ")");
  });
}

}  // namespace trv::report
