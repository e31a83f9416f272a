// trv-host through its command line, as scripts use it: the built trv-host and module copied into
// a folder beside a small fixture archive, run as a child process.
//
// The fixture's levels file holds two levels of two items; with the default settings (tempo
// normal, two corrections, thresholds 60 and 80, no reaction-time limit) every figure of a robot
// session follows from the window's waits, counted in one-second ticks: the instruction 3 s,
// a right answer 7 s (the robot confirms 2.75 s after the task appears, then 1 s confirmed, 3 s
// judged, 1 s message), a correction 9 s, the right answer shown after the last wrong one 5 s
// more, the closing message 4 s. Every answer in time has a reaction time of 2 s (3 s after a
// pause, which the robot ends 10 s after it began).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "PatientFolder.h"
#include "archive/ArchiveWriter.h"
#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "platform/Cp1250.h"
#include "report/ReportRun.h"
#include "support/TaskLog.h"

namespace fs = std::filesystem;

namespace {

struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A flat JSON object: each key with its value, strings decoded, other values as written.
struct JsonObject {
  std::vector<std::string> keys;
  std::map<std::string, std::string> values;
  std::map<std::string, bool> isString;
  double Number(const std::string& key) const { return std::stod(values.at(key)); }
  int Int(const std::string& key) const { return std::stoi(values.at(key)); }
};

bool ParseJsonObject(const std::string& text, JsonObject& out) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto string = [&](std::string& s) {
    if (text[i] != '"') return false;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] != '\\') {
        s += text[i];
        continue;
      }
      const char e = text[++i];
      if (e == 'u') {
        s += static_cast<char>(std::stoi(text.substr(i + 1, 4), nullptr, 16));
        i += 4;
      } else {
        s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      }
    }
    return i++ < text.size();
  };
  skip();
  if (i >= text.size() || text[i++] != '{') return false;
  for (;;) {
    skip();
    std::string key, value;
    if (!string(key)) return false;
    skip();
    if (text[i++] != ':') return false;
    skip();
    const bool quoted = text[i] == '"';
    if (quoted) {
      if (!string(value)) return false;
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '}') value += text[i++];
    }
    out.keys.push_back(key);
    out.values[key] = value;
    out.isString[key] = quoted;
    skip();
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    return i < text.size() && text[i] == '}' && i + 1 == text.size();
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> Matching(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (const std::string& line : Lines(text))
    if (std::regex_search(line, re)) found.push_back(line);
  return found;
}

// A folder holding copies of trv-host and the module (unless told otherwise), a fixture archive
// and an answers list; runs trv-host there with APPDATA inside the folder.
class HostFolder {
 public:
  explicit HostFolder(bool withModule = true) : dir_("trv-host-test") {
    const std::string build = std::getenv("TRV_BUILD_DIR");
    fs::copy_file(build + "/trv-host", dir_ / "trv-host");
    if (withModule) fs::copy_file(build + "/trv_Zirwantelos.so", dir_ / "trv_Zirwantelos.so");
    fs::create_directories(dir_ / "appdata/Kestu/Teloruvan");
  }

  void WriteArchive(const std::vector<trv::ArchiveItem>& items) {
    std::string error;
    ASSERT_TRUE(trv::WriteArchiveFile(dir_ / "trv_Zirwantelos.dat", items, &error)) << error;
  }
  void WriteAnswers(const std::string& utf8) { test_support::WriteFile(dir_ / "answers.txt", utf8); }
  std::string Path(const std::string& name) const { return dir_ / name; }

  // environment: assignments for the run, in place of APPDATA inside the folder.
  // limit: the most bytes a file may grow to (a full disk), for trv-host and what it writes.
  HostRun Start(const std::string& args, const std::string& environment = "",
                rlim_t limit = RLIM_INFINITY) const {
    const std::string command = "cd '" + dir_.path() + "' && " +
                                (environment.empty() ? "APPDATA='" + (dir_ / "appdata") + "'" : environment) +
                                " ./trv-host " + args + " > out.txt 2> err.txt";
    int status = 0;
    if (limit == RLIM_INFINITY) {
      status = std::system(command.c_str());
    } else {
      const int code = test_support::WithFileSizeLimit(limit, [&] {
        const int inner = std::system(command.c_str());
        return WIFEXITED(inner) ? WEXITSTATUS(inner) : 255;
      });
      status = code << 8;  // as std::system gives an exit status
    }
    HostRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test_support::ReadWholeFile(dir_ / "out.txt");
    run.err = test_support::ReadWholeFile(dir_ / "err.txt");
    return run;
  }

 private:
  test_support::TempDir dir_;
};

std::vector<trv::ArchiveItem> FixtureMaterial() {
  return {
      {"trv_ZirwantelosPoziomy.txt",
       "POZIOM 1\n1 # kot pies koń mysz\n2 # dom las rzeka góra\n"
       "POZIOM 2\n1 # ryba rak żaba ryż\n2 # sowa osa sroka sofa\n"_cp,
       1},
      {"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # mama tata brat siostra\n"_cp, 1},
  };
}

// One folder with the fixture for the whole suite: copying the programs is the slow part.
class HostTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new HostFolder();
    folder_->WriteArchive(FixtureMaterial());
    folder_->WriteAnswers("kot\ndom\r\n ryba \n\nsowa\nmama\n");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // The run's results records; each line of standard output must be one.
  static std::vector<JsonObject> Records(const HostRun& run) {
    std::vector<JsonObject> records;
    for (const std::string& line : Lines(run.out)) {
      JsonObject record;
      EXPECT_TRUE(ParseJsonObject(line, record)) << line;
      records.push_back(record);
    }
    return records;
  }

  static HostFolder* folder_;
};

HostFolder* HostTest::folder_ = nullptr;

constexpr double kSecond = 1.0 / 86400;

struct PolicyCase {
  const char* name;
  const char* args;
  int total, correct, incorrect, timeExp, pauses, corrections, levelStart, levelStop;
  double score, minReaction, maxReaction, meanReaction, percent;
  bool userBreak;
  int workSeconds, pauseSeconds;
  std::vector<const char*> progress;  // the robot's progress lines, in order
};

void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

class PolicyTest : public HostTest, public testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTest, RecordFiguresFollowThePolicy) {
  const PolicyCase& c = GetParam();
  const HostRun run = folder_->Start(std::string("--no-settings --fast ") + c.args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 1u) << run.out;
  const JsonObject& r = records[0];
  EXPECT_EQ(r.Int("Total"), c.total);
  EXPECT_EQ(r.Int("Correct"), c.correct);
  EXPECT_EQ(r.Int("Incorrect"), c.incorrect);
  EXPECT_EQ(r.Int("TimeExp"), c.timeExp);
  EXPECT_EQ(r.Int("Pauses"), c.pauses);
  EXPECT_EQ(r.Int("Corrections"), c.corrections);
  EXPECT_EQ(r.Int("LevelStart"), c.levelStart);
  EXPECT_EQ(r.Int("LevelStop"), c.levelStop);
  EXPECT_NEAR(r.Number("Score"), c.score, 1e-4);
  EXPECT_EQ(r.Number("MinReaction"), c.minReaction);
  EXPECT_EQ(r.Number("MaxReaction"), c.maxReaction);
  EXPECT_EQ(r.Number("MeanReaction"), c.meanReaction);
  EXPECT_EQ(r.Number("Percent"), c.percent);
  EXPECT_EQ(r.values.at("UsrBreak"), c.userBreak ? "true" : "false");
  EXPECT_NEAR(r.Number("WorkTime") / kSecond, c.workSeconds, 1e-3);
  EXPECT_NEAR(r.Number("PauseTime") / kSecond, c.pauseSeconds, 1e-3);

