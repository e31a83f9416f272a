// Shared pieces of the scenario tests: a temporary host folder with the archive and a log base,
// a settable clock, a settings panel made of plain values, and builders of material texts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "common/TestFiles.h"
#include "platform/DateTime.h"
#include "scenario/SettingsLink.h"

namespace scenario_test {

class FakeClock : public trv::Clock {
 public:
  trv::TDateTime Now() const override { return now; }
  void Advance(int seconds) { now += seconds * trv::kOneSecond; }
  trv::TDateTime now = trv::EncodeDate(2024, 3, 15) + trv::EncodeTime(10, 0, 0, 0);
};

// A fresh folder that stands for the host executable's folder (the archive goes there) and an
// APPDATA whose Kestu/Teloruvan exists, so log entries can be read back. Installs a FakeClock.
// Everything is put back and removed on destruction.
class HostFolder {
 public:
  HostFolder();
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  // Writes exeDir/trv_Zirwantelos.dat with the levels file and the sets file (each left out when
  // its text is nullptr) and the given extra entries.
  void WriteArchive(const char* levels, const char* sets, std::vector<trv::ArchiveItem> extra = {});
  void WriteArchive(const std::string& levels, const std::string& sets,
                    std::vector<trv::ArchiveItem> extra = {});
  // The whole of today's log file, as stored.
  std::string LogFile() const;
  // The entry texts of today's log file, in order, without their time stamps (an entry with
  // line breaks is one element, its lines joined by "\n").
  std::vector<std::string> LogEntries() const;

  FakeClock clock;
  test_support::TempDir root{"trv-scenario"};  // removed with everything in it, last
  std::string exeDir;
  std::string appData;

 private:
  std::string savedAppData_;
  bool hadAppData_ = false;
};

// A settings panel of plain values, with the defaults of the real panel in levels mode.
class FakeSettings : public trv::CSettingsLink {
 public:
  FakeSettings();
  bool IsChecked(Check box) const override { return checks.at(box); }
  std::string EditText(Edit edit) const override { return edits.at(edit); }
  int LevelPosition() const override { return levelPosition; }
  void SetLevelPosition(int position) override { levelPosition = position; }
  int ComboIndex(Combo combo) const override { return comboIndex.at(combo); }
  int ComboCount(Combo combo) const override { return comboCount.at(combo); }
  void SetComboIndex(Combo combo, int index) override { comboIndex[combo] = index; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::string SnapshotText() const override { return snapshot; }
  CueSettings Cues() const override { return cues; }

  std::map<Check, bool> checks;
  std::map<Edit, std::string> edits;
  int levelPosition = 1;
  std::map<Combo, int> comboIndex;
  std::map<Combo, int> comboCount;
  std::vector<std::string> messages;
  std::string snapshot;
  CueSettings cues;
};

// A material text: the keyword line, then sizes[g] item lines per group. Item j (from 1) of group
// g (from 1) is "<j> # <p>g<g>i<j> x y z" with prefix p, so its name is e.g. "Lg2i3".
std::string MaterialText(const std::string& keyword, const std::vector<int>& sizes,
                         const std::string& prefix);

}  // namespace scenario_test
