#include "host/ResultsJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "support/SessionRecords.h"
#include "support/TaskLog.h"

namespace trv {

namespace {

template <typename Real>
std::string Number(Real value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "null";
}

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
  return Number(std::round(days * 86400000.0) / 1000.0);
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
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

std::string ResultsJson(const TRN_RESULTS& r, bool robot) {
  using namespace results_field;
  ObjectWriter w;
  w.Field(kDateTime, Number(r.DateTime));
  w.Field(kWorkTime, Number(r.WorkTime));
  w.Field(kPauseTime, Number(r.PauseTime));
  w.Field(kHostArg1, std::to_string(r.HostArg1));
  w.Field(kHostArg2, std::to_string(r.HostArg2));
  w.Field(kLevelStart, std::to_string(r.LevelStart));
  w.Field(kLevelStop, std::to_string(r.LevelStop));
  w.Field(kCorrect, std::to_string(r.Correct));
  w.Field(kIncorrect, std::to_string(r.Incorrect));
  w.Field(kTotal, std::to_string(r.Total));
  w.Field(kTimeExp, std::to_string(r.TimeExp));
  w.Field(kPauses, std::to_string(r.Pauses));
  w.Field(kPresentations, std::to_string(r.Presentations));
  w.Field(kCorrections, std::to_string(r.Corrections));
  w.Field(kScore, Number(r.Score));
  w.Field(kMinReaction, Number(r.MinReaction));
  w.Field(kMaxReaction, Number(r.MaxReaction));
  w.Field(kMeanReaction, Number(r.MeanReaction));
  w.Field(kScript, JsonString(Cp1250ToUtf8(TrnText(r.Script))));
  w.Field(kProps, JsonString(Cp1250ToUtf8(TrnText(r.Props))));
  w.Field(kPercent, Number(r.Percent));
  w.Field(kUsrBreak, std::string(r.UsrBreak ? "true" : "false"));
  w.Field(kDateTimeIso, IsoDateTime(r.DateTime));
  w.Field(kWorkTimeSeconds, Seconds(r.WorkTime));
  w.Field(kPauseTimeSeconds, Seconds(r.PauseTime));
  // The session's id as the module's task file gives it: the module runs in this process.
  const std::string iso = IsoDateTime(r.DateTime);
  w.Field(kSessionId, iso == "null" ? iso : JsonString(SessionId(r.DateTime)));
  if (robot) w.Field(kRobot, std::string("true"));
  return w.Close();
}

}  // namespace trv
