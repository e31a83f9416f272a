// trv-pack as scripts use it: the built program is run with arguments, its exit status and
// output are checked, and archives are read back with RESDATFILE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using archive_test::ReadWholeFile;
using archive_test::TempDir;
using archive_test::WriteFile;

struct PackRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The built trv-pack: in TRV_BUILD_DIR, or else in the build folder above this test program's.
std::string PackPath() {
  const char* dir = std::getenv("TRV_BUILD_DIR");
  if (dir != nullptr && *dir != '\0') return std::string(dir) + "/trv-pack";
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "trv-pack").string();
}

PackRun Pack(const std::vector<std::string>& args) {
  TempDir io;
  const std::string outPath = io / "out";
  const std::string errPath = io / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string program = PackPath();
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  PackRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadWholeFile(outPath);
  run.err = ReadWholeFile(errPath);
  return run;
}

// Every file under dir: path relative to dir (UTF-8, "/" separators) -> bytes.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[e.path().lexically_relative(dir).generic_string()] = ReadWholeFile(e.path());
  return files;
}

TEST(TrvPack, RoundTripKeepsNamesAndBytes) {
  TempDir dir;
  const std::map<std::string, std::string> source = {
      {"fot/żółw.jpg", archive_test::MakeJpeg(8, 8, 10, 200, 10)},
      {"proszę poprawić.wav", archive_test::MakeWave(5)},
      {"trv_ZirwantelosPoziomy.txt", "Poziom 1\r\n" + "ŻÓŁW\r\n"_cp},
      {"std/clock_0_00.bmp", archive_test::MakeBmp(4, 4, qRgb(1, 2, 3), qRgb(4, 5, 6))},
      {"Dane/Pusty.DAT", ""},
  };
  for (const auto& [name, bytes] : source) WriteFile(dir / ("src/" + name), bytes);

  const PackRun create = Pack({"create", dir / "a.dat", dir / "src"});
  ASSERT_EQ(create.status, 0) << create.err;

  const PackRun list = Pack({"list", dir / "a.dat"});
  ASSERT_EQ(list.status, 0) << list.err;
  // Sorted by the stored bytes: capitals first, then lower case, names as stored.
  std::istringstream lines(list.out);
  std::vector<std::string> names;
  std::vector<std::string> types;
  std::int64_t nextOffset = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, size, offset, type;
    std::getline(fields, name, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, offset, '\t');
    std::getline(fields, type, '\t');
    names.push_back(name);
    types.push_back(type);
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    ASSERT_TRUE(source.count(path)) << name;
    EXPECT_EQ(std::stoll(size), static_cast<long long>(source.at(path).size())) << name;
    if (nextOffset != 0) {
      EXPECT_EQ(std::stoll(offset), nextOffset) << name;
    }
    nextOffset = std::stoll(offset) + std::stoll(size);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Dane\\Pusty.DAT", "fot\\żółw.jpg", "proszę poprawić.wav",
                                             "std\\clock_0_00.bmp", "trv_ZirwantelosPoziomy.txt"}));
  EXPECT_EQ(types, (std::vector<std::string>{"255", "2", "3", "4", "1"}));

  RESDATFILE reader(dir / "a.dat");
  EXPECT_TRUE(reader.Problems().empty());
  EXPECT_EQ(reader.ReadEntry(reader.Find("FOT\\ŻÓŁW.JPG"_cp)), source.at("fot/żółw.jpg"));

  const PackRun check = Pack({"check", dir / "a.dat"});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "entries: 5, problems: 0\n");

  const PackRun extract = Pack({"extract", dir / "a.dat", dir / "out"});
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_EQ(Tree(dir / "out"), source);

  // Packing the same folder again, with the archive now inside it, gives the same bytes.
  fs::rename(dir / "a.dat", dir / "src/a.dat");
  ASSERT_EQ(Pack({"create", dir / "src/a.dat", dir / "src"}).status, 0);
  ASSERT_EQ(Pack({"create", dir / "b.dat", dir / "out"}).status, 0);
  EXPECT_EQ(ReadWholeFile(dir / "src/a.dat"), ReadWholeFile(dir / "b.dat"));
}

