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

// An empty error means the text must parse, and settings is then compared; otherwise settings is
// ignored and only the false return and the exact message count.
struct ParseCase {
  const char* name;
  std::string text;
  Settings settings;  // when error is empty
  const char* error;
};

// GoogleTest finds this overload by argument type and prints the case name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, TakesTheLinesOrSaysWhichBreaksARule) {
  // Starts non-empty so that a parser which appends to the vector, or leaves it alone on an empty
  // text, fails the comparison.
  Settings settings = {{"left", "over"}};
  std::string error;
  const bool ok = trv::ParseSettings(GetParam().text, settings, &error);
  if (*GetParam().error == '\0') {
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(settings, GetParam().settings);
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, GetParam().error);
  }
}

// Each line is 9 bytes, so 201 lines make 1809 bytes, far below the 16384-byte limit: only the
// line count can refuse that text. The repeated name also shows that duplicates are kept, one
// entry per line.
std::string ManyLines(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += "CkMysz=1\n";
  return text;
}

// The first case splits X=a=b at its first equals sign and ends without a newline. The length 9 in
// "nul" keeps the zero byte, which a plain C string would lose. "escape" puts its control
// character in a comment line, so comments are checked too. "too_big" is 1 + 16384 bytes, one over
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    testing::Values(
        ParseCase{"comments_blank_lines_crlf",
                  "# a comment\n\nCBSzybkosc=wolne\r\nECzasTreningu=\nCBKategoria=rośliny i zwierzęta\nX=a=b",
                  {{"CBSzybkosc", "wolne"},
                   {"ECzasTreningu", ""},
                   {"CBKategoria", "rośliny i zwierzęta"},
                   {"X", "a=b"}},
                  ""},
        ParseCase{"empty", "", {}, ""},
        ParseCase{"most_lines", ManyLines(200), Settings(200, {"CkMysz", "1"}), ""},
        ParseCase{"no_equals", "CkMysz=1\nCkMysz\n", {}, "wiersz 2: to nie jest NAZWA=WARTOŚĆ"},
        ParseCase{"no_name", "=1\n", {}, "wiersz 1: to nie jest NAZWA=WARTOŚĆ"},
        ParseCase{"nul", std::string("CkMysz=1\0", 9), {}, "wiersz 1: znak sterujący"},
        ParseCase{"escape", "# \x1b[2J\n", {}, "wiersz 1: znak sterujący"},
        ParseCase{"too_many_lines", ManyLines(201), {}, "plik ma więcej niż 200 wierszy"},
        ParseCase{"too_big", "#" + std::string(16 * 1024, 'x'), {}, "plik ma więcej niż 16384 bajtów"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(RememberedSettings, WrittenFileReadsBackTheSameForThisUserOnly) {
  const test_support::TempDir dir("trv-settings");
  const std::string path = trv::SettingsFile(dir.path());
  const Settings settings = {{"ZirwantelosCBKategoria", "Rośliny i zwierzęta"},
                             {"ZirwantelosECzasTreningu", "45"}};
  std::string error;
  ASSERT_TRUE(trv::WriteSettingsFile(path, settings, &error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits, leaving read and write for the owner and nothing for group
  // or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Settings read;
  EXPECT_EQ(trv::ReadSettingsFile(path, read, &error), trv::SettingsRead::kRead) << error;
  EXPECT_EQ(read, settings);
}

// make prepares the place before the read. It is a plain function pointer, so its lambdas can
// capture nothing and get both paths as arguments.
struct DiskCase {
  const char* name;
  void (*make)(const std::string& path, const std::string& dir);
  trv::SettingsRead result;
  const char* error;
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

class DiskTest : public testing::TestWithParam<DiskCase> {};

TEST_P(DiskTest, ReadsOnlyARegularFileOfItsOwn) {
  const test_support::TempDir dir("trv-settings");
  const std::string path = trv::SettingsFile(dir.path());
  GetParam().make(path, dir.path());
  // The leftover entry must be gone after a missing or refused file too, so a caller never takes
  // old settings for ones just read.
  Settings read = {{"left", "over"}};
  std::string error;
  EXPECT_EQ(trv::ReadSettingsFile(path, read, &error), GetParam().result);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_TRUE(read.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, DiskTest,
    testing::Values(
        DiskCase{"missing", [](const std::string&, const std::string&) {}, trv::SettingsRead::kMissing, ""},
        DiskCase{"link",
                 [](const std::string& path, const std::string& dir) {
                   // The target holds a valid setting, so the refusal can come only from the link
                   // and not from the text behind it.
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
                   // 8 << 20 is 8388608 bytes, 512 times the limit. With no newline it is a single
                   // comment line, so size is the only rule it breaks.
                   test_support::WriteFile(path, std::string(8 << 20, '#'));
                 },
                 trv::SettingsRead::kRefused, "plik ma więcej niż 16384 bajtów"},
        DiskCase{
            "damaged",
            [](const std::string& path, const std::string&) { test_support::WriteFile(path, "\xff\xfe"); },
            trv::SettingsRead::kRefused, "wiersz 1: to nie jest NAZWA=WARTOŚĆ"}),
    [](const testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

// A link at the file's place is replaced, never written through; a full disk leaves the old file
// as it was; nothing else is left beside it.
TEST(RememberedSettings, WriteNeverGoesThroughALinkAndKeepsTheOldFileWhenTheDiskIsFull) {
  const test_support::TempDir dir("trv-settings");
  const std::string path = trv::SettingsFile(dir.path());
  const std::string victim = dir / "victim.txt";
  test_support::WriteFile(victim, "keep me");
  // The link must be in place before the first write, which then has to succeed by replacing it.
  fs::create_symlink(victim, path);
  std::string error;
  ASSERT_TRUE(trv::WriteSettingsFile(path, {{"CkMysz", "1"}}, &error)) << error;
  EXPECT_EQ(test_support::ReadWholeFile(victim), "keep me");
  // symlink_status looks at the entry itself; a plain status would follow a link to the victim and
  // report a regular file either way.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  const std::string old = test_support::ReadWholeFile(path);
  // The leading newline requires at least one line ahead of the first setting.
  EXPECT_NE(old.find("\nCkMysz=1\n"), std::string::npos) << old;

  // As NAME=VALUE lines these take 39 bytes each, 3900 in all, against the ten bytes of room the
  // limit below leaves beyond the old file's size.
  const Settings many(100, {"ZirwantelosCkInformacjaZmianyPoziomu", "0"});
  // The outcome comes back as a number: 0 if the write succeeded, 1 if it failed with the too-big
  // message, 2 if it failed for another reason. Only 1 shows that the limit itself was met and
  // reported.
  const int status = test_support::WithFileSizeLimit(old.size() + 10, [&] {
    std::string why;
    return trv::WriteSettingsFile(path, many, &why)             ? 0
           : why.find("plik jest za duży") != std::string::npos ? 1
                                                                : 2;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(test_support::ReadWholeFile(path), old);
  // Directory order is unspecified, hence the sort. A temporary file left by either write, the
  // successful or the failed one, would appear as an extra name.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"trv-host-settings.txt", "victim.txt"}));
}

}  // namespace
