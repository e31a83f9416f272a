/*
 * Turns lines of flat JSON into session records and collects them from a file. ReadResultsFile
 * passes non-blank lines of readable length to ParseResultsLine, which has FlatObject split each
 * into a map of named values, then picks, range-checks and cross-checks the fields it knows. An
 * optional field that is missing, of the wrong kind or too large just keeps its default, while a
 * missing date or total, contradictory counts or a negative time rejects the line. The reason for
 * a rejection travels back in why, ends up in the notes with the line number, and reading goes on.
 */
#include "report/ResultsReader.h"

#include <cmath>
#include <map>
#include <optional>

#include "platform/Cp1250.h"
#include "report/DayLogReader.h"
#include "report/LineReader.h"
#include "report/TextTools.h"
#include "support/SessionRecords.h"

namespace trv::report {

namespace {

// A JSON value as the report needs it: a number, a string (UTF-8), true or false, or null.
struct Value {
  // kNull is the default, so a JSON null leaves a Value untouched and later counts as absent:
  // every use of the map checks the kind first.
  enum Kind { kNull, kNumber, kString, kBool } kind = kNull;
  double number = 0;
  std::string text;
  bool flag = false;
};

// Reads one object from left to right; at_ is the next unread byte and never passes the end of s_.
// The text is held by reference, so it must outlive the reader. Parse does not rewind at_, so one
// reader serves one parse.
class FlatObject {
 public:
  explicit FlatObject(const std::string& s) : s_(s) {}

  bool Parse(std::map<std::string, Value>& fields, std::string& why) {
    Blanks();
    if (!Take('{')) return Fail(why, "to nie obiekt JSON");
    Blanks();
    if (Take('}')) return End(why);
    while (true) {
      Blanks();
      std::string name;
      if (!String(name)) return Fail(why, "nieczytelna nazwa pola");
      Blanks();
      if (!Take(':')) return Fail(why, "brak dwukropka");
      Blanks();
      Value v;
      if (!ValueAt(v)) return Fail(why, "nieczytelna wartość pola " + ValidUtf8(name));
      // A name that comes twice keeps its last value.
      fields[name] = std::move(v);
      Blanks();
      // After a comma the loop insists on another name, so {"a":1,} is rejected.
      if (Take(',')) continue;
      if (Take('}')) return End(why);
      return Fail(why, "brak przecinka lub nawiasu");
    }
  }

 private:
  bool Fail(std::string& why, const std::string& what) {
    why = what;
    return false;
  }
  bool End(std::string& why) {
    Blanks();
    return at_ == s_.size() || Fail(why, "tekst po obiekcie JSON");
  }
  void Blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n'))
      ++at_;
  }
  bool Take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Moves on only when the whole word matches; a failed try leaves at_ in place for the next one.
  bool Word(const char* w) {
    const std::string_view word(w);
    if (s_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }

  bool Hex4(char32_t& out) {
    if (at_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return false;
      // The digits 00e9 build up as 0, 0, 14, 233.
      out = out * 16 + static_cast<char32_t>(d);
    }
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') {
        out = ValidUtf8(out);
        return true;
      }
      // The cast matters where char is signed: bytes from 0x80 up would be negative there, and
      // every non-ASCII letter would be refused as a control character.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF && Word("\\u")) {
            char32_t low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          trv::AppendUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool ValueAt(Value& v) {
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '"') {
      v.kind = Value::kString;
      return String(v.text);
    }
    if (Word("true")) {
      v.kind = Value::kBool;
      v.flag = true;
      return true;
    }
    if (Word("false")) {
      v.kind = Value::kBool;
      return true;
    }
    if (Word("null")) return true;
    // Whatever is left must be a number. A nested object or array gives an empty run here and so
    // fails the whole line.
    const std::size_t from = at_;
    while (at_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[at_])) || s_[at_] == '-' ||
                               s_[at_] == '+' || s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E'))
      ++at_;
    const std::string_view number(s_.data() + from, at_ - from);
    if (number.empty() || number.find(',') != std::string_view::npos || !TryParseDecimal(number, v.number))
      return false;
    v.kind = Value::kNumber;
    return true;
  }

  const std::string& s_;
  std::size_t at_ = 0;
};

}  // namespace

