/*
 * Checks that a text is split at the given delimiter bytes, that delimiters in a row or at either
 * end yield no empty words, and that the words found go behind those already in the list.
 */
#include "support/Cstringmanipulator.h"

#include <gtest/gtest.h>

#include "platform/Cp1250.h"

namespace {

using Words = std::vector<std::string>;

// The texts with a zero byte are built with an explicit length, since a plain literal would end at
// that byte.
TEST(Cstringmanipulator, Tokenize) {
  struct Case {
    std::string text;
    std::string delimiters;
    Words expected;
  } cases[] = {
      {"", " ", {}},
      {"     ", " ", {}},
      {"  POZIOM   2 ", " ", {"POZIOM", "2"}},
      {"kot", " ", {"kot"}},
      {"a, b,,c", " ,", {"a", "b", "c"}},
      {",a,", ",", {"a"}},
      {"x y", "", {"x y"}},                                           // no delimiters: one word
      {"ŻÓŁW kot"_cp + "\xA0pies", " ", {"ŻÓŁW"_cp, "kot\xA0pies"}},  // bytes compared as they are
      {std::string("a\0b c", 5), " ", {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) {
    Words words;
    CStringManipulator().Tokenize(c.text, c.delimiters, words);
    EXPECT_EQ(words, c.expected) << '"' << c.text << '"';
  }
}

TEST(Cstringmanipulator, AppendsToTheListWithoutClearingIt) {
  Words words{"earlier"};
  const CStringManipulator splitter;
  splitter.Tokenize("1 2", " ", words);
  splitter.Tokenize("   ", " ", words);
  splitter.Tokenize("3", " ", words);
  EXPECT_EQ(words, (Words{"earlier", "1", "2", "3"}));
}

}  // namespace
