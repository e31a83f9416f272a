/*
 * Checks the tab-separated task log: how an entry is turned into a line, which day's file it goes
 * to, and when a header is written before it. The tests build a TaskEntry, pass it to TaskLine or
 * WriteTaskEntry, and compare the text or the whole file byte for byte. They work under a
 * temporary APPDATA folder, where the log folder must first be created with CreateLogDir, as
 * writing an entry does not create it. Further tests cover another process holding the lock, a
 * full disk, paths that are not regular files, and the deletion of old files.
 */
#include "support/TaskLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/FileSizeLimit.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/PlatformTestUtil.h"
#include "support/Log.h"

namespace {

namespace fs = std::filesystem;
using platform_test::FixedClock;
using platform_test::ReadWholeFile;
using platform_test::ScopedEnv;
using platform_test::TempDir;

const std::string kName = "trv_Zirwantelos";
// The header of the files written before sessions had an id and the attempts were kept.
const std::string kOldHeader =
    "początek sesji\tczas zadania\tpoziom\tkategoria\tprawidłowe słowo\todpowiedź\twynik\t"
    "przekroczony czas\tpoprawki\tczas reakcji [s]\tczas wyłączony [s]\ttempo\tsposób odpowiedzi";
// The 13 old columns come first and unchanged, followed by nine new ones, which makes 22. Unlike
// kOldHeader this one ends with a line break. It is built from kOldHeader and so has to be defined
// after it.
const std::string kHeader =
    kOldHeader +
    "\tsesja\tliczba prób\tpierwsza próba\tpróby: słowa\tpróby: wyniki\t"
    "próby: czas od początku zadania [s]\tpróby: sposób odpowiedzi\tpomoc\tkoniec sesji\n";

trv::TDateTime At(int day, int h, int m, int s, int ms = 0) {
  return trv::EncodeDate(2024, 3, day) + trv::EncodeTime(h, m, s, ms);
}

// The members are initialized in the order of their declaration, and each path builds on the one
// before, so dir_ must stay first. APPDATA points into the temporary folder for the whole life of
// the fixture, which keeps the tests away from the real log.
class TaskLogTest : public ::testing::Test {
 protected:
  // Creates the folder above Log but not Log itself, so that a test can also see what happens
  // without it.
  void SetUp() override { fs::create_directories(base_); }

  std::string Folder() const { return base_ + "/Log/" + kName; }
  std::string TaskFile(const std::string& day) const { return Folder() + "/" + day + ".tasks.tsv"; }