// Works on a fresh r and copies it to out only at the end, so a failed line leaves out as it was.
bool ParseResultsLine(const std::string& line, ResultsLine& out, std::string& why) {
  using namespace results_field;
  std::map<std::string, Value> f;
  if (!FlatObject(line).Parse(f, why)) return false;
  auto number = [&](const char* name) -> std::optional<double> {
    const auto it = f.find(name);
    if (it == f.end() || it->second.kind != Value::kNumber) return std::nullopt;
    return it->second.number;
  };
  auto count = [&](const char* name, int& into) {
    const std::optional<double> v = number(name);
    // 12 is taken, while 12.5, -1 or 2e9 leaves the default; the upper bound also keeps the cast
    // within int.
    if (v && *v >= 0 && *v <= 1e9 && *v == std::floor(*v)) into = static_cast<int>(*v);
  };
  ResultsLine r;
  // A DateTime that is zero, negative or too large also falls back to DateTimeIso, not just a
  // missing one.
  if (const std::optional<double> start = number(kDateTime); start && *start > 0 && *start < 2958466) {
    r.start = *start;
  } else {
    const auto iso = f.find(kDateTimeIso);
    if (iso == f.end() || iso->second.kind != Value::kString ||
        !TryParseDateTime(iso->second.text, r.start)) {
      why = "brak daty sesji (DateTime)";
      return false;
    }
  }
  const std::optional<double> total = number(kTotal);
  if (!total || *total < 0 || *total > 1e9) {
    why = "brak liczby zadań (Total)";
    return false;
  }
  auto span = [&](const char* days, const char* seconds, TDateTime& into) {
    // Days come first, seconds only when the days are unusable: 5400 seconds become 0.0625 of a
    // day.
    if (const std::optional<double> v = number(days); v && *v >= 0 && *v < 366) {
      into = *v;
    } else if (const std::optional<double> s = number(seconds); s && *s >= 0 && *s < 366 * 86400.0) {
      into = *s / 86400.0;
    }
  };
  span(kWorkTime, kWorkTimeSeconds, r.workTime);
  span(kPauseTime, kPauseTimeSeconds, r.pauseTime);
  count(kLevelStart, r.counts.levelStart);
  count(kLevelStop, r.counts.levelStop);
  count(kCorrect, r.counts.correct);
  count(kIncorrect, r.counts.incorrect);
  count(kTotal, r.counts.total);
  count(kTimeExp, r.counts.timeExp);
  count(kCorrections, r.corrections);
  if (const auto v = number(kScore); v && std::fabs(*v) <= 1000) r.score = *v;
  if (const auto v = number(kMinReaction); v && *v >= 0 && *v <= 86400) r.minReaction = *v;
  if (const auto v = number(kMaxReaction); v && *v >= 0 && *v <= 86400) r.maxReaction = *v;
  if (const auto v = number(kMeanReaction); v && *v >= 0 && *v <= 86400) r.meanReaction = *v;
  if (const auto b = f.find(kUsrBreak); b != f.end() && b->second.kind == Value::kBool)
    r.userBreak = b->second.flag;
  if (const auto p = f.find(kProps); p != f.end() && p->second.kind == Value::kString)
    r.mode = SetsModeOf(p->second.text);
  if (const auto b = f.find(kRobot); b != f.end() && b->second.kind == Value::kBool) r.robot = b->second.flag;
  if (const auto id = f.find(kSessionId); id != f.end() && id->second.kind == Value::kString)
    r.sessionId = ValidUtf8(id->second.text);
  // A line whose numbers contradict each other was not written by a session: it is no session.
  int year, month, day;
  DecodeDate(r.start, year, month, day);
  int thisYear;
  DecodeDate(Now(), thisYear, month, day);
  if (year < 2000 || year > thisYear + 1) {
    why = "data sesji " + std::to_string(year) + " spoza lat 2000–" + std::to_string(thisYear + 1);
    return false;
  }
  // The sum is compared only when the line gives both parts: 7 right and 2 wrong against a total
  // of 10 is rejected, but 7 right alone passes.
  const bool sumGiven = number(kCorrect) && number(kIncorrect);
  if (r.counts.correct > r.counts.total ||
      (sumGiven && r.counts.correct + r.counts.incorrect != r.counts.total) ||
      r.counts.timeExp > r.counts.total) {
    why = "liczby zadań się nie zgadzają (dobrze " + std::to_string(r.counts.correct) + " + źle " +
          std::to_string(r.counts.incorrect) + " zamiast " + std::to_string(r.counts.total) + ", po czasie " +
          std::to_string(r.counts.timeExp) + ")";
    return false;
  }
  // The steps above merely skip a negative time; this pass turns it into a rejection, even when
  // the other form of the same span was usable.
  for (const char* name : {kWorkTime, kPauseTime, kMinReaction, kMaxReaction, kMeanReaction, kWorkTimeSeconds,
                           kPauseTimeSeconds})
    if (const auto v = number(name); v && *v < 0) {
      why = std::string("ujemny czas (") + name + ")";
      return false;
    }
  out = r;
  return true;
}

void ReadResultsFile(const std::string& path, std::vector<ResultsLine>& out, Notes& notes) {
  LineReader in(path, false);
  const std::string shown = ValidUtf8(path);
  if (!in.Open()) {
    notes.Add(shown + ": nie można odczytać (" + in.Error() + ")");
    return;
  }
  std::string line;
  bool tooLong = false;
  ResultsLine r;
  std::string why;
  while (in.Next(line, tooLong)) {
    if (tooLong) {
      notes.AddAt(shown, in.LineNumber(), "wiersz dłuższy niż 64 KiB, pominięty");
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!ParseResultsLine(line, r, why)) {
      notes.AddAt(shown, in.LineNumber(), why + ", wiersz pominięty");
      continue;
    }
    // The limit includes sessions already in out from earlier calls. Checking after the parse
    // means the note appears only when a readable session is really left out.
    if (out.size() >= kMaxSessions) {
      notes.Add(shown + ": więcej niż " + std::to_string(kMaxSessions) + " sesji; dalsze pominięte");
      return;
    }
    out.push_back(r);
  }
}

}  // namespace trv::report
