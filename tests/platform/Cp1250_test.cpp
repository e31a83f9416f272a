/*
 * Checks the conversions between Windows-1250 bytes, UTF-8 and UTF-16, and the case mapping built
 * on the same code page. The byte table is held against two outside judges, Qt and the system's
 * iconv, because a round trip alone would also pass if both directions shared a mistake. Further
 * tests pin down known Polish bytes, the replacement of characters that do not fit, and the _cp
 * literal.
 */
#include "platform/Cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QChar>
#include <QString>

namespace {

using trv::Cp1250Lower;
using trv::Cp1250Upper;

std::string AllBytes() {
  std::string all;
  // Byte 0 is part of the text, so the conversions must go by length and not stop at a NUL.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

TEST(Cp1250, EveryByteSurvivesUtf16AndUtf8) {
  const std::string all = AllBytes();
  bool ok = false;
  EXPECT_EQ(trv::Utf16ToCp1250(trv::Cp1250ToUtf16(all), &ok), all);
  EXPECT_TRUE(ok);
  // Reset to false so that the next check proves this call set it, not the one before.
  ok = false;
  EXPECT_EQ(trv::Utf8ToCp1250(trv::Cp1250ToUtf8(all), &ok), all);
  EXPECT_TRUE(ok);
  // The conversion to UTF-8 is the same as Qt's own UTF-8 encoding of the UTF-16 text.
  const std::u16string utf16 = trv::Cp1250ToUtf16(all);
  EXPECT_EQ(trv::Cp1250ToUtf8(all),
            QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size())).toUtf8().toStdString());
}

TEST(Cp1250, TableAgreesWithTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0; b < 256; ++b) {
    // iconv refuses these five, while the table still gives them values that survive the round
    // trip above.
    if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) continue;  // undefined bytes
    char in = static_cast<char>(b);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    // iconv moves both pointers and lowers both counts, so they are set up anew for each byte.
    std::size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1)) << b;
    // outPtr now stands just past the last byte written: for 0x80, the euro sign, the range holds
    // three bytes.
    EXPECT_EQ(trv::Cp1250ToUtf8(std::string(1, in)), std::string(out, outPtr)) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp1250, PolishLettersHaveTheirCodePageBytes) {
  EXPECT_EQ("ąćęłńóśźż"_cp, "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
  EXPECT_EQ("ĄĆĘŁŃÓŚŹŻ"_cp, "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
  EXPECT_EQ(trv::Utf8ToCp1250("Żółć"), "\xAF\xF3\xB3\xE6");
  EXPECT_EQ(trv::Cp1250ToUtf8("\xAF\xF3\xB3\xE6"), "Żółć");
  // Bytes 0x80 to 0x9F are where the code page departs from Latin-1, so copying the byte value
  // would fail here.
  EXPECT_EQ(trv::Cp1250ToUtf16("\x80\x84"), u"€„");
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"αβ", "??"},                   // Greek
      {"a\xF0\x9F\x90\xB1z", "a?z"},  // a four-byte sequence (emoji)
      {"x\xC3", "x?"},                // cut-off sequence
      {"\xFF\xFE", "??"},             // bytes that never start a sequence
      {"ñ", "?"},                     // Latin-1, not Windows-1250
  };
  for (const Case& c : cases) {
    bool ok = true;
    // One question mark stands for a whole character, not for each of its bytes: the four-byte
    // emoji gives a single one.
    EXPECT_EQ(trv::Utf8ToCp1250(c.utf8, &ok), c.expected) << c.utf8;
    EXPECT_FALSE(ok) << c.utf8;
  }
  bool ok = true;
  EXPECT_EQ(trv::Utf16ToCp1250(u"Ωk", &ok), "?k");
  EXPECT_FALSE(ok);
  EXPECT_EQ(trv::Utf8ToCp1250("plain"), "plain");  // ok is optional
}

TEST(Cp1250, CaseMapping) {
  EXPECT_EQ(Cp1250Lower(std::string_view("ABCXYZ abc 09")), "abcxyz abc 09");
  EXPECT_EQ(Cp1250Upper(std::string_view("abcxyz ABC 09")), "ABCXYZ ABC 09");
  EXPECT_EQ(Cp1250Lower("ĄĆĘŁŃÓŚŹŻ"_cp), "ąćęłńóśźż"_cp);
  EXPECT_EQ(Cp1250Upper("ąćęłńóśźż"_cp), "ĄĆĘŁŃÓŚŹŻ"_cp);
  // Letters without a partner in the code page stay as they are.
  for (const std::string& same : {"ß"_cp, "×"_cp, "÷"_cp, "µ"_cp, "˙"_cp}) {
    // × and ÷ are 0xD7 and 0xF7, as far apart as Ó and ó, so simply adding 0x20 would turn one
    // into the other.
    EXPECT_EQ(Cp1250Lower(same), same);
    EXPECT_EQ(Cp1250Upper(same), same);
  }
}

TEST(Cp1250, CaseMappingAgreesWithUnicodeForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const QChar ch(trv::kCp1250ToUnicode[b]);
    const int lower = trv::UnicodeToCp1250(ch.toLower().unicode());
    const int upper = trv::UnicodeToCp1250(ch.toUpper().unicode());
    const auto byte = static_cast<unsigned char>(b);
    // A negative result means the partner is not in the code page, and the byte must stay. For µ
    // (0xB5) the capital is the Greek U+039C, so 0xB5 is expected back.
    EXPECT_EQ(Cp1250Lower(byte), lower < 0 ? b : lower) << "byte " << b;
    EXPECT_EQ(Cp1250Upper(byte), upper < 0 ? b : upper) << "byte " << b;
  }
}

TEST(Cp1250, LiteralIsConvertedAtCompileTimeOnce) {
  const std::string& text = "Rozpoczęcie ładowania zasobów."_cp;
  // The literal is split because c and a are hex digits and would otherwise be read as part of the
  // escape before them.
  EXPECT_EQ(text,
            "Rozpocz\xEA"
            "cie \xB3"
            "adowania zasob\xF3w.");
  // Three letters take two bytes each in UTF-8, so unconverted text would have 33.
  EXPECT_EQ(text.size(), 30u);
  // Equal literals must give the same object, so a reference to one can be kept.
  EXPECT_EQ(&text, &"Rozpoczęcie ładowania zasobów."_cp);
  EXPECT_TRUE(""_cp.empty());
  EXPECT_EQ("a\tb"_cp, "a\tb");
}

}  // namespace
