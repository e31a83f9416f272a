/*
 * Checks on a real disk how log entries are stored: the folder is made, entries are rewritten and
 * appended to one file per day, and files past their age are deleted. The fixture gives each test
 * a temporary folder, points APPDATA into it and fixes the clock, so paths and times are known
 * beforehand. A test usually calls CreateLogDir, then WriteLog, and compares the whole file byte
 * by byte. Where an entry must be dropped, the test looks at what is left on the disk.
 */
#include "support/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/FileSizeLimit.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/PlatformTestUtil.h"

namespace {

namespace fs = std::filesystem;
using platform_test::FixedClock;
using platform_test::ReadWholeFile;
using platform_test::ScopedEnv;
using platform_test::TempDir;

const std::string kName = "trv_Zirwantelos";

// The members depend on their order of declaration: the paths are built from dir_, and env_ needs
// appData_. They are destroyed in reverse, so env_ and clock_ end before the temporary folder
// does.
class LogTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so exeDir_ already holds its path.
  LogTest() { trv::OverrideExecutableDir(exeDir_); }
  ~LogTest() override { trv::OverrideExecutableDir(""); }

  // The base folder has to exist beforehand, because CreateLogDir makes nothing when it is
  // missing.
  void SetUp() override {
    fs::create_directories(base_);
    fs::create_directories(exeDir_);
  }

  std::string DayFile(const std::string& day, const std::string& name = kName) const {
    return base_ + "/Log/" + name + "/" + day + ".log";
  }

  // Files and folders below root, as paths relative to it.
  std::vector<std::string> Tree(const std::string& root) const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
      out.push_back(fs::relative(e.path(), root).string());
    // The iterator's order is unspecified, so the list is sorted to be comparable. Sorting goes by
    // bytes: a leading dot comes first and "old.LOG" stands before "old.log.bak".
    std::sort(out.begin(), out.end());
    return out;
  }

  TempDir dir_;
  std::string appData_ = dir_ / "Roaming";
  std::string base_ = appData_ + "/Kestu/Teloruvan";
  std::string exeDir_ = dir_ / "host";
  ScopedEnv env_{"APPDATA", appData_};
  FixedClock clock_{trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(14, 5, 7, 300)};
};

// The clock's date gives the file name and its time the prefix; the 300 milliseconds are dropped.
// The Polish text must arrive as the same Windows-1250 bytes.
TEST_F(LogTest, EntriesGoToTheDayFileUnderAppData) {
  EXPECT_EQ(GetAppDataDir(), base_);
  CreateLogDir(kName);
  EXPECT_TRUE(trv::DirectoryExists(base_ + "/Log/trv_Zirwantelos"));
  WriteLog(kName, "Rozpoczęcie ładowania zasobów."_cp);
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")),
            "14:05:07 > "_cp + "Rozpoczęcie ładowania zasobów."_cp + "\r\n");
  EXPECT_EQ(Tree(base_ + "/Log"),
            (std::vector<std::string>{"trv_Zirwantelos", "trv_Zirwantelos/2024-03-15.log"}));
}

// Hours are written without a leading zero, minutes and seconds with one. The last millisecond
// before midnight still belongs to the 15th and is not rounded up into the 16th. The folder is
// made once and serves both days.
TEST_F(LogTest, EntriesAreAppendedEachWithItsOwnTimeAndTheDayChangesAtMidnight) {
  CreateLogDir(kName);
  clock_.now = trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(9, 0, 59, 0);
  WriteLog(kName, "first");
  clock_.now = trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(23, 59, 59, 999);
  WriteLog(kName, "second");
  clock_.now = trv::EncodeDate(2024, 3, 16);
  WriteLog(kName, "third");
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")), "9:00:59 > first\r\n23:59:59 > second\r\n");
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-16")), "0:00:00 > third\r\n");
}

TEST_F(LogTest, NewlinesInsideTheTextBecomeCrLfAndOnlyTheFirstLineHasTheTime) {
  CreateLogDir(kName);
  WriteLog(kName, "Lista brakujących zasobów:\nfot\\kot.jpg\nfot\\pies.jpg"_cp);
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")),
            "14:05:07 > Lista brakujących zasobów:\r\nfot\\kot.jpg\r\nfot\\pies.jpg\r\n"_cp);
}

