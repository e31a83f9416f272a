// The remembered-settings file on its own: its text both ways, and the disk as it may be found
// (missing, a link, a FIFO, a folder, too big, full).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"
#include "host/RememberedSettings.h"

namespace fs = std::filesystem;

namespace {

using Settings = std::vector<trv::PanelSetting>;

// One text with what the parser must make of it. A text may fill both lists, since good and bad
// lines are sorted apart.
struct ParseCase {
  const char* name;
  std::string text;
  // Each carries its number in the file, counted from 1 with comments and blank lines included, so
  // messages can point at the right line.
  std::vector<trv::SettingsLine> lines;  // the lines taken
  std::vector<std::string> refused;      // what is said of the others
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTest : public testing::TestWithParam<ParseCase> {};

// Each line is taken or refused alone: a bad one among good ones costs only itself.
TEST_P(ParseTest, TakesEachLineOrSaysWhyNot) {
  // Parsing has no overall failure: even a text full of bad lines gives a result, with the reasons
  // in refused.
  const trv::SettingsText parsed = trv::ParseSettings(GetParam().text);
  EXPECT_EQ(parsed.lines, GetParam().lines);
  EXPECT_EQ(parsed.refused, GetParam().refused);
}

// The same setting over and over: the parser does not merge duplicates, so n lines up to the limit
// give n entries.
std::string ManyLines(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += "CkMysz=1\n";
  return text;
}

// Counts from 1, unlike the loop above, because i is the expected line number.
std::vector<trv::SettingsLine> ManyTaken(std::size_t n) {
  std::vector<trv::SettingsLine> lines;
  for (std::size_t i = 1; i <= n; ++i) lines.push_back({i, "CkMysz", "1"});
  return lines;
}

// A good line before and after the one under test.
std::string Among(const std::string& line) { return "CBSzybkosc=wolne\n" + line + "\nECzasTreningu=45\n"; }
// The second entry has number 3, not 2: the line under test keeps its number even when it is
// refused.
const std::vector<trv::SettingsLine> kAround = {{1, "CBSzybkosc", "wolne"}, {3, "ECzasTreningu", "45"}};

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    testing::Values(
        ParseCase{
            "comments_blank_lines_crlf",
            "# a comment\n\nCBSzybkosc=wolne\r\nECzasTreningu=\nCBKategoria=rośliny i zwierzęta\nX=a=b\n",
            {{3, "CBSzybkosc", "wolne"},
             {4, "ECzasTreningu", ""},
             {5, "CBKategoria", "rośliny i zwierzęta"},
             {6, "X", "a=b"}},
            {}},
        ParseCase{"empty", "", {}, {}},
        ParseCase{"byte_order_mark",
                  "\xEF\xBB\xBF"
                  "CkMysz=1\n",
                  {{1, "CkMysz", "1"}},
                  {}},
        ParseCase{"byte_order_mark_only_at_the_start",
                  "CkMysz=1\n\xEF\xBB\xBF"
                  "CkMysz=0\n",
                  {{1, "CkMysz", "1"},
                   {2,
                    "\xEF\xBB\xBF"
                    "CkMysz",
                    "0"}},
                  {}},
        ParseCase{"no_equals", Among("CkMysz"), kAround, {"wiersz 2: to nie jest NAZWA=WARTOŚĆ"}},
        ParseCase{"no_name", Among("=1"), kAround, {"wiersz 2: to nie jest NAZWA=WARTOŚĆ"}},
        ParseCase{"nul", Among(std::string("CkMysz=1\0", 9)), kAround, {"wiersz 2: znak sterujący"}},
        ParseCase{"escape_in_a_comment", Among("# \x1b[2J"), kAround, {"wiersz 2: znak sterujący"}},
        ParseCase{"two_bad_lines",
                  "CkMysz\nCBSzybkosc=wolne\n\x01\n",
                  {{2, "CBSzybkosc", "wolne"}},
                  {"wiersz 1: to nie jest NAZWA=WARTOŚĆ", "wiersz 3: znak sterujący"}},
        // The writer ends every line: a last line without an end is what is left of a cut file,
        // and its value may be cut too (45 read as 4).
        ParseCase{"cut_file",
                  "CBSzybkosc=wolne\nECzasTreningu=4",
                  {{1, "CBSzybkosc", "wolne"}},
                  {"wiersz 2: plik urywa się w tym wierszu"}},
        ParseCase{"cut_in_a_comment", "CBSzybkosc=wolne\n# trv-h", {{1, "CBSzybkosc", "wolne"}}, {}},
        ParseCase{"most_lines", ManyLines(200), ManyTaken(200), {}},
        ParseCase{"too_many_lines",
                  ManyLines(202),
                  ManyTaken(200),
                  {"wiersz 201: plik ma więcej niż 200 wierszy; ten i dalsze pominięto"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The second argument holds lines kept from an earlier file. They must come after the settings and
// survive a round trip, even with an equals sign in the value.
TEST(RememberedSettings, KeptLinesAreWrittenBackAfterTheSettings) {
  const std::string text = trv::FormatSettings({{"CkMysz", "1"}}, {{"ZirwantelosENowe", "a=b"}});
  const trv::SettingsText parsed = trv::ParseSettings(text);
  EXPECT_TRUE(parsed.refused.empty());
  // Fatal, because the checks below index into the list.
  ASSERT_EQ(parsed.lines.size(), 2u) << text;
  EXPECT_EQ(parsed.lines[0].name, "CkMysz");
  EXPECT_EQ(parsed.lines[1].name, "ZirwantelosENowe");
  EXPECT_EQ(parsed.lines[1].value, "a=b");
}

TEST(RememberedSettings, WrittenFileReadsBackTheSameForThisUserOnly) {
  const test_support::TempDir dir("trv-settings");
  const std::string path = trv::SettingsFile(dir.path());
  const Settings settings = {{"ZirwantelosCBKategoria", "Rośliny i zwierzęta"},
                             {"ZirwantelosECzasTreningu", "45"}};
  std::string error;
  ASSERT_TRUE(trv::WriteSettingsFile(path, settings, &error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Owner read and write only; group and others get nothing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  trv::SettingsText read;
  EXPECT_EQ(trv::ReadSettingsFile(path, read, &error), trv::SettingsRead::kRead) << error;
  ASSERT_EQ(read.lines.size(), 2u);
  EXPECT_EQ(read.lines[1], (trv::SettingsLine{3, "ZirwantelosECzasTreningu", "45"}));
  EXPECT_TRUE(read.refused.empty());
}

// One state of the disk at the settings path, with the result and message that reading must give
// for it.
struct DiskCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and get both paths as
  // arguments. It returns void, as ASSERT_EQ inside the fifo case requires.
  void (*make)(const std::string& path, const std::string& dir);
  trv::SettingsRead result;
  const char* error;
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

class DiskTest : public testing::TestWithParam<DiskCase> {};

// The place is prepared first and then read once; whatever lies there, the read must come back
// with a result instead of hanging or keeping old lines.
TEST_P(DiskTest, ReadsOnlyARegularFileOfItsOwn) {
  const test_support::TempDir dir("trv-settings");
  const std::string path = trv::SettingsFile(dir.path());
  GetParam().make(path, dir.path());
  // Starts with a stale line, so a read that returns early without clearing its output is caught.
  trv::SettingsText read{{{1, "left", "over"}}, {}};
  std::string error;
  EXPECT_EQ(trv::ReadSettingsFile(path, read, &error), GetParam().result);
  // Empty for a missing file as well: only the refused cases carry a reason.
  EXPECT_EQ(error, GetParam().error);
  // Holds for the damaged case too: there the file itself reads well, hence kRead, but its one
  // line is not taken.
  EXPECT_TRUE(read.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, DiskTest,
    testing::Values(
        DiskCase{"missing", [](const std::string&, const std::string&) {}, trv::SettingsRead::kMissing, ""},
        DiskCase{"link",
                 [](const std::string& path, const std::string& dir) {
                   // The target is a valid settings file, so the refusal can only come from the
                   // link.
                   test_support::WriteFile(dir + "/other.txt", "CkMysz=1\n");
                   fs::create_symlink(dir + "/other.txt", path);
                 },
                 trv::SettingsRead::kRefused, "to jest dowiązanie symboliczne"},
        // Never waited on: nobody writes into the FIFO.
        DiskCase{
            "fifo",
            [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
            trv::SettingsRead::kRefused, "to nie jest zwykły plik"},
        DiskCase{"folder", [](const std::string& path, const std::string&) { fs::create_directory(path); },
                 trv::SettingsRead::kRefused, "to nie jest zwykły plik"},
        DiskCase{"huge",
                 [](const std::string& path, const std::string&) {
                   // 8 << 20 is 8388608 bytes, 512 times the limit of 16384.
                   test_support::WriteFile(path, std::string(8 << 20, '#'));
                 },
                 trv::SettingsRead::kRefused, "plik ma więcej niż 16384 bajtów"},
        DiskCase{
            "damaged",
            [](const std::string& path, const std::string&) { test_support::WriteFile(path, "\xff\xfe\n"); },
            trv::SettingsRead::kRead, ""}),
    [](const testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

// A link at the file's place is replaced, never written through; a full disk leaves the old file
// as it was; nothing else is left beside it.
TEST(RememberedSettings, WriteNeverGoesThroughALinkAndKeepsTheOldFileWhenTheDiskIsFull) {
  const test_support::TempDir dir("trv-settings");
  const std::string path = trv::SettingsFile(dir.path());
  // Stands for some other file of the user that a write through the link would overwrite.
  const std::string victim = dir / "victim.txt";
  test_support::WriteFile(victim, "keep me");
  fs::create_symlink(victim, path);
  std::string error;
  ASSERT_TRUE(trv::WriteSettingsFile(path, {{"CkMysz", "1"}}, &error)) << error;
  EXPECT_EQ(test_support::ReadWholeFile(victim), "keep me");
  // symlink_status looks at the entry itself; following it would report a regular file even if the
  // link were still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  // Taken after the first good write, as the state that the failing write below must leave behind.
  const std::string old = test_support::ReadWholeFile(path);
  EXPECT_NE(old.find("\nCkMysz=1\n"), std::string::npos) << old;

  // Each line takes 39 bytes, so a hundred need 3900, far beyond the ten spare bytes allowed
  // below, while the count stays under the parser's 200 lines.
  const Settings many(100, {"ZirwantelosCkInformacjaZmianyPoziomu", "0"});
  // The file size limit plays the part of the full disk: the write breaks off partway with a real
  // system error.
  const int status = test_support::WithFileSizeLimit(old.size() + 10, [&] {
    // The outcome leaves the callback as a number: 0 if the write went through, 1 if it failed
    // because of the size, 2 if it failed for another reason.
    std::string why;
    return trv::WriteSettingsFile(path, many, &why)             ? 0
           : why.find("plik jest za duży") != std::string::npos ? 1
                                                                : 2;
  });
  EXPECT_EQ(status, 1);
  // Byte for byte the old text, so the new one cannot have been written over it in place.
  EXPECT_EQ(test_support::ReadWholeFile(path), old);
  std::vector<std::string> names;
  // The iterator skips only the dot and dot-dot entries, so a leftover temporary file would show
  // up even under a hidden name.
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  // Directory order is unspecified; sorting makes the comparison repeatable.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"trv-host-settings.txt", "victim.txt"}));
}

}  // namespace
