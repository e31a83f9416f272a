// The patients of a data folder: their names, their folders, what a hostile folder holds, and the
// move of a data folder of the earlier layout into a first patient's folder.
#include "host/Patients.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/TestFiles.h"
#include "platform/DateTime.h"

namespace fs = std::filesystem;

namespace {

// One row of the name table. An empty clean selects the refused branch of the test, so a row fills
// either clean or error and leaves the other as an empty string.
struct NameCase {
  const char* name;
  std::string typed;
  const char* clean;  // empty: refused with error
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PatientNameTest : public testing::TestWithParam<NameCase> {};

// Both outcomes go through one body: a taken name is compared in its tidied form, a refused one by
// its exact message.
TEST_P(PatientNameTest, IsTidiedOrRefusedWithAReason) {
  // Filled beforehand so that a refusal can be seen to leave the caller's string untouched.
  std::string clean = "left over";
  std::string error;
  const bool ok = trv::CleanPatientName(GetParam().typed, &clean, &error);
  if (*GetParam().clean) {
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(clean, GetParam().clean);
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(clean, "left over");
    EXPECT_EQ(error, GetParam().error);
  }
}

// The blanks row shows the tidying: tabs and spaces at the ends go, and three spaces inside become
// one. The too_long row has 30 + 31 = 61 characters, one over the limit. The last argument turns
// each row's name into part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, PatientNameTest,
    testing::Values(
        NameCase{"blanks", " \tAnna   Kowalska\t ", "Anna Kowalska", ""},
        NameCase{"polish_letters", "Józef Żółć-Gęśla", "Józef Żółć-Gęśla", ""},
        // A name is never a path: these are names like any other.
        NameCase{"path_like", "../../etc/passwd", "../../etc/passwd", ""}, NameCase{"dot", ".", ".", ""},
        NameCase{"empty", "   ", "", "podaj nazwę pacjenta (na przykład imię i pierwszą literę nazwiska)"},
        NameCase{"too_long", std::string(30, 'a') + std::string(31, 'z'), "",
                 "nazwa pacjenta może mieć najwyżej 60 znaków"},
        NameCase{"line_feed", "Anna\nKowalska", "", "nazwa pacjenta nie może zawierać znaków sterujących"},
        NameCase{"not_utf8", "Anna \xb3", "",
                 "nazwa pacjenta zawiera znak, którego program nie umie pokazać"},
        NameCase{"emoji", "Anna \xF0\x9F\x98\x80", "",
                 "nazwa pacjenta zawiera znak, którego program nie umie pokazać"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The limit counts characters, not bytes: 59 letters and one "ż" are 60 characters but 61 bytes in
// UTF-8, and still pass.
TEST(PatientName, LongestIsTaken) {
  std::string clean, error;
  EXPECT_TRUE(trv::CleanPatientName(std::string(59, 'a') + "ż", &clean, &error)) << error;
}

// Keeps the order ListPatients gives, which callers compare as it stands.
std::vector<std::string> Names(const std::string& dataFolder) {
  std::vector<std::string> names;
  for (const trv::Patient& p : trv::ListPatients(dataFolder)) names.push_back(p.name);
  return names;
}

// Every folder a name makes is a number below Pacjenci, whatever the name says.
TEST(Patients, NamesGetNumberedFoldersAndAreFoundRenamedAndNeverTakenTwice) {
  const test_support::TempDir dir("trv-patients");
  trv::Patient anna, path;
  std::string error;
  ASSERT_TRUE(trv::AddPatient(dir.path(), "Anna K.", &anna, &error)) << error;
  ASSERT_TRUE(trv::AddPatient(dir.path(), "../../x", &path, &error)) << error;
  EXPECT_EQ(anna.folder, dir.path() + "/Pacjenci/1");
  EXPECT_EQ(path.folder, dir.path() + "/Pacjenci/2");
  // The module's own folders are made together with the patient, before any session has run.
  EXPECT_TRUE(fs::is_directory(path.folder + "/Kestu/Teloruvan"));
  // Taken as a path from Pacjenci/2, the name ../../x would lead to this place.
  EXPECT_FALSE(fs::exists(dir.path() + "/x"));
  struct stat st {};
  ASSERT_EQ(stat(anna.folder.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: the owner alone may enter or
  // list the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The patient added second comes first here, so the list does not follow the order of adding or
  // the folder numbers.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"../../x", "Anna K."}));

  trv::Patient again;
  // The name is tidied to "ANNA k." and then compared without regard to case, so it collides with
  // "Anna K."; the message quotes the stored spelling, not the typed one.
  EXPECT_FALSE(trv::AddPatient(dir.path(), "  ANNA   k. ", &again, &error));
  EXPECT_EQ(error, "pacjent o nazwie „Anna K.” już jest");
  EXPECT_FALSE(trv::RenamePatient(dir.path(), path, "anna k.", &error));
  EXPECT_EQ(error, "pacjent o nazwie „Anna K.” już jest");
  // Renaming to the same name in other letters is the same patient's own.
  ASSERT_TRUE(trv::RenamePatient(dir.path(), anna, "ANNA K.", &error)) << error;
  // Renaming changes the name only. The lookup below finds the new name in the folder the patient
  // had from the start.
  ASSERT_TRUE(trv::RenamePatient(dir.path(), path, "Łucja", &error)) << error;
  // Case is ignored for Polish letters too, which a comparison of ASCII letters alone would miss.
  const std::optional<trv::Patient> found = trv::FindPatient(dir.path(), "łucja");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->folder, path.folder);
  EXPECT_EQ(found->name, "Łucja");
  // A lookup needs the whole name; a beginning of it finds nobody.
  EXPECT_FALSE(trv::FindPatient(dir.path(), "Łucj"));

  bool made = true;
  trv::Patient robot;
  ASSERT_TRUE(trv::FindOrAddPatient(dir.path(), "robot", &robot, &made, &error)) << error;
  EXPECT_TRUE(made);
  // The second call differs only in case, so it must return the existing folder and set made,
  // still true from the first call, to false.
  ASSERT_TRUE(trv::FindOrAddPatient(dir.path(), "Robot", &again, &made, &error)) << error;
  EXPECT_FALSE(made);
  EXPECT_EQ(again.folder, robot.folder);
}

// trv-hosts started at once for the same new patient (a robot run in several terminals) share one
// folder.
TEST(Patients, AddedAtOnceTheyAreOnePatient) {
  const test_support::TempDir dir("trv-patients");
  // Sized before the threads start and not resized after, so the references they hold stay valid.
  // Each thread writes its own element, which needs no lock.
  std::vector<std::string> folders(8);
  std::vector<std::thread> threads;
  for (std::string& folder : folders)
    threads.emplace_back([&dir, &folder] {
      trv::Patient p;
      bool made = false;
      std::string error;
      // A failed call leaves its element empty, and the comparison after the joins then reports it
      // from the main thread.
      if (trv::FindOrAddPatient(dir.path(), "robot", &p, &made, &error)) folder = p.folder;
    });
  // The joins must come before the folders are read, or the reads would race with the threads'
  // writes.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"robot"});
  for (const std::string& folder : folders) EXPECT_EQ(folder, dir.path() + "/Pacjenci/1");
}

// What else may lie below Pacjenci is no patient, and never followed.
TEST(Patients, LinksAndStrangeEntriesAreNoPatients) {
  const test_support::TempDir dir("trv-patients");
  const test_support::TempDir elsewhere("trv-elsewhere");
  trv::Patient anna;
  std::string error;
  ASSERT_TRUE(trv::AddPatient(dir.path(), "Anna", &anna, &error)) << error;
  const std::string root = dir.path() + "/Pacjenci";
  // The outside folder carries a well-formed name file, so following the link made next would list
  // a patient called Obcy.
  test_support::WriteFile(elsewhere.path() + "/trv-host-patient.txt", "Obcy\n");
  fs::create_symlink(elsewhere.path(), root + "/5");  // a link to a folder
  fs::create_directory(root + "/6");                  // no name file
  fs::create_directory(root + "/7");                  // a link as name file
  fs::create_symlink(elsewhere.path() + "/trv-host-patient.txt", root + "/7/trv-host-patient.txt");
  fs::create_directory(root + "/8");
  // Opening a FIFO to read normally blocks until a writer comes; a plain open here would hang the
  // test.
  ASSERT_EQ(mkfifo((root + "/8/trv-host-patient.txt").c_str(), 0600), 0);  // never waited on
  fs::create_directory(root + "/9");
  test_support::WriteFile(root + "/9/trv-host-patient.txt", "\x01\n");  // no name
  fs::create_directory(root + "/kopia");                                // not a number
  test_support::WriteFile(root + "/kopia/trv-host-patient.txt", "Kopia\n");
  std::vector<std::string> notes;
  const std::vector<trv::Patient> patients = trv::ListPatients(dir.path(), &notes);
  ASSERT_EQ(patients.size(), 1u);
  EXPECT_EQ(patients[0].name, "Anna");
  // Being left out does not always earn a note: six strange entries lie here, and four notes come
  // back.
  EXPECT_EQ(notes.size(), 4u);
  // A new patient takes a number none of these has.
  trv::Patient next;
  // The name is free because the Obcy reached through the links counts for nothing.
  ASSERT_TRUE(trv::AddPatient(dir.path(), "Obcy", &next, &error)) << error;
  // Numbers 2 to 4 are unused, yet the new folder goes above 9, the highest number present, even
  // though 5 to 9 are no patients.
  EXPECT_EQ(next.folder, root + "/10");
  EXPECT_EQ(test_support::ReadWholeFile(elsewhere.path() + "/trv-host-patient.txt"), "Obcy\n");
}

TEST(Patients, LastSessionIsTheLastWholeRecordsTime) {
  const test_support::TempDir dir("trv-patients");
  trv::Patient anna;
  std::string error;
  ASSERT_TRUE(trv::AddPatient(dir.path(), "Anna", &anna, &error)) << error;
  // A patient without a history file is still listed, just with no last session.
  EXPECT_FALSE(trv::ListPatients(dir.path()).at(0).lastSession);
  const trv::TDateTime first = trv::EncodeDate(2027, 1, 3), second = trv::EncodeDate(2027, 1, 4);
  test_support::WriteFile(anna.folder + "/trv-host-history.jsonl",
                          "{\"DateTime\":" + std::to_string(first) + ",\"Total\":2}\n{\"DateTime\":" +
                              std::to_string(second) + ".25,\"Total\":1}\n");
  // Of the two records the later line counts, so the date is the 4th and not the 3rd.
  const std::optional<trv::TDateTime> last = trv::ListPatients(dir.path()).at(0).lastSession;
  ASSERT_TRUE(last);
  EXPECT_EQ(trv::FormatShortDate(*last), "2027-01-04");
  // A record without a DateTime gives no time, and the patient stays in the list.
  test_support::WriteFile(anna.folder + "/trv-host-history.jsonl", "{\"Total\":1}\n");
  EXPECT_FALSE(trv::ListPatients(dir.path()).at(0).lastSession);
}

// A data folder of the earlier layout: its files move whole into a first patient's folder, once.
TEST(Patients, OldLayoutMovesIntoAFirstPatientOnce) {
  const test_support::TempDir dir("trv-patients");
  const std::string d = dir.path();
  test_support::WriteFile(d + "/trv-host-history.jsonl", "{\"DateTime\":46391.5}\n");
  test_support::WriteFile(d + "/trv-host-settings.txt", "CBSzybkosc=wolne\n");
  fs::create_directories(d + "/Log/trv_Zirwantelos");
  test_support::WriteFile(d + "/Log/trv_Zirwantelos/2027-01-04.log", "9:00:00 > Start\r\n");
  test_support::WriteFile(d + "/Log/trv_Zirwantelos/2027-01-04.tasks.tsv", "początek sesji\n");
  std::string error;
  // Moves the files and returns the sentence to show the user; an empty return means nothing was
  // moved.
  const std::string note = trv::MigrateOldLayout(d, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(note, "dane sprzed podziału na pacjentów (historia, ustawienia i dziennik modułu z " + d +
                      ") należą teraz do pacjenta „Pacjent 1” (" + d +
                      "/Pacjenci/1); jego nazwę można zmienić w oknie wyboru pacjenta");
  const std::string p = d + "/Pacjenci/1";
  EXPECT_EQ(test_support::ReadWholeFile(p + "/trv-host-history.jsonl"), "{\"DateTime\":46391.5}\n");
  EXPECT_EQ(test_support::ReadWholeFile(p + "/trv-host-settings.txt"), "CBSzybkosc=wolne\n");
  // The module's log goes below the patient's Kestu/Teloruvan, while history and settings lie
  // directly in the patient's folder.
  EXPECT_EQ(test_support::ReadWholeFile(p + "/Kestu/Teloruvan/Log/trv_Zirwantelos/2027-01-04.log"),
            "9:00:00 > Start\r\n");
  EXPECT_TRUE(fs::exists(p + "/Kestu/Teloruvan/Log/trv_Zirwantelos/2027-01-04.tasks.tsv"));
  // Moved, not copied: nothing of the earlier layout may stay at the top of the data folder.
  for (const char* gone : {"/trv-host-history.jsonl", "/trv-host-settings.txt", "/Log"})
    EXPECT_FALSE(fs::exists(d + gone)) << gone;
  EXPECT_EQ(Names(d), std::vector<std::string>{"Pacjent 1"});
  // The moved history is read from its new place, so the earlier sessions count for this patient.
  ASSERT_TRUE(trv::ListPatients(d).at(0).lastSession);

  // Noted once: a file of the old name that turns up later is left alone.
  test_support::WriteFile(d + "/trv-host-history.jsonl", "{}\n");
  EXPECT_EQ(trv::MigrateOldLayout(d, &error), "");
  EXPECT_EQ(Names(d), std::vector<std::string>{"Pacjent 1"});
}

TEST(Patients, NewDataFolderHasNothingToMove) {
  const test_support::TempDir dir("trv-patients");
  std::string error;
  EXPECT_EQ(trv::MigrateOldLayout(dir.path(), &error), "");
  EXPECT_EQ(error, "");
  // Looking for old files must not create the patients' root as a side effect.
  EXPECT_FALSE(fs::exists(dir.path() + "/Pacjenci"));
}

}  // namespace
