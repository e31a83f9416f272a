// make-answers as the build runs it: the answers list of a material, read with the module's own
// material reader.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadWholeFile;
using test_support::TempDir;
using test_support::WriteFile;

int RunMakeAnswers(const std::string& out, const std::string& levels, const std::string& sets) {
  const std::string tool = std::string(TRV_BUILD_DIR) + "/tools/make-answers";
  const std::string command = "'" + tool + "' '" + out + "' '" + levels + "' '" + sets + "' 2> /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lines the module does not take as items give no word: an item before the first keyword line,
// a line of fewer than five tokens, a line with nothing after its "#". Words are cleaned as the
// module cleans them, and a word that stands twice is listed once.
TEST(MakeAnswers, ListsTheWordsTheModuleReads) {
  TempDir dir("make-answers");
  WriteFile(dir.path() + "/levels.txt",
            "1 # przed pierwszym poziomem x\n"
            "POZIOM 1\n"
            "1 # kot koń\n"
            "2 # Łódź, a b c\n"
            "3 mała # mysz a b c\n"
            "4 a b c #\n"
            "POZIOM 2\n"
            "5 # mysz d e f\n");
  WriteFile(dir.path() + "/sets.txt", "ZESTAWY\n1 # żaba_zielona g h i\n");
  const std::string out = dir.path() + "/answers.txt";
  ASSERT_EQ(RunMakeAnswers(out, dir.path() + "/levels.txt", dir.path() + "/sets.txt"), 0);
  EXPECT_EQ(ReadWholeFile(out), "mysz\nŁódź\nżaba zielona\n");  // in byte order
}

TEST(MakeAnswers, RefusesWhatItCannotRead) {
  TempDir dir("make-answers");
  WriteFile(dir.path() + "/good.txt", "ZESTAWY\n1 # kot a b c\n");
  WriteFile(dir.path() + "/bad.txt",
            "POZIOM\n1 # k\xff"
            "t a b c\n");
  const std::string out = dir.path() + "/answers.txt";
  EXPECT_EQ(RunMakeAnswers(out, dir.path() + "/bad.txt", dir.path() + "/good.txt"), 1);
  EXPECT_FALSE(fs::exists(out)) << "nothing written";
  EXPECT_EQ(RunMakeAnswers(out, dir.path() + "/missing.txt", dir.path() + "/good.txt"), 1);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
