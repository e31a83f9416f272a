// trv-host when the world around it fails: a full disk under the results file (a file-size
// limit in the child, which needs no privilege), a stop signal in the middle of a session, FIFOs
// and devices where files are expected, and answers files that are too big or not text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "PatientFolder.h"
#include "archive/ArchiveWriter.h"
#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"
#include "host/RecordFile.h"
#include "host/StopSignals.h"
#include "platform/Cp1250.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A whole record line: one JSON object with the last of its fields.
bool WholeRecord(const std::string& line) {
  return line.rfind("{\"DateTime\":", 0) == 0 && line.back() == '}' &&
         line.find("\"UsrBreak\":") != std::string::npos;
}

// Far more than any run here takes (the longest, on the real clock, about 12 s).
constexpr unsigned kWatchdogSeconds = 60;

std::string WholeLog(const std::string& appData) {
  std::string log;
  for (const auto& entry : fs::directory_iterator(test_support::PatientLog(appData)))
    if (entry.path().extension() == ".log") log += test_support::ReadWholeFile(entry.path());
  return log;
}

struct HostRun {
  int status = -1;  // the exit status, or 128 + the signal that ended trv-host
  bool signalled = false;
  std::string out, err;
};

// trv-host and the module beside a two-level archive, with APPDATA inside the folder.
class HostFaults : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempDir("trv-host-faults");
    const std::string build = std::getenv("TRV_BUILD_DIR");
    fs::copy_file(build + "/trv-host", *dir_ / "trv-host");
    fs::copy_file(build + "/trv_Zirwantelos.so", *dir_ / "trv_Zirwantelos.so");
    fs::create_directories(*dir_ / "appdata/Kestu/Teloruvan");
    const std::vector<trv::ArchiveItem> items = {
        {"trv_ZirwantelosPoziomy.txt",
         "POZIOM 1\n1 # kot pies koń mysz\n2 # dom las rzeka góra\n"
         "POZIOM 2\n1 # ryba rak żaba ryż\n2 # sowa osa sroka sofa\n"_cp,
         1},
        {"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # mama tata brat siostra\n"_cp, 1},
    };
    std::string error;
    ASSERT_TRUE(trv::WriteArchiveFile(*dir_ / "trv_Zirwantelos.dat", items, &error)) << error;
    test_support::WriteFile(*dir_ / "answers.txt", "kot\ndom\nryba\nsowa\nmama\n");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Path(const std::string& name) { return *dir_ / name; }

  static std::string Command(const std::string& args, const std::string& tz = "") {
    return "cd '" + dir_->path() + "' && APPDATA='" + (*dir_ / "appdata") + "'" +
           (tz.empty() ? "" : " TZ='" + tz + "'") + " exec ./trv-host " + args;
  }
  static HostRun Finish(int status) {
    HostRun run;
    run.signalled = WIFSIGNALED(status);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = test_support::ReadWholeFile(*dir_ / "out.txt");
    run.err = test_support::ReadWholeFile(*dir_ / "err.txt");
    return run;
  }
  // Runs trv-host to its end, its files limited to limit bytes when limit is given (SIGXFSZ
  // left at its default action, as a shell leaves it).
  static HostRun Start(const std::string& args, rlim_t limit = RLIM_INFINITY, const std::string& tz = "") {
    const std::string command = Command(args, tz) + " > out.txt 2> err.txt";
    const int status = test_support::WithFileSizeLimit(
        limit,
        [&] {
          ::alarm(kWatchdogSeconds);  // a trv-host that hangs ends by SIGALRM, and the test fails
          return ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        },
        true);
    // WithFileSizeLimit gives 128 + signal for a child that a signal ended.
    HostRun run = Finish(0);
    run.status = status;
    return run;
  }

  static test_support::TempDir* dir_;
};

test_support::TempDir* HostFaults::dir_ = nullptr;