// What follows the first four characters of the log's name, here "Zirwantelos", is cut from the
// text in upper or lower case, after one blank behind each semicolon has gone. In the first row ";
// ZirwantelosCBKategoria" thus becomes ";ZirwantelosCBKategoria" and then ";CBKategoria".
// "trv_Zirwantelos" keeps its "trv_", as only the later part is matched.
TEST_F(LogTest, TextIsRewrittenBeforeItIsWritten) {
  struct Case {
    std::string text;
    std::string stored;
  } cases[] = {
      {"Ustawienia: ZirwantelosCBInfoPanel=poziom; ZirwantelosCBKategoria=Ludzie; ",
       "Ustawienia: CBInfoPanel=poziom;CBKategoria=Ludzie;"},
      {"trv_Zirwantelos", "trv_"},
      {"ZIRWANTELOS-zirwantelos-ZiRwAnTeLoS", "--"},
      {"a;  b", "a; b"},            // one pass: a blank left behind stays
      {"a;Zirwantelos b", "a; b"},  // the blanks go first, then the name
      {"ZirZirwantelostelos", "Zirtelos"},
      {"Zirwantelo", "Zirwantelo"},
      {"", ""},
  };
  CreateLogDir(kName);
  std::string expected;
  for (const Case& c : cases) {
    // The rows share one day file, so the expected text grows along with it.
    WriteLog(kName, c.text);
    expected += "14:05:07 > " + c.stored + "\r\n";
  }
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")), expected);
}

// Without its first four characters the name is "Żółw". Cutting it from the four words leaves
// nothing, nothing, "ik" and "trv_", with the three blanks between them kept; two of those blanks
// follow the one after ">". Folding only the ASCII letters would leave "ŻÓŁW" in place.
TEST_F(LogTest, TheNameIsMatchedByTheCodePagesLetterCase) {
  const std::string name = "trv_Żółw"_cp;
  CreateLogDir(name);
  WriteLog(name, "ŻÓŁW żółw Żółwik trv_ŻÓŁW"_cp);
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15", name)), "14:05:07 >   ik trv_\r\n");
}

// With four characters or fewer there is no remainder to cut, but the blank after the semicolon
// still goes. "abcde" is the shortest name that cuts something: its remainder is "e", which turns
// "eel" into "l".
TEST_F(LogTest, ANameOfFourCharactersOrFewerRemovesNothing) {
  for (const std::string name : {"abcd", "ab", ""}) {
    CreateLogDir(name);
    WriteLog(name, "abcd ab; x");
  }
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15", "abcd")), "14:05:07 > abcd ab;x\r\n");
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15", "ab")), "14:05:07 > abcd ab;x\r\n");
  CreateLogDir("abcde");
  WriteLog("abcde", "eel");
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15", "abcde")), "14:05:07 > l\r\n");
}

