// Windows-1250 text: every string the module holds is bytes of this code page.
// Conversion to and from Unicode (UTF-16 and UTF-8), the code page's case mapping, and the
// compile-time literal "..."_cp that turns a UTF-8 source literal into Windows-1250 bytes
// (a character the code page cannot hold stops the build).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace trv {

// Unicode code point of each Windows-1250 byte. The five bytes the code page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control of the same value.
inline constexpr std::array<char16_t, 256> kCp1250ToUnicode = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C,
    0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019,
    0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x20AC, 0x0081,
    0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D,
    0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A,
    0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8,
    0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5,
    0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2,
    0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC,
    0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9,
    0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6,
    0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Byte for a Unicode code point, or -1 when Windows-1250 has no such character.
constexpr int UnicodeToCp1250(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 0x80; b < 256; ++b)
    if (kCp1250ToUnicode[b] == cp) return b;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFD for a malformed one (cut off,
// overlong, a surrogate or beyond U+10FFFF).
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  int extra = b0 < 0x80             ? 0
              : (b0 & 0xE0) == 0xC0 ? 1
              : (b0 & 0xF0) == 0xE0 ? 2
              : (b0 & 0xF8) == 0xF0 ? 3
                                    : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// UTF-8 to Windows-1250. A character the code page cannot hold becomes '?' and, when ok is
// given, sets *ok to false.
std::string Utf8ToCp1250(std::string_view utf8, bool* ok = nullptr);
std::string Cp1250ToUtf8(std::string_view text);
std::u16string Cp1250ToUtf16(std::string_view text);
std::string Utf16ToCp1250(std::u16string_view text, bool* ok = nullptr);
// Appends the UTF-8 bytes of code point cp to out.
void AppendUtf8(std::string& out, char32_t cp);

// Case mapping of the code page: A-Z and the accented letters (Ą/ą, Ł/ł, Ś/ś, Ż/ż, ...).
unsigned char Cp1250Lower(unsigned char c);
unsigned char Cp1250Upper(unsigned char c);
std::string Cp1250Lower(std::string_view text);
std::string Cp1250Upper(std::string_view text);

namespace detail {
template <std::size_t N>
struct Utf8Literal {
  char s[N]{};
  consteval Utf8Literal(const char (&a)[N]) {
    for (std::size_t i = 0; i < N; ++i) s[i] = a[i];
  }
  constexpr std::string_view view() const { return {s, N - 1}; }
};

consteval std::size_t Cp1250Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (UnicodeToCp1250(DecodeUtf8(utf8, i)) < 0) throw "character not in Windows-1250";
    ++n;
  }
  return n;
}

template <Utf8Literal L>
struct Cp1250Literal {
  static constexpr std::size_t size = Cp1250Length(L.view());
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < L.view().size();)
      out[n++] = static_cast<char>(UnicodeToCp1250(DecodeUtf8(L.view(), i)));
    return out;
  }();
};
}  // namespace detail

namespace detail {
template <Utf8Literal L>
const std::string& Cp1250Text() {
  static const std::string text(Cp1250Literal<L>::bytes.data(), Cp1250Literal<L>::size);
  return text;
}
}  // namespace detail

// "Proszę"_cp is the Windows-1250 std::string of that text, converted at compile time.
#if defined(__clang__) && __clang_major__ < 15
// Clang 14 crashes when it prints a literal of a class-type literal operator template in a note
// (an aggregate in an initializer list holding one), so there the literal's characters come as
// a pack, the GNU form, and make the same class-type argument.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
template <typename Char, Char... Cs>
const std::string& operator""_cp() {
  static constexpr char utf8[] = {Cs..., 0};
  return detail::Cp1250Text<detail::Utf8Literal(utf8)>();
}
#pragma clang diagnostic pop
#else
template <detail::Utf8Literal L>
const std::string& operator""_cp() {
  return detail::Cp1250Text<L>();
}
#endif

}  // namespace trv

using trv::operator""_cp;