// A disk that fills after the first record: the next two are refused whole, said to be lost and
// printed on standard output; the file keeps only whole lines, and the run ends with status 1
// (not killed by SIGXFSZ, not 0).
TEST_F(HostFaults, FullDiskKeepsEveryRecordWholeAndSaysSo) {
  const std::string file = Path("results.jsonl");
  fs::remove(file);
  fs::remove_all(test_support::PatientFolder(Path("appdata")) + "/Kestu/Teloruvan/Log");
  ASSERT_EQ(Start("--no-settings --fast --robot e --quiet --results results.jsonl").status, 0);
  const std::size_t one = fs::file_size(file);
  const HostRun run =
      Start("--no-settings --fast --robot e --quiet --sessions 3 --results results.jsonl", one * 2 + one / 2);
  EXPECT_EQ(run.status, 1) << run.err;
  const std::vector<std::string> kept = Lines(test_support::ReadWholeFile(file));
  ASSERT_EQ(kept.size(), 2u);
  for (const std::string& line : kept) EXPECT_TRUE(WholeRecord(line)) << line;
  EXPECT_EQ(test_support::ReadWholeFile(file).back(), '\n');
  const std::vector<std::string> printed = Lines(run.out);
  ASSERT_EQ(printed.size(), 2u) << run.out;
  for (const std::string& line : printed) EXPECT_TRUE(WholeRecord(line)) << line;
  EXPECT_NE(run.err.find("nie można zapisać pliku wyników results.jsonl: plik jest za duży; rekord trafia na "
                         "standardowe wyjście"),
            std::string::npos)
      << run.err;
  // The module's log met the same limit: it dropped entries whole, so it ends with a whole line.
  const std::string log = WholeLog(Path("appdata"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  // The long closing entries (with the settings) are the first to find no room.
  std::size_t closings = 0;
  for (std::size_t at = log.find(" > Zamkni"); at != std::string::npos; at = log.find(" > Zamkni", at + 1))
    ++closings;
  EXPECT_LT(closings, 4u) << "the limit was never met";
}

TEST_F(HostFaults, StandardOutputThatCannotBeWrittenEndsWithOne) {
  const std::string command = Command("--no-settings --fast --robot e --quiet") + " > /dev/full 2> err.txt";
  const int status = std::system(command.c_str());
  const HostRun run = Finish(status);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("nie można zapisać rekordu wyników na standardowe wyjście: brak miejsca na dysku"),
            std::string::npos)
      << run.err;
}

// A FIFO or a device where a file is expected is refused at once (a FIFO without a reader
// used to block for ever), and so is an answers file past its limits.
struct RefusalCase {
  const char* args;
  int status;
  const char* why;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.args; }

class HostRefuses : public HostFaults, public testing::WithParamInterface<RefusalCase> {
 protected:
  static void SetUpTestSuite() {
    HostFaults::SetUpTestSuite();
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    test_support::WriteFile(Path("nul.txt"), std::string(kBig, '\0'));
    test_support::WriteFile(Path("long.txt"), "kot\n" + std::string(300, 'a') + "\n");
    test_support::WriteFile(Path("binary.txt"), "kot\n\x1b[2J\x01\xff\n");
  }
  static constexpr std::size_t kBig = 5 * 1024 * 1024;
};

TEST_P(HostRefuses, AtOnceWithAClearMessage) {
  const HostRun run = Start(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_NE(run.err.find(GetParam().why), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "raw bytes reach the terminal";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostRefuses,
    testing::Values(
        RefusalCase{
            "--no-settings --fast --robot e --results fifo", 2,
            "nie można otworzyć pliku wyników fifo do dopisywania: to potok, z którego nikt nie czyta"},
        RefusalCase{"--no-settings --fast --robot e --results .", 2,
                    "nie można otworzyć pliku wyników . do dopisywania: to jest folder"},
        RefusalCase{"--no-settings --fast --robot e --module fifo", 1,
                    "nie można wczytać modułu ./fifo: to nie jest zwykły plik"},
        RefusalCase{"--no-settings --fast --robot r --answers fifo", 2,
                    "nie można odczytać pliku odpowiedzi fifo: to nie jest zwykły plik"},
        RefusalCase{"--no-settings --fast --robot r --answers /dev/zero", 2,
                    "nie można odczytać pliku odpowiedzi /dev/zero: to nie jest zwykły plik"},
        RefusalCase{"--no-settings --fast --robot r --answers nul.txt", 2,
                    "plik odpowiedzi nul.txt ma więcej niż 4194304 bajtów"},
        RefusalCase{"--no-settings --fast --robot r --answers long.txt", 2,
                    "long.txt:2: wiersz dłuższy niż 256 bajtów ('aaaa"},
        RefusalCase{"--no-settings --fast --robot r --answers binary.txt", 2,
                    "binary.txt:2: '\\x1B[2J\\x01\\xFF' nie jest tekstem UTF-8"}));

// The results go where a Unix program's output may go: a device that never blocks, or a pipe to
// another program that reads them.
TEST_F(HostFaults, ResultsGoToADeviceOrToAPipeThatIsRead) {
  HostRun run = Start("--no-settings --fast --robot e --no-history --results /dev/null");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");

  const std::string fifo = Path("read-fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  run = Start("--no-settings --fast --robot e --no-history --results read-fifo");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string got(1 << 16, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ASSERT_GT(n, 0);
  got.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(got.find("{\"DateTime\":"), 0u) << got;
  EXPECT_EQ(got.find('\n'), got.size() - 1) << "one whole line";
  EXPECT_NE(got.find("\"UsrBreak\":true"), std::string::npos) << got;

  ::close(reader);
  ::unlink(fifo.c_str());
}

// A pipe whose reader has gone: the record is said lost, and trv-host lives on to say it.
TEST_F(HostFaults, AResultsPipeWhoseReaderWentIsSaidNotFatal) {
  const std::string fifo = Path("gone-fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  trv::RecordFile file;
  std::string error;
  ASSERT_TRUE(file.Open(fifo, "pliku wyników", &error, trv::RecordFile::Kind::kStream)) << error;
  EXPECT_TRUE(file.Append("{}\n", &error)) << error;
  ::close(reader);
  EXPECT_FALSE(file.Append("{}\n", &error));
  EXPECT_EQ(error, "nie można zapisać pliku wyników " + fifo + ": odbiorca zamknął potok");
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the signal of the failed write is left behind";
  file.Close();
  // Without stream, a FIFO is no file to append to.
  EXPECT_FALSE(file.Open(fifo, "historii sesji", &error));
  ::unlink(fifo.c_str());
}

// A stop signal in the middle of a session on the real clock, once the first task is recorded
// (the robot's second task line): the session ends as by Esc, its record and its closing log
// entries are written, and trv-host ends by the same signal.
class HostStops : public HostFaults, public testing::WithParamInterface<int> {};

// Runs command (its standard error to a pipe), sends sig once the error output holds cue, and
// waits for the end; the raw wait status, with *err the error output. *sent tells whether the
// cue came.
int SignalOnCue(const std::string& command, const std::string& cue, int sig, std::string* err, bool* sent) {
  int errPipe[2];
  if (::pipe(errPipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::alarm(kWatchdogSeconds);
    ::dup2(errPipe[1], 2);
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(errPipe[1]);
  *sent = false;
  char buffer[4096];
  for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) continue;
    err->append(buffer, static_cast<std::size_t>(n));
    if (!*sent && err->find(cue) != std::string::npos) {
      ::kill(child, sig);
      *sent = true;
    }
  }
  ::close(errPipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return status;
}

TEST_P(HostStops, SessionEndsAsByEscAndItsRecordIsKept) {
  const int sig = GetParam();
  fs::remove_all(test_support::PatientFolder(Path("appdata")) + "/Kestu/Teloruvan/Log");
  std::string err;
  bool sent = false;
  const int status = SignalOnCue(
      Command("--no-settings --defaults --robot r --answers answers.txt --set CBSzybkosc=szybkie") +
          " > out.txt",
      "trv-host: zadanie 2,", sig, &err, &sent);
  ASSERT_TRUE(sent) << err;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status << "\n" << err;
  const std::vector<std::string> records = Lines(test_support::ReadWholeFile(Path("out.txt")));
  ASSERT_EQ(records.size(), 1u) << err;
  EXPECT_TRUE(WholeRecord(records[0])) << records[0];
  EXPECT_NE(records[0].find("\"Correct\":1,"), std::string::npos) << records[0];
  EXPECT_NE(records[0].find("\"UsrBreak\":true"), std::string::npos) << records[0];
  const std::string log = WholeLog(Path("appdata"));
  EXPECT_NE(log.find("Zamknięcie: "_cp), std::string::npos) << log;
  EXPECT_NE(log.find("Ustawienia: LevelStart=1"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, HostStops, testing::Values(SIGTERM, SIGINT, SIGHUP));

// The same on the virtual clock (--fast), where the loop reads the flag whenever it is idle: a
// signal in the middle of a long run of sessions ends the one running, as Esc does, and no more
// begin; every record the run wrote is whole, and each has its closing log entries.
TEST_F(HostFaults, StopSignalOnTheFastHostEndsTheRunningSessionAndBeginsNoOther) {
  fs::remove_all(test_support::PatientFolder(Path("appdata")) + "/Kestu/Teloruvan/Log");
  std::string err;
  bool sent = false;
  const int status = SignalOnCue(
      Command("--no-settings --defaults --fast --robot r --answers answers.txt --sessions 100000") +
          " > out.txt",
      "trv-host: sesja 3\n", SIGTERM, &err, &sent);
  ASSERT_TRUE(sent) << err;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status << "\n" << err.substr(0, 2000);
  const std::vector<std::string> records = Lines(test_support::ReadWholeFile(Path("out.txt")));
  EXPECT_GE(records.size(), 2u);
  EXPECT_LT(records.size(), 100u) << "the sessions went on after the signal";
  for (const std::string& line : records) EXPECT_TRUE(WholeRecord(line)) << line;
  const std::string log = WholeLog(Path("appdata"));
  std::size_t closings = 0;
  for (std::size_t at = log.find("Ustawienia: "); at != std::string::npos;
       at = log.find("Ustawienia: ", at + 1))
    ++closings;
  EXPECT_EQ(closings, records.size());
}

}  // namespace

namespace {

// The handler's own rules, in a child process: the first stop signal is only noted, a second one
// of any of the three ends the process by its default action, and an ignored one stays ignored.
TEST(StopSignals, FirstIsNotedSecondEndsAtOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    trv::InstallStopSignals();
    ::raise(SIGHUP);
    if (trv::PendingStopSignal() != 0) ::_exit(1);
    ::raise(SIGTERM);
    if (trv::PendingStopSignal() != SIGTERM) ::_exit(2);
    ::raise(SIGINT);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

}  // namespace

namespace {

// The value of a field of a flat JSON record line, as written.
std::string Field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "?";
  const std::size_t from = at + key.size();
  return line.substr(from, line.find_first_of(",}", from) - from);
}

// The local clock jumps 15 s into a fast session (the virtual clock follows TZ's rules, as a
// machine's does): summer time begins or ends at 14:00 on 2026-03-16 (day J75). Every span of
// the record and of the closing log line is what it is without a jump: working and pause time,
// reaction times, no task timed out, no training ended early.
// Both sessions start from the module's defaults (--defaults): the level the first one reached
// is not taken up by the second.
struct JumpCase {
  const char* name;
  const char* tz;
  const char* hourAfter;  // the local hour that follows 13:59:59
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class HostClockJump : public HostFaults, public testing::WithParamInterface<JumpCase> {
 protected:
  static std::string Session(const char* tz, std::string* log) {
    fs::remove_all(test_support::PatientFolder(Path("appdata")) + "/Kestu/Teloruvan/Log");
    const HostRun run = Start(
        "--no-settings --defaults --fast --start 2026-03-16T13:59:45 --robot rrrr --answers answers.txt "
        "--set CkCzasReakcji=1 --quiet",
        RLIM_INFINITY, tz);
    EXPECT_EQ(run.status, 0) << run.err;
    *log = "";
    for (const auto& e : fs::directory_iterator(test_support::PatientLog(Path("appdata"))))
      *log += test_support::ReadWholeFile(e.path());
    const std::vector<std::string> lines = Lines(run.out);
    return lines.size() == 1 ? lines[0] : run.out;
  }
};

TEST_P(HostClockJump, SpansIgnoreTheJumpOfTheLocalClock) {
  std::string evenLog, jumpLog;
  const std::string even = Session("XST-1", &evenLog);
  const std::string jumped = Session(GetParam().tz, &jumpLog);
  ASSERT_TRUE(WholeRecord(even)) << even;
  ASSERT_TRUE(WholeRecord(jumped)) << jumped;
  for (const char* name : {"WorkTime", "PauseTime", "Total", "Correct", "TimeExp", "LevelStop", "MinReaction",
                           "MaxReaction", "MeanReaction", "Score"})
    EXPECT_EQ(Field(jumped, name), Field(even, name)) << name;
  EXPECT_EQ(Field(even, "Total"), "4");
  EXPECT_EQ(Field(even, "TimeExp"), "0");
  // The log's time stamps are local times, and those did jump.
  EXPECT_NE(evenLog.find("\n14:00:"), std::string::npos) << evenLog;
  EXPECT_NE(jumpLog.find(std::string("\n") + GetParam().hourAfter + ":00:"), std::string::npos) << jumpLog;
  const std::size_t at = evenLog.find("CzasPracy=");
  ASSERT_NE(at, std::string::npos) << evenLog;
  const std::string worked = evenLog.substr(at, evenLog.find(';', at) - at);
  EXPECT_EQ(worked, "CzasPracy=0:00:35");
  EXPECT_NE(jumpLog.find(worked + ";"), std::string::npos) << jumpLog;
  EXPECT_EQ(jumpLog.find("MINĄŁ"_cp), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Zones, HostClockJump,
                         testing::Values(JumpCase{"forward", "XST-1XDT,J75/14:00:00,J300/3", "15"},
                                         JumpCase{"back", "XST-1XDT,J1/0,J75/14:00:00", "13"}),
                         [](const testing::TestParamInfo<JumpCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
