/*
 * Checks the file helpers against real files in temporary folders: finding the program's own
 * folder, reading environment variables, and creating, listing, deleting, dating and reading
 * files. Much of it concerns what must be refused, such as a folder where a file is expected, and
 * what the caller's variables hold after a failure.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/PlatformTestUtil.h"

namespace {

using platform_test::ScopedEnv;
using platform_test::TempDir;
using platform_test::WriteFile;

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(Files, ExecutableDirIsTheFolderOfThisProgram) {
  // The kernel keeps this link to the running program, which gives an answer independent of
  // ExecutableDir.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string dir = trv::ExecutableDir();
  EXPECT_EQ(dir, std::filesystem::path(exe).parent_path().string());
  EXPECT_NE(dir.back(), '/');
  EXPECT_TRUE(trv::FileExists(dir + "/" + std::filesystem::path(exe).filename().string()));

  // The override comes back without its trailing slash, so callers can add "/" and a name, as the
  // check above does.
  trv::OverrideExecutableDir("/opt/host/");
  EXPECT_EQ(trv::ExecutableDir(), "/opt/host");
  // The override outlives this test, so the real folder has to be put back before other tests ask
  // for it.
  trv::OverrideExecutableDir("");
  EXPECT_EQ(trv::ExecutableDir(), dir);
}

TEST(Files, EnvironmentVariables) {
  bool set = false;
  {
    ScopedEnv env("TRV_FILES_TEST", "C:\\Users\\u");
    EXPECT_EQ(trv::GetEnv("TRV_FILES_TEST", &set), "C:\\Users\\u");
    EXPECT_TRUE(set);
  }
  {
    ScopedEnv env("TRV_FILES_TEST", "");
    EXPECT_EQ(trv::GetEnv("TRV_FILES_TEST", &set), "");
    EXPECT_TRUE(set);
  }
  {
    ScopedEnv env("TRV_FILES_TEST", std::nullopt);
    EXPECT_EQ(trv::GetEnv("TRV_FILES_TEST", &set), "");
    // The flag is still true from the block before, so false must come from this call. It is the
    // only sign that the variable is missing, since the returned text is the same as in that
    // block.
    EXPECT_FALSE(set);
    EXPECT_EQ(trv::GetEnv("TRV_FILES_TEST"), "");
  }
}

TEST(Files, CreateDirMakesOneLevelOnly) {
  TempDir dir;
  EXPECT_TRUE(trv::CreateDir(dir / "Log"));
  EXPECT_TRUE(trv::DirectoryExists(dir / "Log"));
  // False does not mean that the folder is missing. A caller who only needs it to exist has to ask
  // DirectoryExists as well.
  EXPECT_FALSE(trv::CreateDir(dir / "Log"));  // already there
  EXPECT_FALSE(trv::CreateDir(dir / "a/b"));
  // The missing parent must not be left behind by the failed call.
  EXPECT_FALSE(trv::DirectoryExists(dir / "a"));
  EXPECT_FALSE(trv::CreateDir(""));
  WriteFile(dir / "file", "x");
  EXPECT_FALSE(trv::DirectoryExists(dir / "file"));
  EXPECT_TRUE(trv::FileExists(dir / "file"));
  EXPECT_FALSE(trv::FileExists(dir / "Log"));
}

TEST(Files, ListFilesGivesOrdinaryFilesMatchingThePattern) {
  TempDir dir;
  for (const char* name :
       {"2024-03-15.log", "a.log", "b.LOG", "c.log.bak", "log", ".hidden.log", "x.txt", "y.txt"})
    WriteFile(dir / name, "x");
  std::filesystem::create_directory(dir / "folder.log");
  std::filesystem::create_symlink(dir / "a.log", dir / "link.log");
  std::filesystem::create_symlink(dir / "folder.log", dir / "dirlink.log");
  chmod((dir / "a.log").c_str(), 0444);  // read-only files are listed too

  // Case counts, so b.LOG is out, and the pattern must cover the whole name, so c.log.bak is out
  // too. Links are judged by their target: link.log leads to a file and is listed, dirlink.log
  // leads to a folder and is not. The hidden file is skipped although its ending fits.
  EXPECT_EQ(trv::ListFiles(dir.path(), "*.log"),
            (std::vector<std::string>{"2024-03-15.log", "a.log", "link.log"}));
  EXPECT_EQ(Sorted(trv::ListFiles(dir.path(), "?.txt")), (std::vector<std::string>{"x.txt", "y.txt"}));
  // Eight files were written and link.log makes nine, less .hidden.log, which even a bare star
  // leaves out.
  EXPECT_EQ(Sorted(trv::ListFiles(dir.path(), "*")).size(), 8u);
  // The four are 2024-03-15.log, a.log, link.log and c.log.bak.
  EXPECT_EQ(trv::ListFiles(dir.path(), "*.l?g*").size(), 4u);
  EXPECT_TRUE(trv::ListFiles(dir.path(), "[ab].log").empty());  // no bracket sets
  EXPECT_TRUE(trv::ListFiles(dir / "missing", "*.log").empty());
}

TEST(Files, DeleteFileRemovesFilesOnly) {
  TempDir dir;
  WriteFile(dir / "old.log", "x");
  std::filesystem::create_directory(dir / "sub");
  EXPECT_TRUE(trv::DeleteFile(dir / "old.log"));
  EXPECT_FALSE(trv::FileExists(dir / "old.log"));
  EXPECT_FALSE(trv::DeleteFile(dir / "old.log"));
  // The folder is empty, so the C library's remove would delete it. DeleteFile must not.
  EXPECT_FALSE(trv::DeleteFile(dir / "sub"));
  EXPECT_TRUE(trv::DirectoryExists(dir / "sub"));
}

TEST(Files, LastWriteTimeIsLocalDateAndTime) {
  TempDir dir;
  WriteFile(dir / "f", "x");
  // The first entry is the access time and the second the modification time. They differ, so
  // reading the wrong one shows.
  const timespec times[2] = {{1700000000, 0}, {1710504000, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
  trv::TDateTime t = 0;
  ASSERT_TRUE(trv::LastWriteTime(dir / "f", t));
  // The expected value goes through the same local time conversion, so the test holds in any time
  // zone, and the quarter second must be kept.
  EXPECT_DOUBLE_EQ(t, trv::FromUnixTime(1710504000, 250000000));
  EXPECT_FALSE(trv::LastWriteTime(dir / "missing", t));
}

TEST(Files, ReadFileIsBinaryAndWhole) {
  TempDir dir;
  // The length is given because the text has a NUL in the middle, where a plain literal would end.
  std::string bytes("a\r\n\0b\x1a\xff", 7);
  // Makes the file far larger than a small read buffer, so a single short read would not be
  // enough.
  bytes += std::string(200000, 'z');
  WriteFile(dir / "f", bytes);
  WriteFile(dir / "empty", "");
  std::string out = "previous";
  ASSERT_TRUE(trv::ReadFile(dir / "f", out));
  EXPECT_EQ(out, bytes);
  ASSERT_TRUE(trv::ReadFile(dir / "empty", out));
  EXPECT_EQ(out, "");
  out = "kept";
  EXPECT_FALSE(trv::ReadFile(dir / "missing", out));
  EXPECT_FALSE(trv::ReadFile(dir.path(), out));
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(trv::ReadFile(dir / "fifo", out));  // returns at once instead of waiting for a writer
  // None of the three failed reads, of a missing file, a folder and a pipe, may touch the caller's
  // string.
  EXPECT_EQ(out, "kept");
}

}  // namespace
