// A patient's folder to a ZIP and back into another data folder: session by session, the module's
// files, and what happens where the other computer already holds something of the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "host/PatientExport.h"
#include "host/Patients.h"

namespace fs = std::filesystem;

namespace {

// Whole parts of DateTime are days and fractions are times: 46391.375 is 2027-01-04 at 09:00,
// 46391.625 the same day at 15:00, and 46392.375 the next day at 09:00. The second line has an
// additional field, so comparing whole lines shows that it survives the journey.
const std::vector<std::string> kSessions = {
    R"({"DateTime":46391.375,"Total":20,"Correct":15,"LevelStart":1,"LevelStop":2})",
    R"({"DateTime":46391.625,"Total":18,"Correct":17,"LevelStart":2,"LevelStop":3,"DateTimeIso":"2027-01-04T15:00:00"})",
    R"({"DateTime":46392.375,"Total":22,"Correct":11,"LevelStart":3,"LevelStop":2})",
};

// Ends every line with a newline, the last one included, which HistoryLines relies on.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Splits the history file into lines without their newlines, so that tests can compare both the
// text and the order. An empty file gives no lines.
std::vector<std::string> HistoryLines(const trv::Patient& p) {
  std::vector<std::string> lines;
  const std::string text = test_support::ReadWholeFile(p.folder + "/trv-host-history.jsonl");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string Logs(const trv::Patient& p) { return p.folder + "/Kestu/Teloruvan/Log/trv_Zirwantelos"; }

// Two data folders stand for two computers: home holds Anna and her exported archive, clinic
// starts empty and receives it. Tests that need something already at the clinic put it there
// before importing.
class PatientExportTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(trv::AddPatient(home.path(), "Anna Nowak", &anna, &error)) << error;
    test_support::WriteFile(anna.folder + "/trv-host-history.jsonl", Joined(kSessions));
    test_support::WriteFile(anna.folder + "/trv-host-settings.txt", "CBSzybkosc=wolne\nECzasTreningu=45\n");
    // The nested log folder has to exist before the day files are written into it.
    fs::create_directories(Logs(anna));
    // Two lines, so that a copy holding just the first can serve as an earlier state of the same
    // day.
    test_support::WriteFile(Logs(anna) + "/2027-01-04.log", "9:00:00 > Start\r\n9:30:00 > Koniec\r\n");
    test_support::WriteFile(Logs(anna) + "/2027-01-04.tasks.tsv", "początek sesji\tczas zadania\n");
    test_support::WriteFile(Logs(anna) + "/2027-01-05.log", "9:00:00 > Start\r\n");
    zip = home.path() + "/anna.zip";
    // The export comes last, when the history, settings and logs are in place; files changed after
    // it would not be in the archive.
    ASSERT_TRUE(trv::ExportPatient(anna, zip, &error)) << error;
  }
  test_support::TempDir home{"trv-home"};
  test_support::TempDir clinic{"trv-clinic"};
  trv::Patient anna;
  std::string zip;
};

TEST_F(PatientExportTest, RoundTripGivesEverySessionAndFileOnceAndOnlyOnce) {
  trv::ImportResult result;
  std::string error;
  // The empty braces give no name of the caller's, so the patient gets the one stored in the
  // archive.
  ASSERT_TRUE(trv::ImportPatient(clinic.path(), zip, {}, &result, &error)) << error;
  EXPECT_TRUE(result.newPatient);
  EXPECT_EQ(result.patient.name, "Anna Nowak");
  EXPECT_EQ(result.added, 3);
  EXPECT_EQ(result.already, 0);
  // Two day logs and one task file. The settings arrive as well, as checked below, but are not
  // part of this count.
  EXPECT_EQ(result.files, 3);
  EXPECT_TRUE(result.conflicts.empty());
  const std::vector<std::string> history = HistoryLines(result.patient);
  // Equal sizes are required first, because the loop indexes both vectors.
  ASSERT_EQ(history.size(), kSessions.size());
  for (std::size_t i = 0; i < kSessions.size(); ++i) EXPECT_EQ(history[i], kSessions[i]) << "session " << i;
  for (const char* file : {"2027-01-04.log", "2027-01-04.tasks.tsv", "2027-01-05.log"})
    EXPECT_EQ(test_support::ReadWholeFile(Logs(result.patient) + "/" + file),
              test_support::ReadWholeFile(Logs(anna) + "/" + file))
        << file;
  EXPECT_EQ(test_support::ReadWholeFile(result.patient.folder + "/trv-host-settings.txt"),
            "CBSzybkosc=wolne\nECzasTreningu=45\n");

  // Brought a second time: nothing is doubled.
  ASSERT_TRUE(trv::ImportPatient(clinic.path(), zip, {}, &result, &error)) << error;
  // The same result object is passed again, so the counts must describe this import alone and not
  // add to the first: 0 added and 3 already there.
  EXPECT_FALSE(result.newPatient);
  EXPECT_EQ(result.added, 0);
  EXPECT_EQ(result.already, 3);
  EXPECT_EQ(result.files, 0);
  EXPECT_TRUE(result.conflicts.empty());
  EXPECT_EQ(HistoryLines(result.patient).size(), 3u);
}

