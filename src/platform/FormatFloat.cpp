/*
 * Formats a number by working on its decimal digits, so rounding and carrying happen on text and
 * not in binary arithmetic. FormatFloat splits the pattern, analyses the section chosen by sign,
 * turns the magnitude into a Decimal and rounds it to that section's places; if no digits remain
 * it changes to the zero section. Apply then goes through the section again and puts the prepared
 * digits in. Analyse and Apply both read the section through Walk, so they agree on which bytes
 * are quoted.
 */
#include "platform/FormatFloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace trv {
namespace {

constexpr int kSignificant = 15;

// The value as decimal digits without leading zeros and the position of the decimal point in
// them (digits "1234", point 2 is 12.34), on kSignificant significant digits. Zero gives no digits.
struct Decimal {
  std::string digits;
  int point = 0;
};

// Prints in exponent form and collects the digits: 12.34 gives "1.23400000000000e+01", hence
// digits "1234" and point 1 + 1 = 2. For 0.05 the exponent is -2 and the point -1.
Decimal ToDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", kSignificant - 1, magnitude);
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds to `places` digits after the point, halves up (the value is a magnitude).
void RoundTo(Decimal& d, int places) {
  // The number of leading digits that survive. It is negative when even the first digit lies too
  // far right to affect rounding: 0.004 to one place has point -2, so keep is -1 and the value
  // becomes zero.
  const int keep = d.point + places;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // Every kept digit was a 9, or none was kept. 9.99 to one place goes from "999" to "00",
      // then "100" with point 2, which is 10; 0.05 to one place becomes "1" with point 0, which is
      // 0.1.
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

std::string IntegerDigits(const Decimal& d) {
  std::string s;
  // Trailing zeros were stripped, so they are supplied again here: 1200 is "12" with point 4. A
  // magnitude below 1 gives an empty string.
  for (int i = 0; i < d.point; ++i) s += i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
  return s;
}

std::string FractionDigits(const Decimal& d, int places) {
  std::string s;
  for (int i = 0; i < places; ++i) {
    // Negative for the zeros right after the point: 0.05 has point -1, so its first place is '0'
    // and its second '5'.
    const int k = d.point + i;
    s += k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0';
  }
  return s;
}

struct Section {
  std::string_view text;
  int placesAfterPoint = 0;  // '0' and '#' after the point
  int requiredAfterPoint = 0;
  int requiredBeforePoint = 0;
  bool thousands = false;
};

// Calls on(byte, inQuote) for every byte of a section, quotes excluded.
template <class F>
void Walk(std::string_view text, F on) {
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        on(c, true);
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      on(c, false);
    }
  }
}

Section Analyse(std::string_view text) {
  Section s{text};
  bool afterPoint = false;
  int beforeSeen = 0, firstZeroBefore = -1;
  Walk(text, [&](char c, bool quoted) {
    if (quoted) return;
    if (c == '.') {
      afterPoint = true;
    } else if (c == ',' && !afterPoint) {
      s.thousands = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++s.placesAfterPoint;
        // The last '0' decides, so a '#' before it is required too: "0.0#0" requires three places.
        if (c == '0') s.requiredAfterPoint = s.placesAfterPoint;
      } else {
        if (c == '0' && firstZeroBefore < 0) firstZeroBefore = beforeSeen;
        ++beforeSeen;
      }
    }
  });
  // Counts from the first '0' up to the point: "#0#" requires two digits.
  s.requiredBeforePoint = firstZeroBefore < 0 ? 0 : beforeSeen - firstZeroBefore;
  return s;
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> out;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';' && out.size() < 2) {
      // Later semicolons stay in the third section as text.
      out.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(pattern.substr(start));
  return out;
}

std::string Grouped(const std::string& digits, char separator) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Groups are counted from the right: 1234567 gets separators where 6 and 3 digits remain.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string General(double value, NumberSeparators sep) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", kSignificant, value);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = sep.decimal;
  return s;
}

std::string Apply(const Section& s, const Decimal& d, bool minus, NumberSeparators sep) {
  std::string integer = IntegerDigits(d);
  // Padding comes before grouping, so added zeros are grouped as well: 5 with "0,000" gives "0
  // 005".
  if (static_cast<int>(integer.size()) < s.requiredBeforePoint)
    integer.insert(0, s.requiredBeforePoint - integer.size(), '0');
  if (s.thousands) integer = Grouped(integer, sep.thousands);
  std::string fraction = FractionDigits(d, s.placesAfterPoint);
  // Drops zeros that only '#' places hold: 1.5 with "0.0##" goes from "500" to "5".
  while (static_cast<int>(fraction.size()) > s.requiredAfterPoint && fraction.back() == '0')
    fraction.pop_back();

  std::string out;
  if (minus) out += '-';
  bool afterPoint = false, integerWritten = false;
  std::size_t nextFraction = 0;
  Walk(s.text, [&](char c, bool quoted) {
    if (quoted) {
      out += c;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      // A pattern such as ".00" has no integer place, yet the integer digits must not be lost:
      // 12.5 gives "12,50".
      if (!integerWritten) {
        out += integer;
        integerWritten = true;
      }
      if (!fraction.empty()) out += sep.decimal;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (nextFraction < fraction.size()) out += fraction[nextFraction++];
      } else if (!integerWritten) {
        // The whole integer goes in at the first place, and later integer places add nothing.
        out += integer;
        integerWritten = true;
      }
    } else if (c == ',' && !afterPoint) {
    } else {
      // A second '.' or a ',' after the point also ends up here as text.
      out += c;
    }
  });
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value, NumberSeparators separators) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (pattern.empty()) return General(value, separators);

  const std::vector<std::string_view> sections = SplitSections(pattern);
  auto section = [&](std::size_t i) {
    return i < sections.size() && !sections[i].empty() ? sections[i] : sections[0];
  };

  const bool negative = value < 0;
  Section s = Analyse(section(negative ? 1 : 0));
  Decimal d = ToDecimal(std::fabs(value));
  RoundTo(d, s.placesAfterPoint);
  if (d.digits.empty()) {
    // Rounding used the places of the section chosen by sign; the zero section brings only its own
    // layout. -0.001 with "0.00" gives "0,00".
    const Section zero = Analyse(section(2));
    return Apply(zero, d, false, separators);
  }
  // -5 gives "-5" with "0" but "(5)" with "0;(0)".
  const bool ownNegativeSection = negative && sections.size() > 1 && !sections[1].empty();
  return Apply(s, d, negative && !ownNegativeSection, separators);
}

}  // namespace trv
