/*
 * Sets up a host for scenario tests: folders under one root, with APPDATA and the executable
 * directory pointed at them and a clock the test owns. Archives are written into the executable
 * folder, and the log is read back from the application data folder. These redirections hold for
 * the whole process, so two HostFolder objects alive at once would disturb each other. The rest
 * supplies starting settings and generated material text.
 */
#include "ScenarioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"

namespace scenario_test {

namespace fs = std::filesystem;

HostFolder::HostFolder() {
  exeDir = root / "host";
  appData = root / "appdata";
  fs::create_directories(exeDir);
  fs::create_directories(appData + "/Kestu/Teloruvan");
  if (const char* old = std::getenv("APPDATA")) {
    hadAppData_ = true;
    savedAppData_ = old;
  }
  setenv("APPDATA", appData.c_str(), 1);
  trv::OverrideExecutableDir(exeDir);
  trv::InstallClock(&clock);
}

HostFolder::~HostFolder() {
  // The installed pointer refers to a member, so it is withdrawn before that member is destroyed.
  trv::InstallClock(nullptr);
  trv::OverrideExecutableDir("");
  if (hadAppData_)
    setenv("APPDATA", savedAppData_.c_str(), 1);
  else
    unsetenv("APPDATA");
}

// A null text leaves its file out of the archive, while an empty string still adds an entry. A
// failed ASSERT_TRUE returns only from this function, so the calling test runs on.
void HostFolder::WriteArchive(const char* levels, const char* sets, std::vector<trv::ArchiveItem> extra) {
  if (levels) extra.push_back({"trv_ZirwantelosPoziomy.txt", levels});
  if (sets) extra.push_back({"trv_ZirwantelosZestawy.txt", sets});
  std::string error;
  ASSERT_TRUE(trv::WriteArchiveFile(exeDir + "/trv_Zirwantelos.dat", extra, &error)) << error;
}

void HostFolder::WriteArchive(const std::string& levels, const std::string& sets,
                              std::vector<trv::ArchiveItem> extra) {
  WriteArchive(levels.c_str(), sets.c_str(), std::move(extra));
}

std::string HostFolder::LogFile() const {
  std::string text;
  // The file name comes from the fixture's clock: after moving it to another day, this looks for
  // that day's log.
  trv::ReadFile(appData + "/Kestu/Teloruvan/Log/trv_Zirwantelos/" + trv::FormatShortDate(clock.now) + ".log",
                text);
  return text;
}

std::vector<std::string> HostFolder::LogEntries() const {
  std::vector<std::string> entries;
  const std::string text = LogFile();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const std::size_t mark = line.find(" > ");
    // "9:05:07 > text" has its mark at 7 and "12:05:07 > text" at 8; both have a colon three
    // places before it. Other lines continue the entry above.
    const bool stamped = mark != std::string::npos && mark >= 7 && mark <= 8 && line[mark - 3] == ':';
    if (stamped || entries.empty())
      entries.push_back(stamped ? line.substr(mark + 3) : line);
    else
      entries.back() += "\n" + line;
  }
  return entries;
}

FakeSettings::FakeSettings() {
  using C = Check;
  checks = {{C::Poziom, true},
            {C::Zestawy, false},
            {C::CzasTreningu, true},
            {C::CzasReakcji, true},
            {C::LiczbaPoprawek, true},
            {C::Klawiatura, true},
            {C::Panel, false},
            {C::Mysz, false},
            {C::Ekran, false},
            {C::InformacjaWzrokowa, false},
            {C::InformacjaSluchowa, true},
            {C::InformacjaZmianyPoziomu, false}};
  edits = {{Edit::CzasTreningu, "30"},
           {Edit::CzasReakcji, "3"},
           {Edit::LiczbaPoprawek, "2"},
           {Edit::PoziomNizszy, "60"},
           {Edit::PoziomWyzszy, "80"}};
  // Each index counts from zero and stays below its count in comboCount.
  comboIndex = {{Combo::Kategoria, 0}, {Combo::InfoPanel, 1}, {Combo::Szybkosc, 1}};
  comboCount = {{Combo::Kategoria, 9}, {Combo::InfoPanel, 3}, {Combo::Szybkosc, 3}};
}

// Item numbers restart in each group: keyword "K", sizes {2, 1} and prefix "p" give K, "1 # pg1i1
// x y z", "2 # pg1i2 x y z", K, "1 # pg2i1 x y z". A size of 0 leaves a keyword line without
// items.
std::string MaterialText(const std::string& keyword, const std::vector<int>& sizes,
                         const std::string& prefix) {
  std::string text;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    text += keyword + "\n";
    for (int j = 1; j <= sizes[g]; ++j)
      text += std::to_string(j) + " # " + prefix + "g" + std::to_string(g + 1) + "i" + std::to_string(j) +
              " x y z\n";
  }
  return text;
}

}  // namespace scenario_test