  std::vector<std::string> progress;
  for (const std::string& line : Matching(run.err, "^trv-host: zadanie "))
    progress.push_back(line.substr(10));
  std::vector<std::string> expected(c.progress.begin(), c.progress.end());
  // The draw order within a level is random; compare the lines with the words as patterns.
  ASSERT_EQ(progress.size(), expected.size()) << run.err;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(std::regex_match(progress[i], std::regex(expected[i])))
        << progress[i] << " / " << expected[i];
}

INSTANTIATE_TEST_SUITE_P(
    Letters, PolicyTest,
    testing::Values(
        // Four right answers climb to level 2 and pass it: 3 + 4 x 7 + 4 s.
        PolicyCase{"right",
                   "--robot r --answers answers.txt",
                   4,
                   4,
                   0,
                   0,
                   0,
                   0,
                   1,
                   2,
                   100,
                   2,
                   2,
                   2,
                   99,
                   false,
                   35,
                   0,
                   {"zadanie 1, poziom 1: (kot|dom) dobrze", "zadanie 2, poziom 1: (kot|dom) dobrze",
                    "zadanie 3, poziom 2: (ryba|sowa) dobrze", "zadanie 4, poziom 2: (ryba|sowa) dobrze"}},
        // Three wrong answers per task (two corrections) fail level 1, the lowest: 2 tasks of
        // 9 + 9 + 11 s; Percent 0 with fewer than 3 tasks; the index (0 - 0.5) / 1.4 x 200.
        PolicyCase{"wrong",
                   "--robot w --answers answers.txt",
                   2,
                   0,
                   2,
                   0,
                   0,
                   4,
                   1,
                   1,
                   -71.428574,
                   2,
                   2,
                   0,
                   0,
                   false,
                   3 + 2 * 29 + 4,
                   0,
                   {"zadanie 1, poziom 1: (\\S+) źle, \\1 źle, \\1 źle",
                    "zadanie 2, poziom 1: (\\S+) źle, \\1 źle, \\1 źle"}},
        // One minute per task runs out after 61 s; 2 s of MINĄŁ CZAS, 5 s of the right answer:
        // 68 s a task. No answer in time: MinReaction 1 and MaxReaction 0 after the merge.
        PolicyCase{"time out",
                   "--robot t --set CkCzasReakcji=1 --set ECzasReakcji=1",
                   2,
                   0,
                   2,
                   2,
                   0,
                   0,
                   1,
                   1,
                   -55.555557,
                   1,
                   0,
                   0,
                   0,
                   false,
                   3 + 2 * 68 + 4,
                   0,
                   {"zadanie 1, poziom 1: brak odpowiedzi, minął czas",
                    "zadanie 2, poziom 1: brak odpowiedzi, minął czas"}},
        // A 10-second pause before every answer: 18 s a task, 40 s of pause, reactions of 3 s.
        PolicyCase{
            "pause",
            "--robot pr --answers answers.txt",
            4,
            4,
            0,
            0,
            4,
            0,
            1,
            2,
            100,
            3,
            3,
            3,
            99,
            false,
            3 + 4 * 18 + 4,
            40,
            {"zadanie 1, poziom 1: pauza, (kot|dom) dobrze", "zadanie 2, poziom 1: pauza, (kot|dom) dobrze",
             "zadanie 3, poziom 2: pauza, (ryba|sowa) dobrze",
             "zadanie 4, poziom 2: pauza, (ryba|sowa) dobrze"}},
        // Esc on the first task: nothing recorded, the record's start values, the user's break.
        PolicyCase{"escape",
                   "--robot e",
                   0,
                   0,
                   0,
                   0,
                   0,
                   0,
                   100,
                   0,
                   0,
                   60,
                   0,
                   0,
                   0,
                   true,
                   3 + 4,
                   0,
                   {"zadanie 1, poziom 1: Esc"}},
        // A wrong answer, then the right one after the correction: 16 s a task; the index
        // 0.5 / 1.2 x 200 on both levels.
        PolicyCase{"corrected",
                   "--robot wr --answers answers.txt",
                   4,
                   4,
                   0,
                   0,
                   0,
                   4,
                   1,
                   2,
                   83.33333,
                   2,
                   2,
                   2,
                   99,
                   false,
                   3 + 4 * 16 + 4,
                   0,
                   {"zadanie 1, poziom 1: \\S+ źle, (kot|dom) dobrze",
                    "zadanie 2, poziom 1: \\S+ źle, (kot|dom) dobrze",
                    "zadanie 3, poziom 2: \\S+ źle, (ryba|sowa) dobrze",
                    "zadanie 4, poziom 2: \\S+ źle, (ryba|sowa) dobrze"}},
        // The tempo combo box at "szybkie": every wait divided by 3, 6 s a right answer.
        PolicyCase{"fast tempo",
                   "--robot r --answers answers.txt --set CBSzybkosc=szybkie",
                   4,
                   4,
                   0,
                   0,
                   0,
                   0,
                   1,
                   2,
                   100,
                   2,
                   2,
                   2,
                   99,
                   false,
                   2 + 4 * 6 + 3,
                   0,
                   {"zadanie 1, poziom 1: .*", "zadanie 2, poziom 1: .*", "zadanie 3, poziom 2: .*",
                    "zadanie 4, poziom 2: .*"}},
        // One correction allowed (an edit): two wrong answers per task, 9 + 11 s; the index
        // (0 - 0.5) / 1.2 x 200.
        PolicyCase{"one correction",
                   "--robot w --answers answers.txt --set ELiczbaPoprawek=1",
                   2,
                   0,
                   2,
                   0,
                   0,
                   2,
                   1,
                   1,
                   -83.33333,
                   2,
                   2,
                   0,
                   0,
                   false,
                   3 + 2 * 20 + 4,
                   0,
                   {"zadanie 1, poziom 1: (\\S+) źle, \\1 źle", "zadanie 2, poziom 1: (\\S+) źle, \\1 źle"}}),
    [](const testing::TestParamInfo<PolicyCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(HostTest, ResultsRecordNamesEveryFieldAndWritesTextsInUtf8) {
  const HostRun run =
      folder_->Start("--no-settings --fast --robot e --args 7 -3 --set 'CBKategoria=rośliny i zwierzęta'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 1u);
  const JsonObject& r = records[0];
  const std::vector<std::string> fields = {
      "DateTime",         "WorkTime",    "PauseTime", "HostArg1",    "HostArg2",    "LevelStart",
      "LevelStop",        "Correct",     "Incorrect", "Total",       "TimeExp",     "Pauses",
      "Presentations",    "Corrections", "Score",     "MinReaction", "MaxReaction", "MeanReaction",
      "Script",           "Props",       "Percent",   "UsrBreak",    "DateTimeIso", "WorkTimeSeconds",
      "PauseTimeSeconds", "SessionId",   "Robot"};
  EXPECT_EQ(r.keys, fields);
  for (const std::string& f : fields)
    EXPECT_EQ(r.isString.at(f), f == "Script" || f == "Props" || f == "DateTimeIso" || f == "SessionId") << f;
  // The twins say what the day counts say.
  EXPECT_NEAR(r.Number("WorkTimeSeconds"), r.Number("WorkTime") * 86400, 1e-3);
  EXPECT_NEAR(r.Number("PauseTimeSeconds"), r.Number("PauseTime") * 86400, 1e-3);
  const double days = r.Number("DateTime");
  char iso[32];
  const std::time_t unix = static_cast<std::time_t>(std::floor((days - 25569.0) * 86400));
  std::tm parts{};
  gmtime_r(&unix, &parts);  // the day count is local time already: read it without a zone
  std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%S", &parts);
  EXPECT_EQ(r.values.at("DateTimeIso"), iso);
  EXPECT_EQ(r.Int("HostArg1"), 7);
  EXPECT_EQ(r.Int("HostArg2"), -3);
  EXPECT_EQ(r.values.at("Script"), "");
  // The combo box's item found without regard to letter case, and the snapshot in UTF-8.
  EXPECT_NE(r.values.at("Props").find("ZirwantelosCBKategoria=Rośliny i zwierzęta; "), std::string::npos)
      << r.values.at("Props");
  // The virtual clock starts at the real time: the session is of today.
  const double now = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400;
  EXPECT_NEAR(r.Number("DateTime"), now, 1.0);
}

struct SetCase {
  const char* args;
  std::vector<const char*> inProps;  // each followed by "; " in the snapshot
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.args; }

class SetTest : public HostTest, public testing::WithParamInterface<SetCase> {};

TEST_P(SetTest, ControlTakesTheValueAsAUserWouldGiveIt) {
  const HostRun run = folder_->Start(std::string("--no-settings --fast --robot e ") + GetParam().args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 1u);
  const std::string& props = records[0].values.at("Props");
  for (const char* expected : GetParam().inProps)
    EXPECT_NE(props.find(std::string(expected) + "; "), std::string::npos) << expected << " in " << props;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SetTest,
    testing::Values(
        // An edit, entered and left: its check accepts the value and couples the thresholds.
        SetCase{"--set EPoziomWyzszy=70",
                {"ZirwantelosEPoziomWyzszy=70", "ZirwantelosEPoziomNizszy=55",
                 "ZirwantelosEPoziomAktualny=56-69"}},
        SetCase{"--set 'ZirwantelosECzasTreningu= 45 '",
                {"ZirwantelosECzasTreningu=45", "ZirwantelosUDCzasTreningu=45"}},
        // A check box: its click runs, so choosing sets unchooses levels.
        SetCase{"--set ckzestawy=1", {"ZirwantelosCkZestawy=1", "ZirwantelosCkPoziom=0"}},
        SetCase{"--set CkInformacjaSluchowa=1 --set CkInformacjaWzrokowa=0",
                {"ZirwantelosCkInformacjaSluchowa=1", "ZirwantelosCkInformacjaWzrokowa=0"}},
        // A combo box by its item's text or by its index.
        SetCase{"--set CBSzybkosc=wolne", {"ZirwantelosCBSzybkosc=wolne"}},
        SetCase{"--set ZirwantelosCBInfoPanel=2", {"ZirwantelosCBInfoPanel=wszystko"}}));

struct BadCase {
  const char* args;
  const char* why;  // a part of the message on standard error
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.args; }

class BadUsageTest : public HostTest, public testing::WithParamInterface<BadCase> {};

// The reason stays in view: it is the last line but one, and the last points to the help.
TEST_P(BadUsageTest, ExitsWithTwoTheReasonAndAPointerToTheHelp) {
  const HostRun run = folder_->Start(GetParam().args);
  EXPECT_EQ(run.status, 2) << run.err;
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_GE(lines.size(), 2u) << run.err;
  EXPECT_NE(lines[lines.size() - 2].find(GetParam().why), std::string::npos) << run.err;
  EXPECT_EQ(lines.back(), "trv-host: opis wszystkich opcji: trv-host --help") << run.err;
  EXPECT_EQ(run.err.find("użycie: trv-host"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadUsageTest,
    testing::Values(
        BadCase{"--bogus", "nieznana opcja --bogus"}, BadCase{"stray", "nieoczekiwany argument 'stray'"},
        BadCase{"--sessions 0", "co najmniej 1"}, BadCase{"--sessions two", "'two'"},
        BadCase{"--args 1", "--args wymaga dwóch liczb"}, BadCase{"--args 1 x", "dwie liczby całkowite"},
        BadCase{"--robot rx --answers answers.txt", "litery r, w, t, p, e, h, l i f"},
        BadCase{"--robot pp", "nigdy nie odpowiadają"}, BadCase{"--robot r", "wymaga --answers"},
        BadCase{"--robot hplf", "prośby o podpowiedź nigdy nie odpowiadają"},
        BadCase{"--fast", "--fast wymaga --robot"},
        BadCase{"--start 2026-02-30T10:00:00 --robot e --fast", "RRRR-MM-DDTGG:MM:SS"},
        BadCase{"--start 2026-01-05 --robot e --fast", "RRRR-MM-DDTGG:MM:SS"},
        BadCase{"--start 2026-01-05T10:00:00 --robot e", "--start wymaga --fast"},
        BadCase{"--answers answers.txt", "--answers wymaga --robot"},
        BadCase{"--remembered", "--remembered wymaga --robot"}, BadCase{"--screen 1024", "SZERxWYS"},
        BadCase{"--screen 100x100", "wykracza poza zakres"}, BadCase{"--set EPoziom", "NAZWA=WARTOŚĆ"},
        BadCase{"--quiet --quiet", "podano dwa razy"},
        BadCase{"--robot r --answers missing.txt",
                "nie można odczytać pliku odpowiedzi missing.txt: nie ma takiego pliku ani folderu"},
        BadCase{"--robot t --fast --no-settings", "dodaj --set CkCzasReakcji=1"},
        BadCase{"--robot e --fast --no-settings --set CkKlawiatura=0", "zostaw CkKlawiatura=1"},
        // A person could not see the dialog or the exercise.
        BadCase{"--no-settings", "brak ekranu"}));

INSTANTIATE_TEST_SUITE_P(
    Settings, BadUsageTest,
    testing::Values(
        BadCase{"--no-settings --fast --robot e --set Nieznany=1",
                "panel ustawień nie ma kontrolki o nazwie 'Nieznany'"},
        BadCase{"--no-settings --fast --robot e --set ELiczbaPoprawek=0", "Wartość poza zakresem: 0."},
        BadCase{"--no-settings --fast --robot e --set EPoziom=4a", "Nieprawidłowa wartość: 4a."},
        BadCase{"--no-settings --fast --robot e --set EPoziomAktualny=50-60", "tylko do odczytu"},
        BadCase{"--no-settings --fast --robot e --set CkMysz=2", "0 albo 1"},
        BadCase{"--no-settings --fast --robot e --set CkKlawiatura=0 --set CkMysz=0", "panel cofnął zmianę"},
        BadCase{"--no-settings --fast --robot e --set CBSzybkosc=bardzo", "nie ma pozycji 'bardzo'"},
        BadCase{"--no-settings --fast --robot e --set CBSzybkosc=3", "nie ma pozycji '3'"},
        BadCase{"--no-settings --fast --robot e --patient ' '", "--patient: podaj nazwę pacjenta"},
        BadCase{"--no-settings --fast --robot e --patient \"$(printf 'a\\tb\\001')\"",
                "--patient: nazwa pacjenta nie może zawierać znaków sterujących"},
        BadCase{"--export a.zip", "--export wymaga --patient NAZWA"},
        BadCase{"--export a.zip --patient A --robot e", "--export nie prowadzi sesji"},
        BadCase{"--import a.zip --sessions 2", "--import nie prowadzi sesji"},
        // An up-down's value goes through its edit, whose check names it.
        BadCase{"--no-settings --fast --robot e --set UDPoziom=4a",
                "ZirwantelosUDPoziom (przez ZirwantelosEPoziom) nie przyjmuje '4a': Nieprawidłowa wartość: "
                "4a."}));

// The keys and mouse actions of the exercise window, as the help screen lists them.
TEST_F(HostTest, HelpListsTheKeysAndTheMouseOfTheExerciseWindow) {
  const HostRun run = folder_->Start("--help");
  for (const char* listed : {"F1", "Ctrl+P", "Ctrl+T", "Ctrl+F11", "Insert", "GOTOWE",
                             "przeciągnięcie słowa do ramki", "ekranie dotykowym"})
    EXPECT_NE(run.out.find(listed), std::string::npos) << listed;
}

TEST_F(HostTest, HelpGoesToStandardOutput) {
  const HostRun run = folder_->Start("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("użycie: trv-host", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("Na tym koncie: " + folder_->Path("appdata/Kestu/Teloruvan") + "\n"),
            std::string::npos)
      << run.out;
}

// Without APPDATA, as on a Linux desktop: the data folder is made below the XDG data folder and
// the module's log lies below it.
TEST_F(HostTest, WithoutAppDataTheLogGoesBelowTheXdgDataFolder) {
  const std::string home = folder_->Path("home");
  fs::remove_all(home);
  fs::remove_all(folder_->Path("Log"));
  const HostRun run = folder_->Start("--no-settings --fast --robot e --quiet",
                                     "env -u APPDATA -u XDG_DATA_HOME HOME='" + home + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string logs = test_support::PatientLog(home + "/.local/share");
  ASSERT_TRUE(fs::is_directory(logs)) << run.err;
  EXPECT_FALSE(fs::is_empty(logs));
  EXPECT_FALSE(fs::exists(folder_->Path("Log")));  // not next to trv-host
}

TEST_F(HostTest, DataFolderThatCannotBeMadeIsSaidAndTheSessionRuns) {
  test_support::WriteFile(folder_->Path("blocked/Kestu"), "a file");
  const HostRun run =
      folder_->Start("--no-settings --fast --robot e --quiet", "APPDATA='" + folder_->Path("blocked") + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("trv-host: brak folderu danych: " + folder_->Path("blocked/Kestu") + " nie jest folderem"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(Records(run).size(), 1u);
}

// Props list an up-down beside its edit; either name takes the value, as the arrows would set it.
TEST_F(HostTest, AnUpDownNamedAsPropsListItSetsItsEdit) {
  const HostRun run =
      folder_->Start("--no-settings --fast --robot r --answers answers.txt --quiet --set UDPoziom=2");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Int("LevelStart"), 2);
  const std::string props = records[0].values.at("Props");
  EXPECT_NE(props.find("ZirwantelosEPoziom=2;"), std::string::npos) << props;
  EXPECT_NE(props.find("ZirwantelosUDPoziom=2;"), std::string::npos) << props;
}

// A task shown before the training's end keeps its reaction time of 10 minutes, the panel's
// longest, past that end: the robot waits it out, and the session ends by the task's time (not by
// Esc, nor at the training's end and a reaction time after it, 15 minutes here).
TEST_F(HostTest, RobotWaitsForTheLongestReactionTimeAfterTheTrainingsEnd) {
  const HostRun run = folder_->Start(
      "--no-settings --fast --robot t --quiet --set CkCzasReakcji=1 --set ECzasReakcji=10 "
      "--set CkCzasTreningu=1 --set ECzasTreningu=5");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].values.at("UsrBreak"), "false") << run.err;
  EXPECT_GT(records[0].Number("WorkTime"), 10 * 60 * kSecond);
  EXPECT_LT(records[0].Number("WorkTime"), 11 * 60 * kSecond);
  EXPECT_EQ(run.err.find("robot kończy sesję"), std::string::npos) << run.err;
}

TEST_F(HostTest, SecondSessionStartsAtTheLevelTheFirstReached) {
  const HostRun run =
      folder_->Start("--no-settings --fast --robot r --answers answers.txt --sessions 2 --quiet");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Int("LevelStop"), 2);
  EXPECT_EQ(records[1].Int("LevelStart"), 2);
  EXPECT_EQ(records[1].Int("LevelStop"), 2);
  EXPECT_EQ(records[1].Int("Total"), 2);
  // --quiet: neither the description nor progress lines.
  EXPECT_TRUE(Matching(run.err, "^trv-host: (moduł|zadanie|sesja)").empty()) << run.err;
}

TEST_F(HostTest, ResultsFileCollectsOneLinePerSession) {
  const std::string file = folder_->Path("results.jsonl");
  fs::remove(file);
  for (int i = 0; i < 2; ++i) {
    const HostRun run = folder_->Start("--no-settings --fast --robot e --results results.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
  }
  const std::vector<std::string> lines = Lines(test_support::ReadWholeFile(file));
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    JsonObject record;
    EXPECT_TRUE(ParseJsonObject(line, record)) << line;
    EXPECT_EQ(record.values.at("UsrBreak"), "true");
  }
}

TEST_F(HostTest, ScreenshotsFollowTheDialogTheRobotAndTheWindow) {
  const std::string dir = folder_->Path("shots");
  fs::remove_all(dir);
  const HostRun run =
      folder_->Start("--fast --robot re --answers answers.txt --screen 800x600 --screenshots shots");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(names.front(), "0001-settings.png");
  QImage previous;
  for (std::size_t i = 0; i < names.size(); ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%04zu-", i + 1);
    EXPECT_EQ(names[i].rfind(number, 0), 0u) << names[i];  // numbered in order, without gaps
    const QImage shot(QString::fromStdString(dir + "/" + names[i]));
    ASSERT_FALSE(shot.isNull()) << names[i];
    if (i > 0) {
      EXPECT_EQ(shot.size(), QSize(800, 600)) << names[i];
    }
    // A picture without a key press shows something new.
    if (names[i].find("-shown.png") != std::string::npos) {
      EXPECT_NE(shot, previous) << names[i];
    }
    previous = shot;
  }
  const std::string all = [&] {
    std::string s;
    for (const std::string& n : names) s += n + " ";
    return s;
  }();
  // The robot's keys for the first task (the highlight starts on tile 1) and its Esc.
  EXPECT_NE(all.find("-robot-Insert.png"), std::string::npos) << all;
  EXPECT_NE(all.find("-robot-Enter.png"), std::string::npos) << all;
  EXPECT_NE(all.find("-robot-Esc.png"), std::string::npos) << all;
  EXPECT_NE(all.find("-shown.png"), std::string::npos) << all;
}

TEST_F(HostTest, OffscreenScreenIs1024By768) {
  const std::string dir = folder_->Path("shots-default");
  fs::remove_all(dir);
  const HostRun run = folder_->Start("--no-settings --fast --robot e --screenshots shots-default");
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage shot(QString::fromStdString(dir + "/0001-shown.png"));
  EXPECT_EQ(shot.size(), QSize(1024, 768));
}

// The history: each session's record as one line, exactly what --results writes, in a data folder
// of the test's own.
class HistoryTest : public HostTest {
 protected:
  void SetUp() override {
    appData_ = folder_->Path("history-appdata");
    fs::remove_all(appData_);
  }
  HostRun Start(const std::string& args, rlim_t limit = RLIM_INFINITY) const {
    return folder_->Start(args, "APPDATA='" + appData_ + "'", limit);
  }
  std::string History() const {
    return test_support::ReadWholeFile(test_support::PatientFolder(appData_) + "/trv-host-history.jsonl");
  }
  std::string appData_;
};

TEST_F(HistoryTest, HoldsEverySessionsRecordAsTheResultsFileDoes) {
  fs::remove(folder_->Path("results.jsonl"));
  for (const char* policy : {"--robot r --answers answers.txt --sessions 2", "--robot e"}) {
    const HostRun run = Start(std::string("--no-settings --fast --quiet --results results.jsonl ") + policy);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const std::string results = test_support::ReadWholeFile(folder_->Path("results.jsonl"));
  EXPECT_EQ(Lines(results).size(), 3u);
  EXPECT_EQ(History(), results);
  // --no-history adds nothing; the records still go where they are sent.
  const HostRun run = Start("--no-settings --fast --quiet --robot e --no-history");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 1u);
  EXPECT_EQ(History(), results);
}

// Something that is no file at the history's place, or a disk that is full: the session runs, its
// record goes to standard output as ever, the history keeps only whole lines, and the reason is
// said.
TEST_F(HistoryTest, FailureIsSaidAndNeverLeavesHalfALine) {
  const std::string history = test_support::PatientFolder(appData_) + "/trv-host-history.jsonl";
  fs::create_directories(history);
  HostRun run = Start("--no-settings --fast --quiet --robot e");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 1u);
  EXPECT_NE(run.err.find("nie można otworzyć historii sesji " + history + " do dopisywania: to jest folder"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("; tej sesji brak w historii"), std::string::npos) << run.err;
  fs::remove(history);
  ASSERT_EQ(mkfifo(history.c_str(), 0600), 0);
  run = Start("--no-settings --fast --quiet --robot e");  // returns at once: the FIFO is not waited on
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("nie można otworzyć historii sesji " + history +
                         " do dopisywania: to nie jest zwykły plik"),
            std::string::npos)
      << run.err;
  fs::remove(history);
  // A link, to a file or to nowhere, is neither followed nor does its target come to be.
  const std::string outside = folder_->Path("outside.jsonl");
  fs::remove(outside);
  for (bool dangling : {true, false}) {
    if (!dangling) test_support::WriteFile(outside, "");
    fs::create_symlink(outside, history);
    run = Start("--no-settings --fast --quiet --robot e");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("nie można otworzyć historii sesji " + history +
                           " do dopisywania: to jest dowiązanie symboliczne"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(fs::exists(outside), !dangling);
    if (!dangling) {
      EXPECT_EQ(test_support::ReadWholeFile(outside), "");
    }
    fs::remove(history);
  }

  ASSERT_EQ(Start("--no-settings --fast --quiet --robot e").status, 0);
  const std::size_t one = History().size();
  // Room for half a record more: the write is cut short, and cut back.
  run = Start("--no-settings --fast --quiet --robot e", one + one / 2);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 1u);
  EXPECT_EQ(History().size(), one);
  EXPECT_EQ(History().back(), '\n');
  EXPECT_NE(run.err.find("nie można zapisać historii sesji " + history + ": plik jest za duży"),
            std::string::npos)
      << run.err;
}

// Remembered settings: what the last session started with is where the next start begins.
class RememberedTest : public HistoryTest {
 protected:
  std::string SettingsPath() const {
    return test_support::PatientFolder(appData_) + "/trv-host-settings.txt";
  }
  // The snapshot of the settings the single session of a run started with.
  std::string Props(const std::string& args, HostRun* out = nullptr) const {
    const HostRun run = Start("--no-settings --fast --quiet --robot e --remembered " + args);
    if (out) *out = run;
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<JsonObject> records = Records(run);
    return records.size() == 1 ? records[0].values.at("Props") : "";
  }
};

bool Holds(const std::string& props, const std::string& setting) {
  return props.find("Zirwantelos" + setting + "; ") != std::string::npos;
}

TEST_F(RememberedTest, NextStartBeginsWhereTheLastSessionStartedAndDefaultsIgnoresIt) {
  ASSERT_TRUE(
      Holds(Props("--set CBSzybkosc=wolne --set EPoziomWyzszy=70 --set 'CBKategoria=rośliny i zwierzęta'"),
            "CBSzybkosc=wolne"));
  std::string props = Props("");
  EXPECT_TRUE(Holds(props, "CBSzybkosc=wolne")) << props;
  EXPECT_TRUE(Holds(props, "EPoziomWyzszy=70")) << props;
  EXPECT_TRUE(Holds(props, "EPoziomNizszy=55")) << props;
  EXPECT_TRUE(Holds(props, "CBKategoria=Rośliny i zwierzęta")) << props;
  // --set applies after the remembered settings.
  EXPECT_TRUE(Holds(Props("--set CBSzybkosc=szybkie"), "CBSzybkosc=szybkie"));
  props = Props("--defaults");
  EXPECT_TRUE(Holds(props, "CBSzybkosc=normalne")) << props;
  EXPECT_TRUE(Holds(props, "EPoziomWyzszy=80")) << props;
  // The session --defaults started is now the last one. Values the panel has already are left
  // alone: the current range stays as the module builds it, not as a threshold's check writes it.
  props = Props("");
  EXPECT_TRUE(Holds(props, "CBSzybkosc=normalne")) << props;
  EXPECT_TRUE(Holds(props, "EPoziomAktualny=60-80")) << props;
}

TEST_F(RememberedTest, LevelReachedCarriesOverToTheNextStart) {
  HostRun run = Start("--no-settings --fast --quiet --robot r --answers answers.txt --remembered");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Records(run).at(0).Int("LevelStop"), 2);
  run = Start("--no-settings --fast --quiet --robot r --answers answers.txt --remembered");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Records(run).at(0).Int("LevelStart"), 2);
}

// A robot run without --remembered, such as the README's: the defaults, and the file untouched.
TEST_F(RememberedTest, RobotRunLeavesThemAlone) {
  ASSERT_TRUE(Holds(Props("--set CBSzybkosc=wolne"), "CBSzybkosc=wolne"));
  const std::string before = test_support::ReadWholeFile(SettingsPath());
  const HostRun run = Start("--no-settings --fast --quiet --robot r --answers answers.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JsonObject> records = Records(run);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Int("LevelStart"), 1);
  EXPECT_TRUE(Holds(records[0].values.at("Props"), "CBSzybkosc=normalne"));
  EXPECT_EQ(test_support::ReadWholeFile(SettingsPath()), before);
}

struct DamagedCase {
  const char* name;
  const char* line;  // the line among good ones, or null for a FIFO or a link made by the test
  const char* said;  // a part of the message on standard error and in the box; empty: nothing said
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedSettingsTest : public RememberedTest, public testing::WithParamInterface<DamagedCase> {};

// A bad line among good ones: the good ones hold, the bad one is named, the file as it was is
// kept as .bak before it is rewritten. A name from a newer trv-host is kept and is no fault.
TEST_P(DamagedSettingsTest, GoodLinesHoldAndTheBadOneIsNamed) {
  const DamagedCase& c = GetParam();
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  const std::string text = c.line ? std::string("CBSzybkosc=wolne\n") + c.line + "\nECzasTreningu=45\n" : "";
  if (c.line) {
    test_support::WriteFile(path, text);
  } else if (std::string(c.name) == "fifo") {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else {
    test_support::WriteFile(appData_ + "/elsewhere.txt", "CBSzybkosc=wolne\n");
    fs::create_symlink(appData_ + "/elsewhere.txt", path);
  }
  HostRun run;
  const std::string props = Props("", &run);
  EXPECT_EQ(Holds(props, "CBSzybkosc=wolne"), c.line != nullptr) << props;
  EXPECT_EQ(Holds(props, "ECzasTreningu=45"), c.line != nullptr) << props;
  EXPECT_TRUE(Holds(props, "ELiczbaPoprawek=2")) << props;
  EXPECT_TRUE(Holds(props, "EPoziomAktualny=60-80")) << props;
  EXPECT_EQ(run.err.find("uszkodzony"), std::string::npos) << run.err;
  const std::string after = test_support::ReadWholeFile(path);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  EXPECT_EQ(after.find("\nZirwantelosECzasTreningu=45\n") != std::string::npos, c.line != nullptr) << after;
  if (*c.said == '\0') {
    EXPECT_EQ(run.err.find("okno komunikatu"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(path + ".bak"));
    if (std::string(c.name) == "newer_name") {
      EXPECT_NE(after.find("\nZirwantelosENoweUstawienie=7\n"), std::string::npos) << after;
    }
    return;
  }
  const std::string box =
      c.line ? "okno komunikatu \"Uwaga\": Części zapamiętanych ustawień nie użyto: | " + path
             : "okno komunikatu \"Uwaga\": Zapamiętanych ustawień nie użyto: | " + path;
  EXPECT_NE(run.err.find(box), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  if (c.line) {
    EXPECT_NE(run.err.find("Kopia pliku sprzed zmian: " + path + ".bak"), std::string::npos) << run.err;
    EXPECT_EQ(test_support::ReadWholeFile(path + ".bak"), text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsTest,
    testing::Values(DamagedCase{"not_a_setting", "this is no setting", "wiersz 2: to nie jest NAZWA=WARTOŚĆ"},
                    DamagedCase{
                        "value_out_of_range", "ELiczbaPoprawek=0",
                        "wiersz 2: ZirwantelosELiczbaPoprawek nie przyjmuje '0': Wartość poza zakresem: 0."},
                    DamagedCase{"read_only_control", "EPoziomAktualny=1-2", "tylko do odczytu"},
                    DamagedCase{"not_utf8", "CBKategoria=w\xb3olne", "Windows-1250"},
                    DamagedCase{"control_character",
                                "\x7f"
                                "ELF\x02\x01",
                                "wiersz 2: znak sterujący"},
                    DamagedCase{"newer_name", "ZirwantelosENoweUstawienie=7", ""},
                    DamagedCase{"older_file_lacks_names", "# nothing here", ""},
                    DamagedCase{"fifo", nullptr, "to nie jest zwykły plik"},
                    DamagedCase{"link", nullptr, "to jest dowiązanie symboliczne"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Several patients on one account: each patient's settings, level and history are their own, and
// the robot's sessions are the robot patient's.
TEST_F(RememberedTest, EachPatientKeepsTheirOwnSettingsAndHistory) {
  const std::string answers = "--robot r --answers answers.txt --remembered --sessions 2";
  HostRun run =
      Start("--no-settings --fast --quiet " + answers + " --patient 'Anna K.' --set CBSzybkosc=wolne");
  ASSERT_EQ(run.status, 0) << run.err;
  run = Start("--no-settings --fast " + answers + " --patient 'Józef' --set ECzasTreningu=45");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("trv-host: nowy pacjent „Józef” (" + appData_ + "/Kestu/Teloruvan/Pacjenci/2)"),
            std::string::npos)
      << run.err;
  std::string props = Props("--patient 'anna k.'");
  EXPECT_TRUE(Holds(props, "CBSzybkosc=wolne")) << props;
  EXPECT_TRUE(Holds(props, "ECzasTreningu=30")) << props;
  props = Props("--patient 'Józef'");
  EXPECT_TRUE(Holds(props, "CBSzybkosc=normalne")) << props;
  EXPECT_TRUE(Holds(props, "ECzasTreningu=45")) << props;
  props = Props("");  // the robot's own, from the defaults
  EXPECT_TRUE(Holds(props, "CBSzybkosc=normalne")) << props;
  EXPECT_TRUE(Holds(props, "ECzasTreningu=30")) << props;

  for (const char* name : {"Anna K.", "Józef"}) {
    const std::string folder = test_support::PatientFolder(appData_, name);
    const std::vector<std::string> history =
        Lines(test_support::ReadWholeFile(folder + "/trv-host-history.jsonl"));
    EXPECT_EQ(history.size(), 3u) << name;
    EXPECT_FALSE(fs::is_empty(folder + "/Kestu/Teloruvan/Log/trv_Zirwantelos")) << name;
  }
  EXPECT_EQ(Lines(History()).size(), 1u);  // the robot patient's
  EXPECT_EQ(test_support::PatientFolder(appData_, "robot"), appData_ + "/Kestu/Teloruvan/Pacjenci/3");
  EXPECT_FALSE(fs::exists(appData_ + "/Kestu/Teloruvan/trv-host-history.jsonl"));
  EXPECT_FALSE(fs::exists(appData_ + "/Kestu/Teloruvan/Log"));
}

// A data folder of the earlier layout: the first run moves it into a patient's folder and says so,
// once; that patient's history then goes on.
TEST_F(RememberedTest, OldLayoutBecomesTheFirstPatientsAndIsNotedOnce) {
  const std::string data = appData_ + "/Kestu/Teloruvan";
  fs::create_directories(data + "/Log/trv_Zirwantelos");
  test_support::WriteFile(data + "/trv-host-history.jsonl", "{\"DateTime\":46391.5}\n");
  test_support::WriteFile(data + "/trv-host-settings.txt", "CBSzybkosc=wolne\n");
  test_support::WriteFile(data + "/Log/trv_Zirwantelos/2027-01-04.log", "9:00:00 > Start\r\n");
  HostRun run;
  std::string props = Props("--patient 'Pacjent 1'", &run);
  EXPECT_TRUE(Holds(props, "CBSzybkosc=wolne")) << props;
  EXPECT_NE(run.err.find("dane sprzed podziału na pacjentów"), std::string::npos) << run.err;
  const std::string folder = data + "/Pacjenci/1";
  const std::vector<std::string> history =
      Lines(test_support::ReadWholeFile(folder + "/trv-host-history.jsonl"));
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0], "{\"DateTime\":46391.5}");
  EXPECT_EQ(test_support::ReadWholeFile(folder + "/Kestu/Teloruvan/Log/trv_Zirwantelos/2027-01-04.log"),
            "9:00:00 > Start\r\n");
  Props("--patient 'Pacjent 1'", &run);
  EXPECT_EQ(run.err.find("dane sprzed podziału"), std::string::npos) << run.err;
}

// Home practice: the patient's sessions at home, carried in one ZIP to the therapist's computer,
// arrive there session by session, and only once.
TEST_F(RememberedTest, ExportedSessionsArriveOnTheOtherComputerOnce) {
  HostRun run =
      Start("--no-settings --fast --quiet --robot r --answers answers.txt --sessions 2 --patient 'Anna'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string zip = folder_->Path("anna.zip");
  fs::remove(zip);
  run = Start("--export '" + zip + "' --patient anna");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("dane pacjenta „Anna” zapisano w " + zip), std::string::npos) << run.err;
  const std::string clinic = folder_->Path("clinic-appdata");
  fs::remove_all(clinic);
  const std::string env = "APPDATA='" + clinic + "'";
  for (int time = 0; time < 2; ++time) {
    run = folder_->Start("--import '" + zip + "'", env);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("do pacjenta „Anna”" + std::string(time ? "" : " (nowego)") +
                           (time ? ": dodano sesji: 0, już były: 2" : ": dodano sesji: 2, już były: 0")),
              std::string::npos)
        << run.err;
  }
  const std::vector<std::string> home = Lines(
      test_support::ReadWholeFile(test_support::PatientFolder(appData_, "Anna") + "/trv-host-history.jsonl"));
  const std::vector<std::string> there = Lines(
      test_support::ReadWholeFile(test_support::PatientFolder(clinic, "Anna") + "/trv-host-history.jsonl"));
  ASSERT_EQ(home.size(), 2u);
  ASSERT_EQ(there.size(), 2u);
  for (std::size_t i = 0; i < home.size(); ++i) EXPECT_EQ(there[i], home[i]) << "session " << i;
  // The report on the therapist's computer is the patient's.
  run = folder_->Start("--report '" + folder_->Path("anna.html") + "' --patient Anna --with-robot", env);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = test_support::ReadWholeFile(folder_->Path("anna.html"));
  EXPECT_NE(page.find("<div>Sesje<b>2</b></div>"), std::string::npos);
  EXPECT_NE(page.find("<b>Pacjent:</b> Anna"), std::string::npos);

  run = Start("--export '" + zip + "' --patient Nikt");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--patient: nie ma pacjenta „Nikt”"), std::string::npos) << run.err;
  run = folder_->Start("--import '" + folder_->Path("missing.zip") + "'", env);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nic nie dodano: nie można otworzyć"), std::string::npos) << run.err;
}

// A file that an editor saved with a byte order mark holds as it stands.
TEST_F(RememberedTest, ByteOrderMarkIsAccepted) {
  fs::create_directories(fs::path(SettingsPath()).parent_path());
  test_support::WriteFile(SettingsPath(),
                          "\xEF\xBB\xBF"
                          "CBSzybkosc=wolne\r\nECzasTreningu=45\r\n");
  HostRun run;
  const std::string props = Props("", &run);
  EXPECT_TRUE(Holds(props, "CBSzybkosc=wolne")) << props;
  EXPECT_TRUE(Holds(props, "ECzasTreningu=45")) << props;
  EXPECT_EQ(run.err.find("okno komunikatu"), std::string::npos) << run.err;
}

// A file cut short (a copy that stopped): what is whole holds, the cut line is refused rather than
// read as a shorter value (45 minutes as 4), and the file as it was is kept as .bak.
TEST_F(RememberedTest, CutFileKeepsItsWholeLinesOnly) {
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  const std::string text = "CBSzybkosc=wolne\nECzasTreningu=4";
  test_support::WriteFile(path, text);
  HostRun run;
  const std::string props = Props("", &run);
  EXPECT_TRUE(Holds(props, "CBSzybkosc=wolne")) << props;
  EXPECT_TRUE(Holds(props, "ECzasTreningu=30")) << props;
  EXPECT_NE(run.err.find("wiersz 2: plik urywa się w tym wierszu"), std::string::npos) << run.err;
  EXPECT_EQ(test_support::ReadWholeFile(path + ".bak"), text);
  EXPECT_NE(test_support::ReadWholeFile(path).find("\nZirwantelosECzasTreningu=30\n"), std::string::npos);
}

// A full disk while a file with a bad line is dealt with: when the copy cannot be made, the file
// stays exactly as it was; when the copy is made but the rewrite fails, the old file stays too.
TEST_F(RememberedTest, FullDiskNeverCostsTheFile) {
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  // Names of a newer trv-host, kept in the rewrite, make the file larger than a results record and
  // the rewrite larger than the file.
  std::string text = "CBSzybkosc=wolne\nELiczbaPoprawek=0\nECzasTreningu=45\n";
  for (int i = 0; i < 40; ++i)
    text += "ZirwantelosNowe" + std::to_string(i) + "=" + std::string(150, 'x') + "\n";
  test_support::WriteFile(path, text);
  HostRun run = Start("--no-settings --fast --quiet --robot e --remembered --no-history", text.size() - 1);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("nie można zrobić kopii " + path + ".bak"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Kopii pliku nie udało się zrobić, więc plik zostaje bez zmian."), std::string::npos)
      << run.err;
  EXPECT_EQ(test_support::ReadWholeFile(path), text);
  EXPECT_FALSE(fs::exists(path + ".bak"));

  run = Start("--no-settings --fast --quiet --robot e --remembered --no-history", text.size() + 10);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("nie można zapamiętać ustawień tej sesji"), std::string::npos) << run.err;
  EXPECT_EQ(test_support::ReadWholeFile(path), text);
  EXPECT_EQ(test_support::ReadWholeFile(path + ".bak"), text);
  const auto records = Records(run);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(Holds(records[0].values.at("Props"), "ECzasTreningu=45"));
}

// Two listed words of the same length among the tiles: the robot tells them by the picture.
TEST(HostRobot, TellsTwoListedWordsApartByThePicture) {
  HostFolder folder;
  folder.WriteArchive({
      {"trv_ZirwantelosPoziomy.txt", "POZIOM 1\n1 # kot koń mysz pies\n2 # koń kot pies mysz\n"_cp, 1},
      {"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # mama tata brat siostra\n"_cp, 1},
      {"fot\\kot.jpg", test_support::SolidJpeg(64, 64, QColor(220, 30, 30)), 2},
      {"fot\\koń.jpg"_cp, test_support::SolidJpeg(64, 64, QColor(30, 30, 220)), 2},
  });
  folder.WriteAnswers("kot\nkoń\n");
  const HostRun run = folder.Start("--no-settings --fast --robot r --answers answers.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  JsonObject r;
  ASSERT_TRUE(ParseJsonObject(Lines(run.out).at(0), r)) << run.out;
  EXPECT_EQ(r.Int("Total"), 2);
  EXPECT_EQ(r.Int("Correct"), 2) << run.err;
}

// The README's robot line, on the sample archive beside the built trv-host.
TEST(HostSample, ReadmeRobotLineAnswersEveryTaskRight) {
  const std::string build = std::getenv("TRV_BUILD_DIR");
  if (!fs::exists(build + "/trv_Zirwantelos.dat")) GTEST_SKIP() << "no sample archive in this build";
  const test_support::TempDir appdata("trv-host-sample");  // the module's log goes there
  fs::create_directories(appdata.path() + "/Kestu/Teloruvan");
  const std::string command =
      "cd '" + build + "' && APPDATA='" + appdata.path() +
      "' ./trv-host --no-settings --robot r --answers sample-answers.txt --fast --quiet 2> /dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  JsonObject r;
  ASSERT_TRUE(ParseJsonObject(Lines(out).at(0), r)) << out;
  EXPECT_GT(r.Int("Total"), 12 * 4);
  EXPECT_EQ(r.Int("Correct"), r.Int("Total"));
  EXPECT_EQ(r.Int("Incorrect"), 0);
  EXPECT_EQ(r.Int("LevelStart"), 1);
  EXPECT_EQ(r.Int("LevelStop"), 12);
  EXPECT_EQ(r.Number("Score"), 100);
  EXPECT_EQ(r.Number("MinReaction"), 2);
  EXPECT_EQ(r.Number("MaxReaction"), 2);
  EXPECT_EQ(r.Number("MeanReaction"), 2);
}

TEST(HostModule, MissingModuleExitsWithOne) {
  HostFolder folder(false);
  folder.WriteArchive(FixtureMaterial());
  const HostRun run = folder.Start("--no-settings --fast --robot e");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nie można wczytać modułu"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("trv_Zirwantelos.so"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  // The box a person started from a desktop reads (here answered by the robot mode).
  EXPECT_NE(
      run.err.find("okno komunikatu \"Błąd\": Nie można rozpocząć ćwiczenia. |  | Nie znaleziono modułu "
                   "ćwiczenia: | " +
                   folder.Path("trv_Zirwantelos.so") + " |  | "),
      std::string::npos)
      << run.err;
}

// A shared library this test program has loaded, by its path.
std::string LoadedLibrary(const std::string& name) {
  for (const std::string& line : Lines(test_support::ReadWholeFile("/proc/self/maps"))) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(name, slash) != std::string::npos) return line.substr(slash);
  }
  return "";
}

TEST(HostModule, LibraryWithoutTheEntryPointsExitsWithOne) {
  const std::string library = LoadedLibrary("libturbojpeg.so");
  ASSERT_FALSE(library.empty());
  HostFolder folder(false);
  const HostRun run = folder.Start("--no-settings --fast --robot e --module '" + library + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(library + " nie jest modułem ćwiczenia"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\"Błąd\": Nie można rozpocząć ćwiczenia. |  | Plik nie jest modułem ćwiczenia: | " +
                         library + " |  | "),
            std::string::npos)
      << run.err;
}

TEST(HostModule, ModuleNamedWithoutAFolderIsAFileInTheCurrentOne) {
  HostFolder folder(false);
  folder.WriteArchive(FixtureMaterial());
  fs::copy_file(std::string(std::getenv("TRV_BUILD_DIR")) + "/trv_Zirwantelos.so", folder.Path("module.so"));
  EXPECT_EQ(folder.Start("--no-settings --fast --robot e --module module.so").status, 0);
  // The loader's search path is not asked.
  const HostRun run = folder.Start("--no-settings --fast --robot e --module libturbojpeg.so.0");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nie można wczytać modułu ./libturbojpeg.so.0"), std::string::npos) << run.err;
}

TEST(HostModule, MissingOrBrokenArchiveExitsWithOneAndSaysWhyInPolish) {
  HostFolder folder;
  const std::string archive = folder.Path("trv_Zirwantelos.dat");
  for (const char* box :
       {"Nie znaleziono archiwum ćwiczenia: | ", "Archiwum ćwiczenia jest uszkodzone albo niepełne: | "}) {
    const HostRun run = folder.Start("--no-settings --fast --robot e");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nie można zainicjować modułu"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Błąd\": Nie można rozpocząć ćwiczenia. |  | " + std::string(box) + archive +
                           " |  | "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    test_support::WriteFile(archive, "not an archive");
  }
}

// Two sessions that start in the same millisecond (two runs from one virtual start) are two: each
// record's SessionId names its own lines in the module's task file, which say how each ended.
TEST(HostSessionIds, TwoSessionsStartedInTheSameMillisecondStayApart) {
  HostFolder folder;
  folder.WriteArchive(FixtureMaterial());
  folder.WriteAnswers("kot\ndom\nryba\nsowa\n");
  const struct {
    const char* robot;
    const char* end;
  } runs[] = {{"r", "ukończony ostatni poziom (2)"}, {"w", "nie ma niższego poziomu niż 1"}};
  std::vector<std::string> ids;
  for (const auto& r : runs) {
    const HostRun run =
        folder.Start(std::string("--no-settings --fast --start 2026-03-02T09:00:00 --robot ") + r.robot +
                     " --answers answers.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    JsonObject record;
    ASSERT_TRUE(ParseJsonObject(Lines(run.out).at(0), record)) << run.out;
    const std::string id = record.values.at("SessionId");
    ids.push_back(id);
    trv::report::Session tasks;
    ASSERT_TRUE(trv::report::ReadSessionTasks(test_support::PatientLog(folder.Path("appdata")), id,
                                              record.Number("DateTime"), tasks))
        << id;
    EXPECT_EQ(tasks.tasksRecorded, record.Int("Total"));
    EXPECT_EQ(tasks.firstTryRight, record.Int("Correct")) << "the robot answers right at once or never";
    EXPECT_EQ(tasks.end, trv::SessionEnd::kNoMaterial);
    EXPECT_EQ(tasks.endDetail, r.end);
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(ids[0].substr(0, ids[0].find('/')), ids[1].substr(0, ids[1].find('/'))) << "one start";
  // The history marks them as the robot's.
  const std::vector<std::string> history = Lines(test_support::ReadWholeFile(
      test_support::PatientFolder(folder.Path("appdata")) + "/trv-host-history.jsonl"));
  ASSERT_EQ(history.size(), 2u);
  for (const std::string& line : history)
    EXPECT_EQ(line.substr(line.size() - 14), ",\"Robot\":true}") << line;
}

}  // namespace