  TempDir dir_;
  std::string appData_ = dir_ / "Roaming";
  std::string base_ = appData_ + "/Kestu/Teloruvan";
  ScopedEnv env_{"APPDATA", appData_};
  FixedClock clock_{At(15, 14, 5, 7)};
};

TEST_F(TaskLogTest, EachEntryIsOneLineOfTwentyTwoFieldsInUtf8) {
  trv::TaskEntry right;
  // The 600 milliseconds show the difference between two columns: the start of the session is
  // written as 09:03:04, while the session's id keeps 09:03:04.600.
  right.sessionStart = At(15, 9, 3, 4, 600);
  right.time = At(15, 9, 4, 0);
  right.level = 3;
  right.rightWord = "żółw"_cp;
  right.givenWord = "żółw"_cp;
  right.correct = true;
  right.reactionTime = 5 * trv::kOneSecond;
  right.tempo = 2;
  right.way = trv::AnswerWay::kKeyboard;
  right.sessionId = trv::SessionId(right.sessionStart, 4711);
  right.attempts = {{"żółw"_cp, true, 5 * trv::kOneSecond, trv::AnswerWay::kKeyboard}};

  // The other entries are copies of right, so a row of the table differs from the first only
  // through the fields set here.
  trv::TaskEntry corrected = right;
  corrected.corrections = 2;
  corrected.reactionTime = 1.25 * trv::kOneSecond;
  corrected.excludedTime = 3.5 * trv::kOneSecond;
  corrected.way = trv::AnswerWay::kMouse;
  // Two wrong picks (a "|" in a word becomes a blank), then the right one, the last by mouse.
  corrected.attempts = {{"żaba"_cp, false, 2 * trv::kOneSecond, trv::AnswerWay::kKeyboard},
                        {"a|b", false, 7.5 * trv::kOneSecond, trv::AnswerWay::kKeyboard},
                        {"żółw"_cp, true, 44.25 * trv::kOneSecond, trv::AnswerWay::kMouse}};

  trv::TaskEntry timedOut = right;
  timedOut.category = 2;  // sets mode: the set's number
  // A tab or line break inside a word would split the row, so each such character becomes one
  // blank: "\r\n" gives two, hence "pies bury  x".
  timedOut.rightWord = "pies\tbury\r\nx"_cp;
  timedOut.givenWord = "";
  timedOut.correct = false;
  timedOut.timedOut = true;
  // Times have three decimals and a comma, so 61.0004 seconds are written as "61,000".
  timedOut.reactionTime = 61.0004 * trv::kOneSecond;
  timedOut.tempo = 3;
  timedOut.way = trv::AnswerWay::kNone;
  // Without attempts the count is 0, the first attempt reads "brak" and the four lists stay empty,
  // but their tabs remain and the line keeps its 22 fields.
  timedOut.attempts.clear();

  trv::TaskEntry shown = right;
  shown.correct = false;
  shown.givenWord = "xkot";
  shown.way = trv::AnswerWay::kDemonstration;
  shown.attempts = {{"xkot", false, 1 * trv::kOneSecond, trv::AnswerWay::kDemonstration}};

  trv::TaskEntry ended = right;
  // The words and the result copied from right must not appear in this line: with an end reason
  // set, only the two times, the level, the session's id and the reason are filled.
  ended.end = trv::SessionEnd::kNoMaterial;
  ended.endDetail = "grupa 3 listy poziomów jest pusta"_cp;

  trv::TaskEntry cued = right;
  cued.cues = "l:3 f:7\th:9";

  const struct {
    const trv::TaskEntry& entry;
    const char* line;
  } cases[] = {
      {right,
       "2024-03-15 09:03:04\t2024-03-15 "
       "09:04:00\t3\t\tżółw\tżółw\tdobrze\tnie\t0\t5,000\t0,000\t2\tklawiatura\t"
       "2024-03-15 09:03:04.600/4711\t1\tdobrze\tżółw\tdobrze\t5,000\tklawiatura\t0\t\n"},
      {corrected,
       "2024-03-15 09:03:04\t2024-03-15 09:04:00\t3\t\tżółw\tżółw\tdobrze\tnie\t2\t1,250\t3,500\t2\tmysz\t"
       "2024-03-15 09:03:04.600/4711\t3\tźle\tżaba|a b|żółw\tźle|źle|dobrze\t2,000|7,500|44,250\t"
       "klawiatura|klawiatura|mysz\t0\t\n"},
      {timedOut,
       "2024-03-15 09:03:04\t2024-03-15 09:04:00\t3\t2\tpies bury  x\t\tźle\ttak\t0\t61,000\t0,000\t3\t\t"
       "2024-03-15 09:03:04.600/4711\t0\tbrak\t\t\t\t\t0\t\n"},
      {shown,
       "2024-03-15 09:03:04\t2024-03-15 09:04:00\t3\t\tżółw\txkot\tźle\tnie\t0\t5,000\t0,000\t2\tpokaz\t"
       "2024-03-15 09:03:04.600/4711\t1\tźle\txkot\tźle\t1,000\tpokaz\t0\t\n"},
      // The cues in the help column, a tab in them a blank.
      {cued,
       "2024-03-15 09:03:04\t2024-03-15 "
       "09:04:00\t3\t\tżółw\tżółw\tdobrze\tnie\t0\t5,000\t0,000\t2\tklawiatura\t"
       "2024-03-15 09:03:04.600/4711\t1\tdobrze\tżółw\tdobrze\t5,000\tklawiatura\tl:3 f:7 h:9\t\n"},
      // The session's last line: no task, why it ended.
      {ended,
       "2024-03-15 09:03:04\t2024-03-15 09:04:00\t3\t\t\t\t\t\t\t\t\t\t\t2024-03-15 "
       "09:03:04.600/4711\t\t\t\t\t\t\t\t"
       "brak materiału: grupa 3 listy poziomów jest pusta\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(trv::TaskLine(c.entry), c.line);
  EXPECT_EQ(trv::TaskHeader(), kHeader);
}

TEST_F(TaskLogTest, TheFileOfEachDayStartsWithTheHeaderAndASessionPastMidnightGoesOnInTheNext) {
  CreateLogDir(kName);
  trv::TaskEntry e;
  e.sessionStart = At(15, 23, 58, 0);
  e.rightWord = "kot";
  std::string day1 = kHeader, day2 = kHeader;
  // The file is chosen by the entry's own time, not by the start of the session or by the clock,
  // which stands at the 15th throughout. The last millisecond before midnight still belongs to the
  // 15th and is not rounded into the next day.
  for (const trv::TDateTime t :
       {At(15, 23, 59, 1), At(15, 23, 59, 59, 999), At(16, 0, 0, 0), At(16, 0, 1, 0)}) {
    e.time = t;
    trv::WriteTaskEntry(kName, e);
    (t < At(16, 0, 0, 0) ? day1 : day2) += trv::TaskLine(e);
  }
  EXPECT_EQ(ReadWholeFile(TaskFile("2024-03-15")), day1);
  EXPECT_EQ(ReadWholeFile(TaskFile("2024-03-16")), day2);
  // The day file is not written to.
  EXPECT_FALSE(fs::exists(Folder() + "/2024-03-15.log"));
}

// A file whose last header is not the current one gets a fresh header line before the next line,
// once; a file already under the current header gets none.
TEST_F(TaskLogTest, AFileUnderAnOlderOrDamagedHeaderGoesOnUnderAFreshOne) {
  trv::TaskEntry e;
  e.sessionStart = At(15, 9, 0, 0);
  e.time = At(15, 9, 1, 0);
  e.rightWord = "kot";
  const std::string oldRow =
      "2024-03-15 08:00:00\t2024-03-15 08:00:05\t1\t\tkot\tkot\tdobrze\tnie\t0\t"
      "5,000\t0,000\t2\tklawiatura\n";
  const std::string line = trv::TaskLine(e);
  // The old content is never rewritten; what is needed is added behind it. Two entries are written
  // per case, so after shows the header once and the line twice. With an unfinished last line
  // under the current header, a line break alone is enough. In the last case the file begins with
  // the old header, but the current one further down is the latest and counts.
  const struct {
    const char* label;
    std::string before;
    std::string after;  // what follows before
  } cases[] = {
      {"the older header", kOldHeader + "\n" + oldRow, kHeader + line + line},
      {"a damaged header", "pocz\xc4tek sesji\tczas\n" + oldRow, kHeader + line + line},
      {"a header cut short", "początek sesji\tczas zadania\n", kHeader + line + line},
      {"no header at all", oldRow, kHeader + line + line},
      {"a line left unfinished", kHeader + "2024-03-15 08:00:00\t2024", "\n" + line + line},
      {"the current header further up", kOldHeader + "\n" + oldRow + kHeader + line, line + line},
  };
  CreateLogDir(kName);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform_test::WriteFile(TaskFile("2024-03-15"), c.before);
    trv::WriteTaskEntry(kName, e);
    trv::WriteTaskEntry(kName, e);
    EXPECT_EQ(ReadWholeFile(TaskFile("2024-03-15")), c.before + c.after);
  }
}

// A start that finds the file empty while another process holds it decides about the header only
// once it holds the lock: the header the other one wrote meanwhile is not written twice.
TEST_F(TaskLogTest, TheHeaderIsLookedAtUnderTheLock) {
  CreateLogDir(kName);
  const std::string path = TaskFile("2024-03-15");
  platform_test::WriteFile(path, "");
  const int held = ::open(path.c_str(), O_RDWR | O_APPEND);
  ASSERT_GE(held, 0);
  // A flock lock belongs to the open file, so the writer's own open of the same path has to wait
  // for it. The child also inherits held through the fork. The lock must therefore be released
  // with LOCK_UN and not just by closing: the child's copy would keep it, and the child would wait
  // for itself.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  trv::TaskEntry e;
  e.time = At(15, 10, 0, 0);
  e.rightWord = "kot";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves with _exit, so it runs neither the rest of the test nor the fixture's
  // cleanup, which would remove the folder the parent still uses.
  if (child == 0) {
    trv::WriteTaskEntry(kName, e);
    ::_exit(0);
  }
  // Until the child waits for the lock: /proc/locks lists a waiter with "->".
  const std::string waiting = " " + std::to_string(child) + " ";
  // The process number is searched for with a blank on both sides, so that 123 is not found in
  // 1234, and only from "->" to the end of that line.
  for (bool blocked = false; !blocked;) {
    const std::string locks = ReadWholeFile("/proc/locks");
    for (std::size_t at = locks.find("->"); at != std::string::npos && !blocked;
         at = locks.find("->", at + 2))
      blocked = locks.substr(at, locks.find('\n', at) - at).find(waiting) != std::string::npos;
    if (!blocked) ::sched_yield();
    int status = 0;
    // With WNOHANG the result is 0 as long as the child runs. A child that did not wait for the
    // lock would end, and this stops the test instead of letting the loop run forever.
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the child did not wait for the lock";
  }
  const std::string first = trv::TaskHeader() + trv::TaskLine(e);
  // Written while the child is still waiting: by the time it gets the lock, the file it saw empty
  // has a header and a line.
  ASSERT_EQ(::write(held, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  ::flock(held, LOCK_UN);
  ::close(held);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(ReadWholeFile(path), first + trv::TaskLine(e));
}

TEST_F(TaskLogTest, WithoutTheLogFolderNothingIsWritten) {
  trv::TaskEntry e;
  e.time = At(15, 10, 0, 0);
  trv::WriteTaskEntry(kName, e);
  EXPECT_TRUE(fs::is_empty(base_));
  // Now the whole APPDATA folder is gone, and writing must not bring any part of it back.
  fs::remove_all(appData_);
  trv::WriteTaskEntry(kName, e);
  EXPECT_FALSE(fs::exists(appData_));
}

TEST_F(TaskLogTest, ATaskFileThatIsNoRegularFileOfItsOwnIsLeftAlone) {
  const std::string outside = dir_ / "outside.txt";
  const struct {
    const char* label;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"a link to a file outside", [&](const std::string& at) { fs::create_symlink(outside, at); }},
      {"a dangling link", [&](const std::string& at) { fs::create_symlink(dir_ / "nothing.txt", at); }},
      {"a folder", [](const std::string& at) { fs::create_directory(at); }},
  };
  trv::TaskEntry e;
  e.time = At(15, 10, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Removes what the previous case planted. A link is removed itself, not the file it points to.
    fs::remove_all(base_ + "/Log");
    platform_test::WriteFile(outside, "untouched");
    CreateLogDir(kName);
    c.plant(TaskFile("2024-03-15"));
    trv::WriteTaskEntry(kName, e);  // returns at once, even with a FIFO that has no reader
    EXPECT_EQ(ReadWholeFile(outside), "untouched");
    EXPECT_FALSE(fs::exists(dir_ / "nothing.txt"));
    // symlink_status looks at the link itself. Following it would find outside.txt, a regular
    // file, and the check would fail although nothing was replaced.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(TaskFile("2024-03-15"))));
  }
}

// A full disk (a file-size limit in a child process) drops a task line whole: the file keeps its
// header and earlier lines, and the next entry lands on a line of its own.
TEST_F(TaskLogTest, AFullDiskDropsAnEntryWhole) {
  CreateLogDir(kName);
  trv::TaskEntry e;
  e.time = At(15, 10, 0, 0);
  trv::WriteTaskEntry(kName, e);
  const std::string before = ReadWholeFile(TaskFile("2024-03-15"));
  // With this word the line is longer than the 100 bytes left under the limit, so the write cannot
  // finish within it.
  e.rightWord = std::string(400, 'a');
  // The limit applies to a child process alone, so the parent can go on writing to the same file
  // afterwards.
  EXPECT_EQ(test_support::WithFileSizeLimit(before.size() + 100,
                                            [&] {
                                              trv::WriteTaskEntry(kName, e);
                                              return 0;
                                            }),
            0);
  EXPECT_EQ(ReadWholeFile(TaskFile("2024-03-15")), before);
  e.rightWord = "kot";
  trv::WriteTaskEntry(kName, e);
  const std::string after = ReadWholeFile(TaskFile("2024-03-15"));
  EXPECT_EQ(after.substr(0, before.size()), before);
  // The first line break behind the old content is also the last character of the file, so exactly
  // one line was added and no remainder of the dropped one stands before it.
  EXPECT_EQ(after.find('\n', before.size()), after.size() - 1);
  EXPECT_NE(after.find("\tkot\t", before.size()), std::string::npos) << after;
}

// 93 days of task files and day files, one pair a day: start-up keeps the 92 days back to the
// 92nd before today (today's included) and deletes the 93rd and older, of both kinds alike.
TEST_F(TaskLogTest, OldTaskFilesGoWithTheDayFilesBy92DayRule) {
  CreateLogDir(kName);
  const trv::TDateTime today = trv::EncodeDate(2024, 3, 15);
  clock_.now = today + trv::EncodeTime(8, 0, 0, 0);
  std::vector<std::string> kept;
  // Makes files for 96 days, today and the 95 before it. Those for 0 to 92 days back are expected
  // to stay, which is 93 days.
  for (int back = 0; back <= 95; ++back) {
    const trv::TDateTime day = today - back;
    for (const char* ext : {".log", ".tasks.tsv"}) {
      const std::string name = trv::FormatShortDate(day) + ext;
      platform_test::WriteFile(Folder() + "/" + name, "x");
      const trv::TDateTime written = day + trv::EncodeTime(23, 59, 59, 0);
      // Sets the access and the modification time to the end of the file's own day. Without this
      // the files would all carry the time of the test run, whatever day is in their names.
      const timespec times[2] = {{trv::ToUnixTime(written), 0}, {trv::ToUnixTime(written), 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, (Folder() + "/" + name).c_str(), times, 0), 0);
      if (back <= 92) kept.push_back(name);
    }
  }
  platform_test::WriteFile(Folder() + "/old.tsv", "x");  // another name: never touched
  // Dated 400 days back, so age alone would remove it; it stays because its name is not that of a
  // log file.
  const timespec old[2] = {{trv::ToUnixTime(today - 400), 0}, {trv::ToUnixTime(today - 400), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (Folder() + "/old.tsv").c_str(), old, 0), 0);
  kept.push_back("old.tsv");

  DeleteOldLogs(kName);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Folder())) left.push_back(e.path().filename().string());
  // A directory is read in no fixed order, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);
  // Two files for each of the 93 days and old.tsv make 187.
  EXPECT_EQ(left.size(), 2u * 93 + 1);
}

}  // namespace
