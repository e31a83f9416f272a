/*
 * Converts between text and values for the report. The parsers are strict: the whole text must fit
 * the form, and out is set only on success. The formatters give UTF-8 in Polish style, and
 * ValidUtf8 and Html clean up foreign text, Html building on ValidUtf8.
 */
#include "report/TextTools.h"

#include <charconv>
#include <cmath>

#include "platform/Cp1250.h"
#include "platform/FormatFloat.h"

namespace trv::report {

namespace {

// Takes digits alone, so signs and blanks are refused. Callers ask for at most four, which keeps
// out far from overflow.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// The month is checked before it indexes kDays. A century is a leap year only when 400 divides it:
// 2000-02-29 passes, 1900-02-29 does not.
bool ValidDate(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

bool TryParseDate(std::string_view text, TDateTime& out) {
  int y, m, d;
  // The length is tested first, which makes the fixed positions after it valid to read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, y) ||
      !Digits(text, 5, 2, m) || !Digits(text, 8, 2, d) || !ValidDate(y, m, d))
    return false;
  out = EncodeDate(y, m, d);
  return true;
}

bool TryParseDateTime(std::string_view text, TDateTime& out) {
  TDateTime day = 0;
  int h, mi, s;
  if (text.size() != 19 || (text[10] != ' ' && text[10] != 'T') || !TryParseDate(text.substr(0, 10), day) ||
      text[13] != ':' || text[16] != ':' || !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) ||
      !Digits(text, 17, 2, s) || h > 23 || mi > 59 || s > 59)
    return false;
  out = day + EncodeTime(h, mi, s, 0);
  return true;
}

// One to four digits of hours, which may go beyond a day. In "12:05:30" c1 is 2 and the length 8,
// and the result is 43530 / 86400, about 0.504.
bool TryStrToSpan(std::string_view text, TDateTime& out) {
  const std::size_t c1 = text.find(':');
  if (c1 == std::string_view::npos || c1 == 0 || c1 > 4 || text.size() != c1 + 6 || text[c1 + 3] != ':')
    return false;
  int h, m, s;
  if (!Digits(text, 0, c1, h) || !Digits(text, c1 + 1, 2, m) || !Digits(text, c1 + 4, 2, s) || m > 59 ||
      s > 59)
    return false;
  out = (h * 3600.0 + m * 60.0 + s) / 86400.0;
  return true;
}

bool TryParseDecimal(std::string_view text, double& out) {
  if (text.empty() || text.size() > 40) return false;
  std::string copy(text);
  // Comma and period both serve as the decimal mark, but not as a thousands mark: "1,234.5"
  // becomes "1.234.5", the parse stops at the second period and the text is refused.
  for (char& c : copy)
    if (c == ',') c = '.';
  double v = 0;
  const char* first = copy.data();
  if (*first == '+') return false;
  auto [end, ec] = std::from_chars(first, copy.data() + copy.size(), v);
  // from_chars also accepts "inf" and "nan", hence the test for a finite value.
  if (ec != std::errc() || end != copy.data() + copy.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string Decimal(double value, int digits) {
  std::string pattern = "0";
  if (digits > 0) pattern += "." + std::string(static_cast<std::size_t>(digits), '0');
  return Cp1250ToUtf8(FormatFloat(pattern, value));
}

std::string Whole(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever a multiple of three digits is left: 1234567 is split before 234
    // and before 567. U+202F is a narrow space that does not allow a line break.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u202F";
    out += digits[i];
  }
  return (value < 0 ? "-" : "") + out;
}

std::string PolishDate(TDateTime t) {
  int y, m, d;
  DecodeDate(t, y, m, d);
  return Two(d) + "." + Two(m) + "." + std::to_string(y);
}

std::string PolishDateTime(TDateTime t) {
  int h, mi, s, ms;
  // Half a millisecond is added so that a time stored a hair under a full minute is not shown as
  // the minute before.
  DecodeTime(t + 0.5 * kOneMillisecond, h, mi, s, ms);
  return PolishDate(t) + ", " + std::to_string(h) + ":" + Two(mi);
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t from = i;
    const char32_t cp = DecodeUtf8(text, i);
    // A U+FFFD that really stands in the text as its three bytes is kept. For a decoding failure
    // one byte is replaced and reading resumes at the next, so valid characters after a bad byte
    // survive.
    if (cp == 0xFFFD && !(i - from == 3 && text.substr(from, 3) == "\xEF\xBF\xBD")) {
      out += "\xEF\xBF\xBD";
      i = from + 1;
      continue;
    }
    out.append(text, from, i - from);
  }
  return out;
}

// Both kinds of quotes are escaped, so the result also fits inside attribute values. Apply it once
// only: a second pass would turn "&lt;" into "&amp;lt;".
std::string Html(std::string_view text) {
  const std::string valid = ValidUtf8(text);
  std::string out;
  out.reserve(valid.size());
  for (const char c : valid) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Control characters other than tab and newline, carriage return included, become U+FFFD.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
          out += "\xEF\xBF\xBD";
        else
          out += c;
    }
  }
  return out;
}

}  // namespace trv::report
