#include "platform/Cp1250.h"

namespace trv {

namespace {

constexpr std::array<unsigned char, 256> MakeCaseTable(bool lower) {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
  // Pairs (capital, small) of the code page beyond ASCII.
  constexpr unsigned char pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
                                        {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE}};
  for (int c = 'A'; c <= 'Z'; ++c) {
    if (lower)
      t[c] = static_cast<unsigned char>(c + 32);
    else
      t[c + 32] = static_cast<unsigned char>(c);
  }
  // Small letters sit 32 above their capitals here, as 0xC0 and 0xE0. Stopping at 0xDE leaves 0xDF
  // and 0xFF mapped to themselves.
  for (int c = 0xC0; c <= 0xDE; ++c) {
    // Skipping it also keeps 0xF7, the division sign 32 places up, unchanged.
    if (c == 0xD7) continue;  // multiplication sign
    if (lower)
      t[c] = static_cast<unsigned char>(c + 32);
    else
      t[c + 32] = static_cast<unsigned char>(c);
  }
  for (const auto& p : pairs) {
    if (lower)
      t[p[0]] = p[1];
    else
      t[p[1]] = p[0];
  }
  return t;
}

constexpr auto kLower = MakeCaseTable(true);
constexpr auto kUpper = MakeCaseTable(false);

// Only clears ok, so one bad character marks the whole text; the callers set it to true
// beforehand.
char ToByte(char32_t cp, bool* ok) {
  int b = UnicodeToCp1250(cp);
  if (b < 0) {
    if (ok) *ok = false;
    return '?';
  }
  return static_cast<char>(b);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8ToCp1250(std::string_view utf8, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(utf8.size());
  // DecodeUtf8 moves i forward. Malformed input yields U+FFFD, which the table lacks, so it too
  // ends as '?'.
  for (std::size_t i = 0; i < utf8.size();) out += ToByte(DecodeUtf8(utf8, i), ok);
  return out;
}

std::string Cp1250ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) AppendUtf8(out, kCp1250ToUnicode[static_cast<unsigned char>(c)]);
  return out;
}

std::u16string Cp1250ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out += kCp1250ToUnicode[static_cast<unsigned char>(c)];
  return out;
}

std::string Utf16ToCp1250(std::u16string_view text, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(text.size());
  // Units are converted singly, so a surrogate pair becomes two '?'.
  for (char16_t u : text) out += ToByte(u, ok);
  return out;
}

unsigned char Cp1250Lower(unsigned char c) { return kLower[c]; }
unsigned char Cp1250Upper(unsigned char c) { return kUpper[c]; }

std::string Cp1250Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
  return out;
}

std::string Cp1250Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace trv
