/*
 * Tests the text side of the material, from a single word up to whole files, with streams in place
 * of an archive. ReadMaterial cuts the text into lines and tokens, opens a group at each keyword
 * line, turns usable lines into items and returns the problems it met, which
 * DescribeMaterialProblem puts into words. The later tests cover word shuffling, the random source
 * beneath it and the value tree. Texts are in code page 1250, one byte per letter, and the length
 * limits count those bytes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Cp1250.h"
#include "scenario/CCwZirwantelos.h"
#include "scenario/Cliterowanywyraz.h"
#include "scenario/Cwezel.h"
#include "scenario/MaterialLoader.h"
#include "scenario/ModuleRandom.h"

namespace {

using Kind = trv::MaterialProblem::Kind;
using Words = std::vector<std::string>;

// Each call starts with an empty list, and the problems replace what the caller's vector held, so
// one vector can serve several reads.
trv::MaterialList Read(const std::string& text, const std::string& keyword = "POZIOM",
                       std::vector<trv::MaterialProblem>* problems = nullptr) {
  trv::MaterialList groups;
  std::istringstream in(text);
  auto found = trv::ReadMaterial(in, keyword, groups);
  if (problems) *problems = found;
  return groups;
}

// Spelling and letters stay in step: every byte of the cleaned word has its own entry, so "koń"
// has three. Only the listed punctuation goes; "#" stays, and leading underscores become leading
// spaces rather than being trimmed.
TEST(CLiterowanyWyraz, DropsPunctuationAndTurnsUnderscoresIntoSpaces) {
  const struct {
    std::string spelling, word;
  } cases[] = {
      {"pani_domu,", "pani domu"}, {"kto?", "kto"}, {"(a.b!c)/d|e", "abcde"}, {"", ""}, {"?!.,", ""},
      {"koń"_cp, "koń"_cp},        {"a#b", "a#b"},  {"__x", "  x"},
  };
  for (const auto& c : cases) {
    CLiterowanyWyraz w(c.spelling);
    EXPECT_EQ(w.m_sWord, c.word) << c.spelling;
    ASSERT_EQ(w.m_vsLetter.size(), c.word.size()) << c.spelling;
    for (std::size_t i = 0; i < c.word.size(); ++i) EXPECT_EQ(w.m_vsLetter[i], std::string(1, c.word[i]));
  }
}

// One item line in a level of its own: what the loader makes of it.
struct ItemCase {
  std::string line;
  Words words;
  std::string before;
  std::string picture;
  std::string picture2;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
  // Spaces and bytes outside ASCII print as "_", since code page 1250 bytes are not valid UTF-8
  // for the test output. The comparison works for signed char too: a negative byte fails the first
  // half, an unsigned one the second.
  for (char ch : c.line) *os << (ch >= 0x21 && ch < 0x7F ? ch : '_');
}

// Every line here must give one item and no problem; lines that are skipped have tests of their
// own.
class ItemLine : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemLine, GivesWordsNameBeforeTextAndPictures) {
  const ItemCase& c = GetParam();
  std::vector<trv::MaterialProblem> problems;
  trv::MaterialList groups = Read("POZIOM\n" + c.line + "\n", "POZIOM", &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].Count(), 1);
  const CCwZirwantelos& item = groups[0].Item(0);
  EXPECT_EQ(item.m_vsWord, c.words);
  EXPECT_EQ(item.m_sName, c.words.empty() ? "" : c.words[0]);
  EXPECT_EQ(item.m_sBefore, c.before);
  EXPECT_EQ(item.m_sPicture, c.picture);
  EXPECT_EQ(item.m_sPicture2, c.picture2);
  EXPECT_EQ(item.m_sQuestion, "Co to jest?");
  EXPECT_EQ(item.m_sQuestion2, "");
  EXPECT_EQ(item.m_sAfter, "");
}

// At most four tokens after "#" become words. Text before "#" enters the picture name only from
// two words on: " duży czarny" gives "duży czarny kot", but " duży" gives just "kot". A word after
// "/" replaces the picture name; in "kot pies / kotek" the slash itself is still one of the four
// tokens and leaves an empty word, with "kotek" fourth. The second picture is the same name with
// underscores for spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, ItemLine,
    testing::Values(
        ItemCase{"5 # kot pies koń mysz"_cp,
                 {"kot", "pies", "koń"_cp, "mysz"},
                 "",
                 "fot\\kot.jpg",
                 "fot\\kot.jpg"},
        ItemCase{"5 # kot pies koń mysz ryba"_cp,
                 {"kot", "pies", "koń"_cp, "mysz"},
                 "",
                 "fot\\kot.jpg",
                 "fot\\kot.jpg"},
        ItemCase{"5 duży czarny # kot pies koń mysz"_cp,
                 {"kot", "pies", "koń"_cp, "mysz"},
                 " duży czarny"_cp,
                 "fot\\duży czarny kot.jpg"_cp,
                 "fot\\duży_czarny_kot.jpg"_cp},
        ItemCase{"5 duży # kot pies koń mysz"_cp,
                 {"kot", "pies", "koń"_cp, "mysz"},
                 " duży"_cp,
                 "fot\\kot.jpg",
                 "fot\\kot.jpg"},
        ItemCase{"5 # kot pies koń mysz / kotek"_cp,
                 {"kot", "pies", "koń"_cp, "mysz"},
                 "",
                 "fot\\kotek.jpg",
                 "fot\\kotek.jpg"},
        ItemCase{
            "5 # kot pies / kotek", {"kot", "pies", "", "kotek"}, "", "fot\\kotek.jpg", "fot\\kotek.jpg"},
        ItemCase{"5 # pani_domu, kot pies mysz",
                 {"pani domu", "kot", "pies", "mysz"},
                 "",
                 "fot\\pani domu.jpg",
                 "fot\\pani_domu.jpg"},
        // A second "#" is one of the four tokens after the first; nothing after them is a word.
        ItemCase{"5 # a b c d # e f g h", {"a", "b", "c", "d"}, "", "fot\\a.jpg", "fot\\a.jpg"},
        ItemCase{"5 # a # b c d", {"a", "#", "b", "c"}, "", "fot\\a.jpg", "fot\\a.jpg"},
        ItemCase{"5 x y # kot", {"kot"}, " x y", "fot\\x y kot.jpg", "fot\\x_y_kot.jpg"},
        ItemCase{"7 POZIOMY # a b c", {"a", "b", "c"}, " POZIOMY", "fot\\a.jpg", "fot\\a.jpg"},
        ItemCase{"1\t#\tkot\tpies\tkoń\r"_cp, {"kot", "pies", "koń"_cp}, "", "fot\\kot.jpg", "fot\\kot.jpg"},
        ItemCase{"  9   #  kot   pies  koń  mysz  "_cp,
                 {"kot", "pies", "koń"_cp, "mysz"},
                 "",
                 "fot\\kot.jpg",
                 "fot\\kot.jpg"}));

// One text is read twice with different keywords. For the levels, the rest of the "POZIOM 2
// whatever" line is dropped with the keyword. For the sets the same line is an item, and its first
// token is ignored like any item number, which leaves " 2 whatever" before "#".
TEST(ReadMaterial, KeywordOpensAGroupAnywhereOnItsLineAndOnlyInItsOwnFile) {
  const std::string text =
      "1 POZIOM\n5 # a b c d\nZESTAWY\n5 # e f g h\nPOZIOM 2 whatever # x y z w\npoziom # i j k\n5 # l m n "
      "o\n";
  trv::MaterialList levels = Read(text, "POZIOM");
  ASSERT_EQ(levels.size(), 2u);
  ASSERT_EQ(levels[0].Count(), 2);  // "ZESTAWY" is an ordinary (short) line in the levels file
  EXPECT_EQ(levels[0].Item(1).m_sName, "e");
  ASSERT_EQ(levels[1].Count(), 2);  // the lower-case keyword is an ordinary token
  EXPECT_EQ(levels[1].Item(0).m_sName, "i");
  EXPECT_EQ(levels[1].Item(0).m_sBefore, "");  // the first token is never used

  std::vector<trv::MaterialProblem> problems;
  trv::MaterialList sets = Read(text, "ZESTAWY", &problems);
  ASSERT_EQ(sets.size(), 1u);  // "POZIOM" means nothing in the sets file
  ASSERT_EQ(sets[0].Count(), 4);
  EXPECT_EQ(sets[0].Item(1).m_sName, "x");
  EXPECT_EQ(sets[0].Item(1).m_sBefore, " 2 whatever");
  EXPECT_EQ(sets[0].Item(1).m_sPicture, "fot\\2 whatever x.jpg");
  ASSERT_EQ(problems.size(), 1u);  // "5 # a b c d" came before the first group
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[0].kind, Kind::BeforeFirstGroup);
}

// Five tokens are the least an item needs: "1 # a b" has four and is passed over, while "1 a b c
// d" has five and is reported for its missing words. Problem lines count from 1 and include the
// empty ones, hence 6 and 7.
TEST(ReadMaterial, SkipsShortAndEmptyLinesAndReportsUnusableOnes) {
  const std::string text =
      "5 # early bird x y\n"  // 1: before the first group
      "POZIOM\n"              // 2
      "\n"                    // 3: empty
      "   \t \r\n"            // 4: blanks only
      "1 # a b\n"             // 5: four tokens, silently skipped
      "1 a b c d\n"           // 6: no "#": no words, no picture
      "1 a b c #\n"           // 7: "#" last
      "1 # kot pies mysz\n";  // 8: a good item
  std::vector<trv::MaterialProblem> problems;
  trv::MaterialList groups = Read(text, "POZIOM", &problems);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].Count(), 1);
  EXPECT_EQ(groups[0].Item(0).m_sName, "kot");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].line, 1);
  EXPECT_EQ(problems[0].kind, Kind::BeforeFirstGroup);
  EXPECT_EQ(problems[1].line, 6);
  EXPECT_EQ(problems[1].kind, Kind::NoWords);
  EXPECT_EQ(problems[2].line, 7);
  EXPECT_EQ(problems[2].kind, Kind::NoWords);
}

TEST(ReadMaterial, EndsOfFileAndLinesOfEveryLength) {
  // No final line feed; an empty group; a group with only short lines.
  trv::MaterialList groups = Read("POZIOM\nPOZIOM\n1 # a\nPOZIOM\n1 # kot pies koń mysz"_cp);
  // Groups without items are kept, so the later ones do not change their number.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].Count(), 0);
  EXPECT_EQ(groups[1].Count(), 0);
  ASSERT_EQ(groups[2].Count(), 1);
  EXPECT_EQ(groups[2].Item(0).Word(3), "mysz");

  EXPECT_TRUE(Read("").empty());
  EXPECT_TRUE(Read("\n\n\n").empty());
  // The length is given because a plain literal would end at the zero byte: 6 letters, the zero,
  // 10 more characters and the line feed make 18.
  groups = Read(std::string("POZIOM\0 # a b c d\n", 18));  // bytes after a zero are cut
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Count(), 0);

  // An over-long line keeps its first 998 bytes; the rest of it is dropped, not read as a line.
  const std::string padded = "1 # kot pies koń mysz "_cp;
  // The part up to " abc" is exactly 998 bytes: 22 of words, 972 of filling and 4 for " abc". The
  // item-like text after it would show up as a third item if the rest were read as a line.
  const std::string longLine =
      padded + std::string(998 - padded.size() - 4, 'x') + " abc" + " 2 # dropped a b c d";
  std::vector<trv::MaterialProblem> problems;
  groups = Read("POZIOM\n" + longLine + "\n1 # ostatni a b c\n", "POZIOM", &problems);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].Count(), 2);
  EXPECT_EQ(groups[0].Item(0).m_sName, "kot");
  EXPECT_EQ(groups[0].Item(1).m_sName, "ostatni");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[0].kind, Kind::TooLong);

  // A line of exactly 998 bytes is whole.
  const std::string exact = padded + std::string(998 - padded.size() - 3, 'y') + " zz";
  ASSERT_EQ(exact.size(), 998u);
  groups = Read("POZIOM\n" + exact + "\n", "POZIOM", &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(groups[0].Count(), 1);
}

// A keyword line, one line of `length` bytes of 'x', then one item line; generated as it is read.
class LongLineStream : public std::streambuf {
 public:
  explicit LongLineStream(std::size_t length) : left_(length) {
    // The strings have their initial values before the constructor body runs, so the first buffer
    // can point into head_ at once.
    setg(head_.data(), head_.data(), head_.data() + head_.size());
  }

 protected:
  // Called when the current buffer is used up. It hands out the same 64 KiB block again and again,
  // then the tail once, then the end of the stream, so the source itself stays small however long
  // the line is.
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = std::min(left_, chunk_.size());
      left_ -= n;
      setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
    } else if (!tailGiven_) {
      tailGiven_ = true;
      setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
    } else {
      return traits_type::eof();
    }
    // The character is returned without being consumed, and to_int_type keeps any byte value
    // distinct from the end mark.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::size_t left_;
  std::string head_ = "POZIOM\n";
  std::string chunk_ = std::string(65536, 'x');
  std::string tail_ = "\n1 # ostatni a b c\n";
  bool tailGiven_ = false;
};

// The bytes past the 998th of a line are skipped as they are read: a line of 512 MiB is read
// within an address space far smaller than it (the child process is limited to 256 MiB more).
#if !defined(__SANITIZE_ADDRESS__)
TEST(ReadMaterial, AnEndlessLineIsCutWhileItIsRead) {
  // The statement runs in a child process, so the lowered limit does not reach the other tests.
  EXPECT_EXIT(
      {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        std::ifstream maps("/proc/self/statm");
        std::size_t pages = 0;
        maps >> pages;
        limit.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
        setrlimit(RLIMIT_AS, &limit);
        LongLineStream bytes(std::size_t{512} << 20);
        std::istream in(&bytes);
        trv::MaterialList groups;
        const std::vector<trv::MaterialProblem> problems = trv::ReadMaterial(in, "POZIOM", groups);
        std::exit(problems.size() == 1 && groups.size() == 1 && groups[0].Count() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

// List 0 is the levels and 1 the sets, as in Material(); the number selects the file's name and
// also the keyword quoted in the text.
TEST(ReadMaterial, DescribesEachProblemInTheLog) {
  EXPECT_EQ(trv::DescribeMaterialProblem({3, Kind::BeforeFirstGroup}, 1),
            "Plik zestawów, wiersz 3: pozycja przed pierwszym wierszem ZESTAWY pominięta."_cp);
  EXPECT_EQ(trv::DescribeMaterialProblem({12, Kind::NoWords}, 0),
            "Plik poziomów, wiersz 12: brak słów po znaku #, pozycja pominięta."_cp);
  EXPECT_EQ(trv::DescribeMaterialProblem({7, Kind::TooLong}, 0),
            "Plik poziomów, wiersz 7: wiersz dłuższy niż 998 znaków, nadmiar pominięty."_cp);
}

TEST(CCwZirwantelos, WordsNameAndShuffle) {
  CCwZirwantelos item;
  EXPECT_EQ(item.Word(0), "");
  item.AddWord("kot");
  item.AddWord("pies");
  item.AddWord("koń"_cp);
  item.AddWord("mysz");
  EXPECT_EQ(item.m_sName, "kot");
  // An index outside the words gives an empty string on both sides.
  EXPECT_EQ(item.Word(-1), "");
  EXPECT_EQ(item.Word(4), "");
  EXPECT_EQ(item.Word(3), "mysz");

  trv::SeedRandom(7);
  std::set<Words> orders;
  for (int i = 0; i < 40; ++i) {
    item.ShuffleWords();
    orders.insert(item.m_vsWord);
    // The name is fixed by the first word added, so it still tells the right answer after the
    // words have changed places.
    EXPECT_EQ(item.m_sName, "kot");
    Words sorted = item.m_vsWord;
    std::sort(sorted.begin(), sorted.end());
    // Strings compare by unsigned byte, and the "ń" of code page 1250 lies above "t", so "koń"
    // sorts after "kot".
    EXPECT_EQ(sorted, (Words{"kot", "koń"_cp, "mysz", "pies"}));
  }
  EXPECT_GT(orders.size(), 5u);

  item.Clear();
  EXPECT_TRUE(item.m_vsWord.empty());
  EXPECT_EQ(item.m_sName, "");
  item.ShuffleWords();  // nothing to shuffle
}

// The exact values matter, since a seed has to repeat the known sequence: 1 * 214013 + 2531011 =
// 2745024, and 2745024 / 65536 gives 41.
TEST(ModuleRandom, IsTheClassic15BitGeneratorAndRepeatsForASeed) {
  trv::SeedRandom(1);
  EXPECT_EQ(trv::NextRandom(), 41);
  EXPECT_EQ(trv::NextRandom(), 18467);
  EXPECT_EQ(trv::NextRandom(), 6334);
  trv::SeedRandom(12345);
  // The two declarators are evaluated from left to right, so the repeat below has to draw in the
  // same order.
  const int a = trv::NextRandom(), b = trv::RandomBelow(10);
  trv::SeedRandom(12345);
  EXPECT_EQ(trv::NextRandom(), a);
  EXPECT_EQ(trv::RandomBelow(10), b);
  // A bound of zero or less gives 0 instead of a division by it.
  EXPECT_EQ(trv::RandomBelow(0), 0);
  EXPECT_EQ(trv::RandomBelow(-3), 0);
  for (int i = 0; i < 1000; ++i) {
    const int v = trv::NextRandom();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

// Addresses are compared, because a missing child yields the node itself and not an equal copy; a
// caller has to check Count() to tell the two apart.
TEST(CWezel, IsAValueTreeWhoseChildFallsBackToTheNode) {
  CWezel<int> root(7);
  EXPECT_EQ(root.Count(), 0);
  EXPECT_EQ(&root.Child(0), &root);
  CWezel<int> child(12);
  // The inner child is added first, since the root takes a copy and later changes to the original
  // do not reach it.
  child.AddChild(CWezel<int>(3));
  root.AddChild(child);
  root.AddChild(CWezel<int>(5));
  child.m_tValue = 99;  // the tree holds a copy
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Child(0).m_tValue, 12);
  EXPECT_EQ(root.Child(0).Child(0).m_tValue, 3);
  EXPECT_EQ(root.Child(1).m_tValue, 5);
  EXPECT_EQ(&root.Child(2), &root);
  EXPECT_EQ(&root.Child(-1), &root);
  CWezel<int> copy = root;
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
  // Clear resets the node's value as well as its children, from 7 to 0. The copy made before it
  // has its own nodes and keeps the 3 two levels down.
  EXPECT_EQ(root.m_tValue, 0);
  EXPECT_EQ(copy.Child(0).Child(0).m_tValue, 3);
}

}  // namespace
