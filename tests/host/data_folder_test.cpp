// The data folder from the environment: where it lies with and without APPDATA, what is made on
// disk, and the ways it can fail. Each case runs in a fresh temporary folder with APPDATA,
// XDG_DATA_HOME and HOME set for it alone; the old values come back after it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "common/TestFiles.h"
#include "host/DataFolder.h"

namespace fs = std::filesystem;

namespace {

class Environment {
 public:
  explicit Environment(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~Environment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const std::optional<std::string>& value) const {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

constexpr const char* kUnset = "<unset>";

struct FolderCase {
  const char* name;
  // Values below the temporary folder T ("T/..." is replaced), kUnset for none.
  const char* appData;
  const char* xdgDataHome;
  const char* home;
  const char* folder;        // the data folder expected, or "" for a failure
  const char* appDataAfter;  // APPDATA after PrepareDataFolder
  const char* errorPart;     // a part of the error, for a failure
  const char* fileInTheWay;  // a file made before, or ""
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class DataFolderTest : public testing::TestWithParam<FolderCase> {};

std::optional<std::string> Value(const char* text, const std::string& root) {
  if (std::string(text) == kUnset) return std::nullopt;
  std::string s = text;
  if (s.rfind("T", 0) == 0) s = root + s.substr(1);
  return s;
}

TEST_P(DataFolderTest, FolderFollowsTheEnvironment) {
  const FolderCase& c = GetParam();
  const test_support::TempDir root("trv-data-folder");
  const Environment appData("APPDATA"), xdg("XDG_DATA_HOME"), home("HOME");
  appData.Set(Value(c.appData, root.path()));
  xdg.Set(Value(c.xdgDataHome, root.path()));
  home.Set(Value(c.home, root.path()));
  if (*c.fileInTheWay) test_support::WriteFile(*Value(c.fileInTheWay, root.path()), "x");

  const trv::DataFolderPlace place = trv::LocateDataFolder();
  std::string error;
  const std::string folder = trv::PrepareDataFolder(&error);
  const std::optional<std::string> after = Value(c.appDataAfter, root.path());
  const char* now = std::getenv("APPDATA");
  EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, after);
  if (*c.folder == '\0') {
    EXPECT_EQ(folder, "");
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    return;
  }
  const std::string expected = *Value(c.folder, root.path());
  EXPECT_EQ(place.path, expected);
  ASSERT_EQ(folder, expected) << error;
  EXPECT_TRUE(fs::is_directory(folder));
  // The folders made are this user's alone.
  for (const std::string& made : {folder, fs::path(folder).parent_path().string()}) {
    struct stat st {};
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  // Asked again, the folder is there and taken as it is.
  EXPECT_EQ(trv::PrepareDataFolder(&error), expected) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    testing::Values(FolderCase{"appdata", "T/app", "T/xdg", "T/home", "T/app/Kestu/Teloruvan", "T/app", "",
                               ""},
                    FolderCase{"appdata_trailing_slash", "T/app/", kUnset, "T/home", "T/app/Kestu/Teloruvan",
                               "T/app/", "", ""},
                    FolderCase{"xdg", kUnset, "T/xdg", "T/home", "T/xdg/Kestu/Teloruvan", "T/xdg", "", ""},
                    FolderCase{"empty_appdata_home", "", kUnset, "T/home",
                               "T/home/.local/share/Kestu/Teloruvan", "T/home/.local/share", "", ""},
                    // The XDG rules ignore a relative XDG_DATA_HOME.
                    FolderCase{"relative_xdg", kUnset, "xdg", "T/home", "T/home/.local/share/Kestu/Teloruvan",
                               "T/home/.local/share", "", ""},
                    FolderCase{"no_home", kUnset, kUnset, kUnset, "", kUnset, "ani APPDATA, ani HOME", ""},
                    FolderCase{"empty_home", kUnset, kUnset, "", "", kUnset, "ani APPDATA, ani HOME", ""},
                    // A file where a folder must be: nothing is made, APPDATA stays unset.
                    FolderCase{"file_in_the_way", kUnset, "T/xdg", "T/home", "", kUnset,
                               "/xdg/Kestu nie jest folderem", "T/xdg/Kestu"},
                    FolderCase{"data_folder_is_a_file", "T/app", kUnset, kUnset, "", "T/app",
                               "Kestu/Teloruvan nie jest folderem", "T/app/Kestu/Teloruvan"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The module reads APPDATA whole, however long, so the host takes it whole too.
TEST(DataFolder, AppDataOfAnyLengthIsTaken) {
  const test_support::TempDir dir("trv-data-folder");
  std::string base = dir.path();
  while (base.size() < 1200) base += "/" + std::string(200, 'a');
  const Environment appData("APPDATA");
  appData.Set(base);
  std::string error;
  EXPECT_EQ(trv::PrepareDataFolder(&error), base + "/Kestu/Teloruvan") << error;
  EXPECT_TRUE(fs::is_directory(base + "/Kestu/Teloruvan"));
}

TEST(DataFolder, HelpSaysWhereTheFolderIsOrWhyThereIsNone) {
  const Environment appData("APPDATA"), xdg("XDG_DATA_HOME"), home("HOME");
  appData.Set("/srv/therapy");
  std::string help = trv::DataFolderHelp();
  EXPECT_NE(help.find("Na tym koncie: /srv/therapy/Kestu/Teloruvan\n"), std::string::npos) << help;
  EXPECT_NE(help.find("trv-host-history.jsonl"), std::string::npos) << help;
  appData.Set(std::nullopt);
  xdg.Set(std::nullopt);
  home.Set(std::nullopt);
  help = trv::DataFolderHelp();
  EXPECT_NE(help.find("Na tym koncie go nie ma: nie ustawiono ani APPDATA, ani HOME"), std::string::npos)
      << help;
  EXPECT_FALSE(fs::exists("/srv/therapy"));  // help only looks
}

}  // namespace
