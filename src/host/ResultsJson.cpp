/*
 * Writes a session record as a single JSON object. ResultsJson passes the fields one by one to an
 * ObjectWriter, after small helpers have turned each value into finished JSON text. Values that
 * JSON cannot express, such as NaN or a date out of range, become null, so the set of keys stays
 * the same for every record.
 */
#include "host/ResultsJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "support/TaskLog.h"

namespace trv {

namespace {

// to_chars without a precision gives the shortest digits that read back to the same value of that
// type, whatever the locale. Keeping the type matters: a float 0.1 gives 0.1, but widened to
// double it would give 0.10000000149011612.
template <typename Real>
std::string Number(Real value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "null";
}

// An empty text_ marks the first field, which brings the opening brace, so Close needs at least
// one Field before it. Values are inserted as they are: text must already have passed through
// JsonString.
class ObjectWriter {
 public:
  template <typename Value>
  void Field(const char* name, const Value& value) {
    text_ += text_.empty() ? "{" : ",";
    text_ += JsonString(name) + ":" + value;
  }
  std::string Close() { return text_ + "}"; }

 private:
  std::string text_;
};

// The day count of the day after 9999-12-31.
constexpr double kEndDay = 2958466;

std::string IsoDateTime(double days) {
  // The range keeps the year to four digits, so the 21 characters with quotes fit the buffer.
  // Milliseconds are decoded but not printed.
  if (!std::isfinite(days) || days < 0 || days >= kEndDay) return "null";
  int y, mo, d, h, mi, s, ms;
  DecodeDate(days, y, mo, d);
  DecodeTime(days, h, mi, s, ms);
  char text[32];
  std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d\"", y, mo, d, h, mi, s);
  return text;
}

std::string Seconds(double days) {
  if (!std::isfinite(days)) return "null";
  // A day has 86400000 milliseconds. Rounding to whole ones removes the noise of the binary day
  // fraction: 35 / 86400 days comes out as 35.
  return Number(std::round(days * 86400000.0) / 1000.0);
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // As unsigned values, the bytes of multi-byte UTF-8 characters reach the last branch and are
  // copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string ResultsJson(const TRN_RESULTS& r) {
  ObjectWriter w;
  w.Field("DateTime", Number(r.DateTime));
  w.Field("WorkTime", Number(r.WorkTime));
  w.Field("PauseTime", Number(r.PauseTime));
  w.Field("HostArg1", std::to_string(r.HostArg1));
  w.Field("HostArg2", std::to_string(r.HostArg2));
  w.Field("LevelStart", std::to_string(r.LevelStart));
  w.Field("LevelStop", std::to_string(r.LevelStop));
  w.Field("Correct", std::to_string(r.Correct));
  w.Field("Incorrect", std::to_string(r.Incorrect));
  w.Field("Total", std::to_string(r.Total));
  w.Field("TimeExp", std::to_string(r.TimeExp));
  w.Field("Pauses", std::to_string(r.Pauses));
  w.Field("Presentations", std::to_string(r.Presentations));
  w.Field("Corrections", std::to_string(r.Corrections));
  w.Field("Score", Number(r.Score));
  w.Field("MinReaction", Number(r.MinReaction));
  w.Field("MaxReaction", Number(r.MaxReaction));
  w.Field("MeanReaction", Number(r.MeanReaction));
  // Conversion comes before escaping, because JsonString copies bytes from 0x80 up as they are and
  // Windows-1250 bytes would not be valid UTF-8.
  w.Field("Script", JsonString(Cp1250ToUtf8(TrnText(r.Script))));
  w.Field("Props", JsonString(Cp1250ToUtf8(TrnText(r.Props))));
  w.Field("Percent", Number(r.Percent));
  w.Field("UsrBreak", std::string(r.UsrBreak ? "true" : "false"));
  w.Field("DateTimeIso", IsoDateTime(r.DateTime));
  w.Field("WorkTimeSeconds", Seconds(r.WorkTime));
  w.Field("PauseTimeSeconds", Seconds(r.PauseTime));
  // The session's id as the module's task file gives it: the module runs in this process.
  const std::string iso = IsoDateTime(r.DateTime);
  // A real date carries its own quotes, so a bare null can only mean failure. It is passed on
  // unquoted, as JSON null, and SessionId is not called for such a date.
  w.Field("SessionId", iso == "null" ? iso : JsonString(SessionId(r.DateTime)));
  return w.Close();
}

}  // namespace trv
