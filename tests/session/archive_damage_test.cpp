// The archive file damaged, deleted or replaced while the module holds it open, between the
// tasks of a running session. The session goes on, its record and the next session's are
// consistent, and the bar's clock reads from the archive the module holds open. When the path
// no longer names the open file, the log says "Brak zasobu: <path>" once in each session.
//
// The module finds its archive next to the host executable, so each case runs in a copy of this
// program in a folder of its own (the other session tests share the archive beside the build's
// copy), as a disabled test that only the copy runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "Fixture.h"
#include "SessionDriver.h"
#include "archive/ArchiveWriter.h"
#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "controlbar/Cclockmsz.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "ui/VirtualKeys.h"

namespace fs = std::filesystem;

namespace session_test {
namespace {

// Each kind of damage, and whether the archive's path still names the open file afterwards.
struct Damage {
  const char* name;
  bool pathKept;
  std::function<void(const std::string& path)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void Overwrite(const std::string& path, off_t at, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return;
  if (::pwrite(fd, bytes.data(), bytes.size(), at) < 0) ADD_FAILURE() << "pwrite " << path;
  ::close(fd);
}

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> kinds = {
      {"deleted", false, [](const std::string& p) { fs::remove(p); }},
      {"renamed", false, [](const std::string& p) { fs::rename(p, p + ".old"); }},
      {"replaced", false,
       [](const std::string& p) {
         test_support::WriteFile(p + ".new", "not an archive");
         fs::rename(p + ".new", p);
       }},
      {"fifo", false,
       [](const std::string& p) {
         fs::remove(p);
         ::mkfifo(p.c_str(), 0600);
       }},
      {"folder", false,
       [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
      {"link_loop", false,
       [](const std::string& p) {
         fs::remove(p);
         fs::create_symlink(p, p);
       }},
      {"emptied", true, [](const std::string& p) { fs::resize_file(p, 0); }},
      {"halved", true, [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"index_garbage", true, [](const std::string& p) { Overwrite(p, 0, std::string(4096, '\xA5')); }},
      {"data_zeroed", true,
       [](const std::string& p) {
         const auto size = static_cast<off_t>(fs::file_size(p));
         Overwrite(p, size / 3, std::string(static_cast<std::size_t>(size - size / 3), '\0'));
       }},
      {"unreadable", true, [](const std::string& p) { fs::permissions(p, fs::perms::none); }},
  };
  return kinds;
}

// The fixture with the bar clock's bitmaps, so that a blank clock shows.
std::vector<trv::ArchiveItem> ArchiveWithClock() {
  std::vector<trv::ArchiveItem> items = FixtureArchive();
  std::set<std::string> names;
  for (int step = 0; step <= CClock::kSteps; ++step)
    for (int tile = 0; tile < CClock::kTiles; ++tile) names.insert(CClock::BitmapName(step, tile));
  const std::string tile = test_support::SolidBmp(4, 4, QColor(200, 30, 30));
  for (const std::string& name : names) items.push_back({name, tile, 4});
  return items;
}

// What every record must hold, whatever happened to the archive.
void ExpectConsistent(const TRN_RESULTS& r, const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(r.Correct + r.Incorrect, r.Total);
  EXPECT_GE(r.Correct, 0);
  EXPECT_GE(r.Incorrect, 0);
  EXPECT_LE(r.TimeExp, r.Total);
  EXPECT_GE(r.WorkTime, 0);
  EXPECT_GE(r.PauseTime, 0);
  EXPECT_LE(r.PauseTime, r.WorkTime);
  EXPECT_GE(r.Score, 0);
  EXPECT_LE(r.Score, 100);
  if (r.Total > 0) {
    EXPECT_LE(r.LevelStart, r.LevelStop);
    EXPECT_LE(r.MinReaction, r.MeanReaction + 1e-4);
    EXPECT_LE(r.MeanReaction, r.MaxReaction + 1e-4);
  }
}

int Count(const std::vector<std::string>& entries, const std::string& prefix) {
  int n = 0;
  for (const std::string& e : entries) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

class ArchiveDamage : public testing::TestWithParam<Damage> {
 protected:
  void SetUp() override { fs::copy_file("/proc/self/exe", dir_ / "session_tests"); }
  test_support::TempDir dir_{"trv-archive-damage"};
};

TEST_P(ArchiveDamage, SessionsGoOnAndEveryRecordIsConsistent) {
  const std::string command = "cd '" + dir_.path() + "' && TRV_DAMAGE='" + GetParam().name +
                              "' ./session_tests --gtest_also_run_disabled_tests "
                              "--gtest_filter=ArchiveDamageChild.DISABLED_TwoSessions > child.log 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = test_support::ReadWholeFile(dir_ / "child.log");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  // A filter that matched nothing would pass vacuously.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveDamage, testing::ValuesIn(Damages()),
                         [](const testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

// The child half: two sessions, the archive damaged between two tasks of the first.
TEST(ArchiveDamageChild, DISABLED_TwoSessions) {
  const char* kind = std::getenv("TRV_DAMAGE");
  ASSERT_NE(kind, nullptr);
  const Damage* damage = nullptr;
  for (const Damage& d : Damages())
    if (std::string(d.name) == kind) damage = &d;
  ASSERT_NE(damage, nullptr) << kind;
  const std::string path = trv::ExecutableDir() + "/trv_Zirwantelos.dat";
  std::string error;
  ASSERT_TRUE(trv::WriteArchiveFile(path, ArchiveWithClock(), &error)) << error;

  Driver d;
  ASSERT_TRUE(d.Ready());
  d.Set("CkCzasReakcji", "1");
  d.Set("ECzasReakcji", "1");
  auto answer = [&d](bool right) {
    d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
    d.WaitMs(1000);
    d.Answer(right);
  };
  answer(true);
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&] { damage->apply(path); });
  answer(false);
  answer(true);
  answer(true);
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_ESCAPE); });
  EXPECT_EQ(d.Run(), 0);
  const std::vector<std::string> first = d.NewLogEntries();

  d.NewScript();
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  bool clockDrawn = false;
  d.Do([&] {
    const auto* clock = static_cast<const CClock*>(d.Clock());
    clockDrawn = clock && !clock->TileName(0).empty();
  });
  answer(true);
  d.WaitFor([&d] { return d.TaskAwaitsAnswer(); });
  d.Do([&d] { d.Key(VK_ESCAPE); });
  EXPECT_EQ(d.Run(), 0);
  const std::vector<std::string> both = d.NewLogEntries();
  const std::vector<std::string> second(both.begin() + static_cast<long>(first.size()), both.end());

  ASSERT_EQ(ReceivedResults().size(), 2u);
  ExpectConsistent(ReceivedResults()[0].record, "first session");
  ExpectConsistent(ReceivedResults()[1].record, "second session");
  EXPECT_GE(ReceivedResults()[0].record.Total, 3);
  EXPECT_EQ(ReceivedResults()[1].record.Total, 1);
  for (const auto* entries : {&first, &second}) {
    EXPECT_EQ(Count(*entries, "Zamknięcie: "_cp), 1);
    EXPECT_EQ(Count(*entries, "Ustawienia: "), 1);
    // The log leaves the module's name out of every entry, the path's file name included.
    EXPECT_EQ(Count(*entries, "Brak zasobu: " + trv::ExecutableDir() + "/trv_.dat"), damage->pathKept ? 0 : 1)
        << testing::PrintToString(*entries);
  }
  // With the file itself whole, the bar's clock still shows its face in the next session.
  if (!damage->pathKept) {
    EXPECT_TRUE(clockDrawn);
  }
}

}  // namespace
}  // namespace session_test