TEST(TrvPack, CreateRefusesWhatTheArchiveCannotHoldAndWritesNothing) {
  struct Case {
    const char* label;
    std::vector<std::string> files;
    const char* inMessage;
  };
  const Case cases[] = {
      {"a character outside Windows-1250", {"dobrze.txt", "猫.jpg"}, "Windows-1250"},
      {"a character outside Windows-1250 in a folder", {"ñandú/x.txt"}, "Windows-1250"},
      {"a name that is not UTF-8", {"\xff\xfe.txt"}, "Windows-1250"},
      {"a backslash in a file name", {"a\\b.txt"}, "backslash"},
      {"names that differ only in case", {"Kot.jpg", "kot.JPG"}, "letter case"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    for (const std::string& f : c.files) WriteFile(dir / ("src/" + f), "x");
    const PackRun run = Pack({"create", dir / "a.dat", dir / "src"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "a.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // only src
  }
}

TEST(TrvPack, CreateRefusesAnIndexThatWouldNotFitAndKeepsTheOldArchive) {
  TempDir dir;
  // 1,100 names of 240 bytes need 1,100 x 257 bytes of index, more than 262,144.
  for (int i = 0; i < 1100; ++i) {
    std::string name = std::to_string(i);
    name.resize(240, 'n');
    WriteFile(dir / ("src/" + name), "");
  }
  WriteFile(dir / "a.dat", "old");
  const PackRun run = Pack({"create", dir / "a.dat", dir / "src"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("262,144"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(dir / "a.dat"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(TrvPack, ExtractRefusesNamesThatWouldLeaveTheFolder) {
  const char* names[] = {"..\\evil.txt",
                         "fot\\..\\..\\evil.txt",
                         "\\etc\\evil",
                         "/tmp/evil",
                         "fot\\\\kot.jpg",
                         "fot\\",
                         "",
                         ".",
                         "fot\\.\\kot.jpg",
                         "a/../../evil"};
  for (const char* bad : names) {
    SCOPED_TRACE(bad);
    TempDir dir;
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat", {{"dobry.txt", "ok"}, {bad, "evil"}}));
    const PackRun run = Pack({"extract", dir / "a.dat", dir / "out/inner"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("refusing"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
  }
}

TEST(TrvPack, CheckAndListReportDamage) {
  TempDir dir;
  std::string bytes;
  ASSERT_TRUE(trv::BuildArchive({{"a.txt", "aaaa"}, {"B.txt", "bbbb"}}, bytes));
  WriteFile(dir / "cut.dat", bytes.substr(0, bytes.size() - 2));

  const PackRun check = Pack({"check", dir / "cut.dat"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "entries: 2, problems: 1\n");
  EXPECT_NE(check.err.find("\"B.txt\""), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("partly outside"), std::string::npos) << check.err;

  const PackRun list = Pack({"list", dir / "cut.dat"});
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.out, "a.txt\t4\t48\t255\nB.txt\t4\t52\t255\n");

  const PackRun extract = Pack({"extract", dir / "cut.dat", dir / "out"});
  EXPECT_EQ(extract.status, 1);
  EXPECT_EQ(Tree(dir / "out"), (std::map<std::string, std::string>{{"B.txt", "bb"}, {"a.txt", "aaaa"}}));
}

TEST(TrvPack, ExitStatusForUsageAndMissingFiles) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{}, 2},
      {{"pack", "a.dat"}, 2},
      {{"list"}, 2},
      {{"list", "a.dat", "extra"}, 2},
      {{"create", dir / "a.dat"}, 2},
      {{"--help"}, 0},
      {{"list", dir / "none.dat"}, 1},
      {{"check", dir / "none.dat"}, 1},
      {{"extract", dir / "none.dat", dir / "out"}, 1},
      {{"create", dir / "a.dat", dir / "no folder"}, 1},
      {{"check", dir.path()}, 1},
  };
  for (const Case& c : cases) {
    const PackRun run = Pack(c.args);
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(run.status, c.status) << joined;
    if (c.status != 0) {
      EXPECT_FALSE(run.err.empty()) << joined;
    }
  }
}

}  // namespace
