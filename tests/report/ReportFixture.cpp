/*
 * Builds a fixed list of practice sessions and writes it out as day logs, task files and a results
 * history. Sessions come from arithmetic on their index, so each run gives the same data; three of
 * them are then overwritten by hand, and the scores are computed last from the finished tasks. The
 * writer walks each session once, moving a clock from task to task, and the session's flags decide
 * which files it reaches. Files are opened for appending and are not cleared first, so the target
 * folder must start empty or entries double up.
 */
#include "ReportFixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Cp1250.h"

namespace report_test {

namespace {

using trv::AnswerWay;

// The order matters: the generator picks words by index and gives entries 10 and 11 rules of their
// own.
const char* const kWords[] = {"kot",  "pies",   "dom", "żółw",    "jabłko", "róża",
                              "łódź", "ślimak", "gęś", "krzesło", "źrebię", "ćma"};

trv::TDateTime Day(int offset) { return trv::EncodeDate(2026, 2, 2) + offset; }

// Binary mode keeps the CR LF and Windows-1250 bytes as given.
void Append(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << bytes;
}

// Seventeen significant digits bring a double back exactly, so the start keeps its milliseconds.
std::string Json(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

}  // namespace

namespace {

// Cuts the line before the tab that ends the last old column and puts back the line end lost with
// the rest. A line with fewer tabs comes back whole, its own line end included.
std::string FirstColumns(const std::string& line) {
  std::size_t at = 0;
  // The npos check must come before the next search: npos + 1 wraps to 0 and would start again at
  // the front of the line.
  for (std::size_t i = 0; i < trv::kFirstTaskColumnCount && at != std::string::npos; ++i)
    at = line.find('\t', at + 1);
  return at == std::string::npos ? line : line.substr(0, at) + "\n";
}

}  // namespace

std::string OldTaskHeader() { return FirstColumns(trv::TaskHeader()); }
std::string OldTaskLine(const trv::TaskEntry& e) { return FirstColumns(trv::TaskLine(e)); }

// The fraction is dropped, not rounded. Session 25: 7 + 32 s of reactions + 58 s excluded = 97.
int FixtureSession::WorkSeconds() const {
  double sum = 7;
  for (const FixtureTask& t : tasks) sum += t.reaction + t.excluded;
  return static_cast<int>(sum);
}

std::vector<FixtureSession> FixtureSessions() {
  const int offsets[30] = {0,  1,  2,  3,  4,  7,  8,  9,  11, 11, 14, 15, 16, 17, 18,
                           21, 22, 24, 25, 26, 28, 29, 30, 31, 32, 35, 36, 37, 38, 39};
  std::vector<FixtureSession> out;
  for (int i = 0; i < 30; ++i) {
    FixtureSession s;
    // The hour cycles through 9, 11, 13 and 15 and the minute is the index, so the two sessions on
    // offset 11 start apart, at 9:08 and 11:09.
    s.start = Day(offsets[i]) + trv::EncodeTime(9 + (i % 4) * 2, i, 0, 0);
    const int wrongShare = 45 - i;  // percent, less from session to session
    const int n = 30 + (i * 7) % 20;
    const int level = 1 + i / 5;
    for (int k = 0; k < n; ++k) {
      const int w = (i * 5 + k) % 12;
      bool correct = (i * 13 + k * 7) % 100 >= wrongShare;
      if (w == 11) correct = true;                   // "ćma": right every time
      // k / 12 counts the rounds through the word list, so the word is right in one round of
      // three. For i = 1 it comes at k = 5, 17 and 29 and is right at 29 alone.
      if (w == 10) correct = (i + k / 12) % 3 == 0;  // "źrebię": missed most often
      const bool timedOut = !correct && (i + k) % 5 == 0;
      // A wrong answer given in time carries one correction, a timeout none, and some right
      // answers one as well.
      const int corrections = (!correct && !timedOut) || (correct && k % 7 == 3) ? 1 : 0;
      const double reaction = timedOut ? 61 : 1.5 + ((i * 3 + k * 5) % 10) * 0.4 - i * 0.02;
      const double excluded = 5 + 4 * corrections + (timedOut ? 2 : 0);
      // From session 17 on (i = 16, share 29) the second half of the tasks is one level higher.
      const int taskLevel = level + (k >= n / 2 && wrongShare < 30 ? 1 : 0);
      s.tasks.push_back({kWords[w], correct, timedOut, corrections, reaction, excluded, taskLevel,
                         k % 9 == 4 ? AnswerWay::kMouse : AnswerWay::kKeyboard});
    }
    // The history holds the start to the millisecond; the task lines and the log, to the second.
    s.start += (i % 3) * 300 * trv::kOneMillisecond;
    s.userBreak = i % 4 == 0;
    s.taskLines = i != 5;
    s.history = i >= 20;
    s.twins = i % 2 == 0;
    out.push_back(s);
  }

  // Session 1: a short first session, ended with Esc.
  out[0].start = Day(0) + trv::EncodeTime(10, 0, 0, 0);
  out[0].tasks = {
      {"kot", true, false, 0, 2.0, 5, 1},
      {"pies", true, false, 0, 3.0, 5, 1},
      {"dom", false, false, 1, 4.0, 9, 1},
      {"żółw", true, false, 0, 2.5, 5, 1},
      {"jabłko", false, true, 0, 61.0, 7, 1, AnswerWay::kNone},
      {"róża", true, false, 1, 5.0, 9, 2},
      {"łódź", true, false, 0, 2.0, 5, 2, AnswerWay::kMouse},
      {"ślimak", false, false, 0, 3.5, 5, 2},
  };
  out[0].userBreak = true;
  // Session 14: starts two minutes before midnight and ends on the next day.
  out[13].start = Day(17) + trv::EncodeTime(23, 58, 30, 0);
  // The tasks end at 23:58:42, 23:58:53, 23:59:14, 23:59:22, 0:00:30 and 0:00:37, so the last two
  // belong to the next day's files, as does the closing at 0:00:41.
  out[13].tasks = {
      {"gęś", true, false, 0, 4.0, 5, 3},
      {"krzesło", true, false, 0, 6.0, 5, 3},
      {"źrebię", false, false, 1, 8.0, 13, 3},
      {"ćma", true, false, 0, 3.0, 5, 3, AnswerWay::kDemonstration},
      {"kot", false, true, 0, 61.0, 7, 4, AnswerWay::kNone},
      {"pies", true, false, 0, 2.0, 5, 4},
  };
  out[13].userBreak = false;
  // Session 25: in the results history too, whose index (the mean of its two levels' indexes,
  // 64.516 and 47.619) and working time (97.25 s) the report takes from there.
  out[24].start = Day(32) + trv::EncodeTime(17, 5, 0, 600);
  out[24].tasks = {
      {"kot", true, false, 0, 2.0, 5, 5},    {"pies", true, false, 0, 2.0, 5, 5},
      {"dom", true, false, 0, 3.0, 5, 5},    {"żółw", false, false, 1, 5.0, 9, 5},
      {"jabłko", true, false, 0, 4.0, 5, 5}, {"róża", true, false, 0, 3.0, 5, 5},
      {"łódź", true, false, 0, 2.0, 5, 6},   {"ślimak", false, false, 1, 7.0, 9, 6},
      {"gęś", true, false, 0, 3.0, 5, 6},    {"krzesło", true, false, 0, 1.0, 5, 6},
  };
  out[24].userBreak = false;
  // Level 5 has 5 of 6 right with one correction: (5/6 - 0.5) / (1 + 0.2/6) * 200 = 64.516. Level
  // 6 has 3 of 4 right with one: 0.25 / 1.05 * 200 = 47.619.
  out[24].score = 56.07;
  out[24].extraWork = 0.25;
  for (FixtureSession& s : out) {
    // Session 25 keeps its per-level mean; the formula below, taken over the whole session, would
    // give 57.69 instead.
    if (!s.history || &s == &out[24]) continue;
    int correct = 0, timeExp = 0, corrections = 0;
    for (const FixtureTask& t : s.tasks) {
      correct += t.correct;
      timeExp += t.timedOut;
      corrections += t.corrections;
    }
    const double total = static_cast<double>(s.tasks.size());
    // Half right gives 0, fewer a negative score, and all right without corrections or timeouts
    // 100. The generated sessions have at least 30 tasks, so total is not zero here.
    s.score = (correct / total - 0.5) / (1 + corrections / total * 0.2 + timeExp / total * 0.8) * 200;
  }
  return out;
}

std::string WriteFixture(const std::string& dataFolder, const std::vector<FixtureSession>& sessions) {
  const std::string folder = dataFolder + "/Log/trv_Zirwantelos";
  std::filesystem::create_directories(folder);
  // The entry's own time names the file, so a session that crosses midnight opens in one day file
  // and closes in the next.
  auto logLine = [&](trv::TDateTime at, const std::string& text) {
    Append(folder + "/" + trv::FormatShortDate(at) + ".log", trv::FormatLongTime(at) + " > " + text + "\r\n");
  };
  for (const FixtureSession& s : sessions) {
    logLine(s.start, "Właściwości: Poziom=1;CzasTreningu=30;"_cp);
    // levelStart begins above every level used so that the first task replaces it; it ends as the
    // lowest level, while levelStop is that of the last task.
    int correct = 0, timeExp = 0, corrections = 0, levelStart = 100, levelStop = 0;
    double min = 60, max = 0, rightInTime = 0;
    trv::TDateTime at = s.start + 3 * trv::kOneSecond;
    for (const FixtureTask& t : s.tasks) {
      // The clock moves before the line is written, so a task's time is its end.
      at += (t.reaction + t.excluded) * trv::kOneSecond;
      correct += t.correct;
      timeExp += t.timedOut;
      corrections += t.corrections;
      levelStart = std::min(levelStart, t.level);
      levelStop = t.level;
      if (!t.timedOut) {
        min = std::min(min, std::floor(t.reaction));
        max = std::max(max, std::floor(t.reaction));
        // Wrong answers add nothing here, yet the mean written below divides by all tasks answered
        // in time: session 25 gives 20 / 10 = 2.
        if (t.correct) rightInTime += std::floor(t.reaction);
      }
      // Comes after the counting, so that session 6 still closes with full totals.
      if (!s.taskLines) continue;
      trv::TaskEntry e;
      e.sessionStart = s.start;
      e.time = at;
      e.level = t.level;
      e.rightWord = trv::Utf8ToCp1250(t.word);
      e.givenWord = t.correct ? e.rightWord : (t.timedOut ? "" : "xinne");
      e.correct = t.correct;
      e.timedOut = t.timedOut;
      e.corrections = t.corrections;
      e.reactionTime = t.reaction * trv::kOneSecond;
      e.excludedTime = t.excluded * trv::kOneSecond;
      e.tempo = 2;
      e.way = t.way;
      const std::string path = folder + "/" + trv::FormatShortDate(at) + ".tasks.tsv";
      // The argument is built before the file is opened, so the header goes in just once, with the
      // day's first task.
      Append(path, (std::filesystem::exists(path) ? "" : OldTaskHeader()) + OldTaskLine(e));
    }
    const int total = static_cast<int>(s.tasks.size());
    const int work = s.WorkSeconds();
    // The sum is in seconds, and kOneSecond turns it into the day fractions a TDateTime counts in.
    const trv::TDateTime closed = s.start + (work + s.extraWork) * trv::kOneSecond;
    logLine(closed, "Zamknięcie: "_cp + "Ekranow=" + std::to_string(total) +
                        ";CzasPracy=" + trv::FormatLongTime(work * trv::kOneSecond) +
                        ";Percent=" + (total >= 3 ? "99" : "0") + ";UsrBreak=" + (s.userBreak ? "1" : "0") +
                        ";Props=CBInfoPanel=poziom;CBKategoria=Ludzie;" + "Script=;");
    logLine(closed, "Ustawienia: LevelStart=" + std::to_string(levelStart) +
                        ";LevelStop=" + std::to_string(levelStop) + ";Correct=" + std::to_string(correct) +
                        ";Incorrect=" + std::to_string(total - correct) + ";Total=" + std::to_string(total) +
                        ";TimeExp=" + std::to_string(timeExp) + ";");
    if (!s.history) continue;
    const double workDays = (work + s.extraWork) * trv::kOneSecond;
    std::string line =
        "{\"DateTime\":" + Json(s.start) + ",\"WorkTime\":" + Json(workDays) +
        ",\"PauseTime\":0,\"HostArg1\":0,\"HostArg2\":0,\"LevelStart\":" + std::to_string(levelStart) +
        ",\"LevelStop\":" + std::to_string(levelStop) + ",\"Correct\":" + std::to_string(correct) +
        ",\"Incorrect\":" + std::to_string(total - correct) + ",\"Total\":" + std::to_string(total) +
        ",\"TimeExp\":" + std::to_string(timeExp) +
        ",\"Pauses\":0,\"Presentations\":0,\"Corrections\":" + std::to_string(corrections) +
        ",\"Score\":" + Json(s.score) + ",\"MinReaction\":" + Json(min) + ",\"MaxReaction\":" + Json(max) +
        ",\"MeanReaction\":" + Json(total - timeExp > 0 ? rightInTime / (total - timeExp) : 0) +
        ",\"Script\":\"\",\"Props\":\"ZirwantelosCBInfoPanel=poziom; \",\"Percent\":99,\"UsrBreak\":" +
        (s.userBreak ? "true" : "false");
    if (s.twins) {
      int y, mo, d, h, mi, se, ms;
      trv::DecodeDate(s.start, y, mo, d);
      trv::DecodeTime(s.start, h, mi, se, ms);
      char iso[32];
      std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, se);
      // The twins repeat the values in readable units: the start cut to whole seconds, and the
      // working time in seconds (97.25 for session 25) where WorkTime holds days.
      line += ",\"DateTimeIso\":\"" + std::string(iso) +
              "\",\"WorkTimeSeconds\":" + Json(work + s.extraWork) + ",\"PauseTimeSeconds\":0";
    }
    Append(dataFolder + "/trv-host-history.jsonl", line + "}\n");
  }
  return folder;
}

}  // namespace report_test