// The therapist's computer holds some of it already, and something else of the same time.
TEST_F(PatientExportTest, WhatIsThereStaysAndConflictsAreSaid) {
  trv::Patient there;
  std::string error;
  // The name differs from the archive's in case alone, and the import must find this patient
  // instead of making a second.
  ASSERT_TRUE(trv::AddPatient(clinic.path(), "anna nowak", &there, &error)) << error;
  // A session from noon on 2027-01-03 that the archive does not have; it must survive the import.
  const std::string own = R"({"DateTime":46390.5,"Total":10,"Correct":10})";
  const std::string other = R"({"DateTime":46391.625,"Total":5,"Correct":0})";  // the second's time
  test_support::WriteFile(there.folder + "/trv-host-history.jsonl", Joined({kSessions[0], own, other}));
  test_support::WriteFile(there.folder + "/trv-host-settings.txt", "CBSzybkosc=szybkie\n");
  fs::create_directories(Logs(there));
  // This content is the beginning of the archive's file, so the longer one may replace it without
  // losing anything.
  test_support::WriteFile(Logs(there) + "/2027-01-04.log",
                          "9:00:00 > Start\r\n");  // the start of the home one
  // Here neither text begins with the other, so the files cannot be joined into one day and the
  // local one is kept.
  test_support::WriteFile(Logs(there) + "/2027-01-05.log", "14:00:00 > Start\r\n");  // another
  trv::ImportResult result;
  ASSERT_TRUE(trv::ImportPatient(clinic.path(), zip, {}, &result, &error)) << error;
  EXPECT_FALSE(result.newPatient);
  EXPECT_EQ(result.patient.folder, there.folder);
  // Of the archive's three sessions, the first is there word for word (already 1), the second
  // meets a different result at the same moment (a conflict, in neither count), and the third is
  // new (added 1).
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(result.already, 1);
  EXPECT_EQ(result.files, 2);  // the longer day file and the task file
  // Session conflicts are listed before file conflicts, and the comparison depends on that order.
  EXPECT_EQ(
      result.conflicts,
      (std::vector<std::string>{
          "sesja z chwili 2027-01-04T15:00:00 jest już w historii z innym wynikiem; zostaje ta, która była",
          "2027-01-05.log: na tym komputerze jest inny plik tego dnia; zostaje ten, który był"}));
  // Differing settings are reported as a note and not as a conflict, and the local ones stay.
  EXPECT_EQ(result.notes, std::vector<std::string>{
                              "ustawienia pacjenta na tym komputerze zostają bez zmian (w pliku są inne)"});
  // The new session is appended after the existing lines. Nothing is sorted by time: own is a day
  // earlier than the first line and still stands second.
  EXPECT_EQ(HistoryLines(there), (std::vector<std::string>{kSessions[0], own, other, kSessions[2]}));
  EXPECT_EQ(test_support::ReadWholeFile(Logs(there) + "/2027-01-04.log"),
            "9:00:00 > Start\r\n9:30:00 > Koniec\r\n");
  EXPECT_EQ(test_support::ReadWholeFile(Logs(there) + "/2027-01-05.log"), "14:00:00 > Start\r\n");
  EXPECT_EQ(test_support::ReadWholeFile(there.folder + "/trv-host-settings.txt"), "CBSzybkosc=szybkie\n");
}

TEST_F(PatientExportTest, AnotherNameGivenWinsOverTheArchives) {
  trv::ImportResult result;
  std::string error;
  ASSERT_TRUE(trv::ImportPatient(clinic.path(), zip, std::string("Anna N."), &result, &error)) << error;
  EXPECT_EQ(result.patient.name, "Anna N.");
  // One patient in the folder shows that the archive's name did not also create an Anna Nowak.
  EXPECT_EQ(trv::ListPatients(clinic.path()).size(), 1u);
}

// A link in the patient's folder is not followed on the way out; a refused archive changes nothing.
TEST_F(PatientExportTest, LinksAreNotExportedAndARefusedArchiveChangesNothing) {
  const std::string secret = home.path() + "/secret.txt";
  // The target holds a line in the form of a history entry, so the refusal comes from the link and
  // not from unreadable content.
  test_support::WriteFile(secret, "{\"DateTime\":1}\n");
  // The real file has to go first, because create_symlink fails where the name is taken.
  fs::remove(anna.folder + "/trv-host-history.jsonl");
  fs::create_symlink(secret, anna.folder + "/trv-host-history.jsonl");
  std::string error;
  EXPECT_FALSE(trv::ExportPatient(anna, home.path() + "/again.zip", &error));
  EXPECT_NE(error.find("to jest dowiązanie symboliczne"), std::string::npos) << error;
  // A refused export leaves no archive behind, not even a partial one.
  EXPECT_FALSE(fs::exists(home.path() + "/again.zip"));

  // The file opens with the letters PK but holds no entries, so the import stops at the missing
  // patient file.
  test_support::WriteFile(home.path() + "/bad.zip", "PK\x05\x06 not really");
  trv::ImportResult result;
  EXPECT_FALSE(trv::ImportPatient(clinic.path(), home.path() + "/bad.zip", {}, &result, &error));
  EXPECT_NE(error.find("brak w nim pliku trv-host-patient.txt"), std::string::npos) << error;
  // The patients' folder was not even created, so the archive is checked before anything is
  // written.
  EXPECT_FALSE(fs::exists(clinic.path() + "/Pacjenci"));
}

}  // namespace
