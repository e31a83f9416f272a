#include "report/TaskFileReader.h"

#include <vector>

#include "platform/Files.h"
#include "platform/NumberText.h"
#include "report/LineReader.h"
#include "report/TextTools.h"
#include "support/TaskLog.h"

namespace trv::report {

namespace {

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
  kCues
};

std::vector<std::string_view> Split(const std::string& line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.emplace_back(line.data() + start, tab - start);
  fields.emplace_back(line.data() + start, line.size() - start);
  return fields;
}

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
  const std::string_view way = at(kWay);
  r.way = index_[kWay] < 0      ? Way::kUnknown
          : way == "klawiatura" ? Way::kKeyboard
          : way == "mysz"       ? Way::kMouse
          : way == "pokaz"      ? Way::kDemonstration
          : way.empty()         ? Way::kNone
                                : Way::kUnknown;
  // The cues: their letters, each before its colon and second; anything else is no cue.
  for (const char c : at(kCues))
    if (c == 'h' || c == 'l' || c == 'f') r.cues += c;
  row = r;
  return true;
}

void ReadTaskFiles(const std::string& folder, const std::function<void(const TaskRow&)>& sink, Notes& notes) {
  ForEachDayFile(folder, ".tasks.tsv", notes, [&](const std::string& name, TDateTime, LineReader& in) {
    std::string line;
    bool tooLong = false;
    if (!in.Next(line, tooLong)) return;
    TaskColumns columns;
    if (tooLong || !columns.Read(line)) {
      notes.Add(name + ": brak wiersza nagłówka z kolumnami zadań; plik pominięty");
      return;
    }
    TaskRow row;
    std::string why;
    while (in.Next(line, tooLong)) {
      if (tooLong) {
        notes.AddAt(name, in.LineNumber(), "wiersz dłuższy niż 64 KiB, pominięty");
      } else if (line.empty()) {
        continue;
      } else if (columns.Row(line, row, why)) {
        sink(row);
      } else {
        notes.AddAt(name, in.LineNumber(), why + ", wiersz pominięty");
      }
    }
  });
}

}  // namespace trv::report