// Only the part below appData_ is removed, as Tree needs an existing folder to walk. The second
// half points APPDATA at a folder that was never made; neither call may build the missing parents.
TEST_F(LogTest, AMissingBaseFolderCreatesAndWritesNothing) {
  fs::remove_all(appData_ + "/Kestu");
  CreateLogDir(kName);
  DeleteOldLogs(kName);
  WriteLog(kName, "dropped");
  EXPECT_TRUE(Tree(appData_).empty());

  ScopedEnv missing("APPDATA", dir_ / "nowhere");
  CreateLogDir(kName);
  WriteLog(kName, "dropped");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

TEST_F(LogTest, WithoutItsFolderAnEntryIsDropped) {
  fs::create_directories(base_ + "/Log");
  // The Log folder alone is not enough: WriteLog does not make the folder of the name itself, so
  // CreateLogDir has to come first.
  WriteLog(kName, "dropped");
  EXPECT_TRUE(Tree(base_ + "/Log").empty());
  // A file where the folder should be: nothing can be made, nothing is reported.
  platform_test::WriteFile(base_ + "/Log/" + kName, "in the way");
  CreateLogDir(kName);
  DeleteOldLogs(kName);
  WriteLog(kName, "dropped");
  EXPECT_EQ(ReadWholeFile(base_ + "/Log/" + kName), "in the way");
}

TEST_F(LogTest, AnUnwritableDayFileDropsTheEntry) {
  CreateLogDir(kName);
  // A folder in the way makes the opening fail for every user, whereas permission bits would not
  // stop root.
  fs::create_directory(DayFile("2024-03-15"));  // a folder cannot be opened for appending
  WriteLog(kName, "dropped");
  EXPECT_TRUE(fs::is_directory(DayFile("2024-03-15")));
  EXPECT_TRUE(fs::is_empty(DayFile("2024-03-15")));
}

// What stands at the day file decides whether an entry may go there: the log writes only to a
// regular file of its own folder, never waits on a FIFO and never writes through a link.
TEST_F(LogTest, ADayFileThatIsNoRegularFileOfItsOwnIsLeftAlone) {
  const std::string outside = dir_ / "outside.txt";
  struct Case {
    const char* label;
    // Must return void, because ASSERT_EQ inside a planting function leaves it with a plain
    // return.
    std::function<void(const std::string&)> plant;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"a link to a file outside", [&](const std::string& at) { fs::create_symlink(outside, at); }},
      {"a dangling link", [&](const std::string& at) { fs::create_symlink(dir_ / "nothing.txt", at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Removes what the previous case planted; a link goes without its target, which is then
    // written afresh.
    fs::remove_all(base_ + "/Log");
    platform_test::WriteFile(outside, "untouched");
    CreateLogDir(kName);
    // Planted after CreateLogDir, since the folder has to exist, and before WriteLog, which must
    // meet it.
    c.plant(DayFile("2024-03-15"));
    WriteLog(kName, "dropped");  // returns at once: a FIFO without a reader would block an open for writing
    EXPECT_EQ(ReadWholeFile(outside), "untouched");
    EXPECT_FALSE(fs::exists(dir_ / "nothing.txt"));
    // symlink_status does not follow links, so this also fails if the planted object was replaced
    // by a regular file.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(DayFile("2024-03-15"))));
  }
}

// The executable's folder is taken as it is, without the two folder names that are added below
// APPDATA. Both rounds write to the same day file, which is why the entry stands there twice.
TEST_F(LogTest, WithoutAppDataTheExecutablesFolderIsTheBase) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    ScopedEnv env("APPDATA", value);
    EXPECT_EQ(GetAppDataDir(), exeDir_);
    CreateLogDir(kName);
    WriteLog(kName, "here");
  }
  EXPECT_EQ(ReadWholeFile(exeDir_ + "/Log/trv_Zirwantelos/2024-03-15.log"),
            "14:05:07 > here\r\n14:05:07 > here\r\n");
}

class DeleteOldLogsTest : public LogTest {
 protected:
  // Makes the file if nothing stands at the path, then sets its times; a folder of that name is
  // only given new times. TDateTime counts days, so the part beyond the whole second is multiplied
  // by 86400. The clamp keeps the nanoseconds from 0 to 999,000,000, as utimensat refuses values
  // outside 0 to 999,999,999 other than its special ones.
  void Touch(const std::string& name, trv::TDateTime written) {
    const std::string path = base_ + "/Log/" + kName + "/" + name;
    if (!fs::exists(path)) platform_test::WriteFile(path, "x");
    const std::int64_t seconds = trv::ToUnixTime(written);
    const double fraction = (written - trv::FromUnixTime(seconds)) * 86400.0;
    const timespec times[2] = {{seconds, 0},
                               {seconds, static_cast<long>(std::clamp(fraction, 0.0, 0.999) * 1e9)}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }
};

// The limit is the midnight that starts 14 December 2023, 92 days before 15 March 2024: a file of
// that day stays from its first second, one written a second before that midnight goes. Counting
// back from the clock's 23:30 would wrongly take "kept-92-start.log" too.
TEST_F(DeleteOldLogsTest, FilesOfThe93rdDayBackAreDeletedAndThe92ndKept) {
  CreateLogDir(kName);
  const trv::TDateTime today = trv::EncodeDate(2024, 3, 15);
  clock_.now = today + trv::EncodeTime(23, 30, 0, 0);  // age counts from midnight, not from now
  const trv::TDateTime day92 = today - 92, day93 = today - 93;
  Touch("kept-92-start.log", day92);
  Touch("kept-92-end.log", day92 + trv::EncodeTime(23, 59, 59, 0));
  Touch("kept-92-tiny.log", day92 + trv::EncodeTime(0, 0, 0, 500));
  Touch("gone-93-end.log", day93 + trv::EncodeTime(23, 59, 59, 0));
  Touch("gone-93-start.log", day93);
  Touch("gone-old.log", today - 4000);
  Touch("today.log", today + trv::EncodeTime(10, 0, 0, 0));
  Touch("future.log", today + 30);
  // This and the next three are old enough but stay: the ending must be ".log" in small letters,
  // and a name starting with a dot is passed over.
  Touch("old.txt", today - 400);
  Touch("old.log.bak", today - 400);
  Touch("old.LOG", today - 400);
  Touch(".old.log", today - 400);
  fs::create_directory(base_ + "/Log/" + kName + "/folder.log");
  Touch("folder.log", today - 400);
  // Old enough too, but it stays: files in a subfolder are not deleted.
  Touch("folder.log/inside.log", today - 400);

  DeleteOldLogs(kName);
  EXPECT_EQ(Tree(base_ + "/Log/" + kName),
            (std::vector<std::string>{".old.log", "folder.log", "folder.log/inside.log", "future.log",
                                      "kept-92-end.log", "kept-92-start.log", "kept-92-tiny.log", "old.LOG",
                                      "old.log.bak", "old.txt", "today.log"}));
}

// A value of APPDATA of any length is taken whole (here about 3,000 bytes of two-byte letters):
// a cut one would name a folder that does not exist, and the log would be lost.
TEST_F(LogTest, ALongAppDataIsTakenWhole) {
  std::string path = dir_.path();
  // Each round adds a slash and a folder name of 200 bytes, short enough for the usual limit of
  // 255 bytes per name. The loop stops at the first length of 3,000 or more, which leaves room for
  // the log's own folders below the usual path limit of 4,096.
  while (path.size() < 3000) {
    path += "/";
    for (int i = 0; i < 100; ++i) path += "ż";
  }
  fs::create_directories(path + "/Kestu/Teloruvan");
  ScopedEnv env("APPDATA", path);
  EXPECT_EQ(GetAppDataDir(), path + "/Kestu/Teloruvan");
  CreateLogDir(kName);
  WriteLog(kName, "written");
  EXPECT_EQ(ReadWholeFile(path + "/Kestu/Teloruvan/Log/trv_Zirwantelos/2024-03-15.log"),
            "14:05:07 > written\r\n");
}

// A full disk (a file-size limit in a child process) drops an entry whole: the day file keeps its
// old bytes, and the next entry starts on a line of its own. A day file that an earlier writer
// left in the middle of an entry gets its line end before the next one.
TEST_F(LogTest, AFullDiskDropsAnEntryWholeAndTheNextStartsItsOwnLine) {
  CreateLogDir(kName);
  WriteLog(kName, "first");
  const std::string before = ReadWholeFile(DayFile("2024-03-15"));
  // "first" makes a file of 18 bytes, so the limit is 58. The new entry needs 90 bytes with its
  // time and line end: 40 of them would still fit, and none may remain.
  const int status = test_support::WithFileSizeLimit(before.size() + 40, [] {
    WriteLog(kName, "Ustawienia: LevelStart=1;LevelStop=1;Correct=5;Incorrect=0;Total=5;TimeExp=0;");
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")), before);
  WriteLog(kName, "next");
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")), before + "14:05:07 > next\r\n");

  // Replaces the file by an entry without a line end. The expected text shows the CRLF added ahead
  // of the new time, with the broken entry itself kept.
  platform_test::WriteFile(DayFile("2024-03-15"), "14:05:07 > Ustawienia: Total=5;TimeEx");
  WriteLog(kName, "Rozpoczęcie ładowania zasobów."_cp);
  EXPECT_EQ(ReadWholeFile(DayFile("2024-03-15")),
            "14:05:07 > Ustawienia: Total=5;TimeEx\r\n14:05:07 > Rozpoczęcie ładowania zasobów.\r\n"_cp);
}

}  // namespace
