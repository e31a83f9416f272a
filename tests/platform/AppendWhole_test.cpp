#include "platform/AppendWhole.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "common/FileSizeLimit.h"
#include "platform/PlatformTestUtil.h"

namespace {

using platform_test::ReadWholeFile;
using platform_test::TempDir;
using platform_test::WriteFile;

int OpenAppend(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT, 0644); }

// Appends line to path in a child whose files may not grow beyond limit; the child exits with
// AppendWhole's result.
int AppendUnderLimit(const std::string& path, rlim_t limit, const std::string& line,
                     const std::string& lineEnd = "") {
  return test_support::WithFileSizeLimit(limit, [&] {
    const int fd = OpenAppend(path);
    if (fd < 0) return 125;
    const int error = trv::AppendWhole(fd, line, lineEnd);
    ::close(fd);
    return error;
  });
}

TEST(AppendWhole, AppendsEveryByte) {
  TempDir dir;
  WriteFile(dir / "r.jsonl", "{\"a\":1}\n");
  const int fd = OpenAppend(dir / "r.jsonl");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(trv::AppendWhole(fd, "{\"b\":2}\n", "\n"), 0);
  ::close(fd);
  EXPECT_EQ(ReadWholeFile(dir / "r.jsonl"), "{\"a\":1}\n{\"b\":2}\n");
}

// The limit falls inside the line (a short write, then EFBIG), at its very start (EFBIG at
// once), and inside the line end that mends an unfinished last line.
struct FullCase {
  const char* before;
  rlim_t limit;
  const char* lineEnd;
};

void PrintTo(const FullCase& c, std::ostream* os) { *os << c.limit << " bytes"; }

class AppendWholeFull : public testing::TestWithParam<FullCase> {};

TEST_P(AppendWholeFull, CutsTheFileBackAndGivesTheReason) {
  TempDir dir;
  const std::string path = dir / "r.jsonl";
  WriteFile(path, GetParam().before);
  const std::string line(5000, 'x');
  EXPECT_EQ(AppendUnderLimit(path, GetParam().limit, line + "\n", GetParam().lineEnd), EFBIG);
  EXPECT_EQ(ReadWholeFile(path), GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(Limits, AppendWholeFull,
                         testing::Values(FullCase{"{\"a\":1}\n", 4096, ""}, FullCase{"{\"a\":1}\n", 8, ""},
                                         FullCase{"half", 5, "\r\n"}, FullCase{"", 100, ""}));

TEST(AppendWhole, MendsALineThatAnotherWriterLeftUnfinished) {
  TempDir dir;
  const std::string path = dir / "day.log";
  WriteFile(path, "1:00:00 > Total=5;TimeEx");
  const int fd = OpenAppend(path);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(trv::AppendWhole(fd, "2:01:50 > b\r\n", "\r\n"), 0);
  EXPECT_EQ(trv::AppendWhole(fd, "2:01:51 > c\r\n", "\r\n"), 0);  // a whole line needs nothing
  ::close(fd);
  EXPECT_EQ(ReadWholeFile(path), "1:00:00 > Total=5;TimeEx\r\n2:01:50 > b\r\n2:01:51 > c\r\n");
}

TEST(AppendWhole, ReportsTheReasonOfADescriptorThatCannotBeWritten) {
  TempDir dir;
  WriteFile(dir / "r.jsonl", "x\n");
  const int fd = ::open((dir / "r.jsonl").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(trv::AppendWhole(fd, "y\n"), EBADF);
  ::close(fd);
  EXPECT_EQ(ReadWholeFile(dir / "r.jsonl"), "x\n");
}

}  // namespace
