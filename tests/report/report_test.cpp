// The report of the fixture's 30 sessions (ReportFixture.h): the figures of sessions 1, 14 and
// 25 worked out by hand from their tasks, the word tables, the minutes per day and per week, the
// period options, trv-report's command line, and what the page does with damaged and hostile
// input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "ReportFixture.h"
#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "report/DayLogReader.h"
#include "report/PatientZip.h"
#include "report/Progress.h"
#include "report/ReportRun.h"
#include "report/ResultsReader.h"
#include "report/TaskFileReader.h"

namespace report_test {
namespace {

namespace fs = std::filesystem;

trv::TDateTime Date(int y, int m, int d) { return trv::EncodeDate(y, m, d); }

std::string MakePage(const std::string& data, trv::report::Notes& notes, trv::TDateTime from = 0,
                     trv::TDateTime to = 0) {
  trv::report::ReportRequest r;
  r.logFolder = data;  // the data folder: the report finds Log/trv_Zirwantelos below it
  r.results = {data + "/trv-host-history.jsonl"};
  r.out = data + "/report.html";
  r.page.patient = "Jan K.";
  r.page.from = from;
  r.page.to = to;
  r.page.made = trv::EncodeDate(2026, 3, 14) + trv::EncodeTime(8, 30, 0, 0);
  std::string error;
  EXPECT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  return test_support::ReadWholeFile(r.out);
}

trv::report::ProgressFigures Figures(const std::string& data) {
  trv::report::Notes notes;
  trv::report::ProgressBuilder b(0, 0);
  const std::string folder = data + "/Log/trv_Zirwantelos";
  for (const auto& c : trv::report::ReadDayLogs(folder, notes)) b.AddClosing(c);
  std::vector<trv::report::ResultsLine> results;
  trv::report::ReadResultsFile(data + "/trv-host-history.jsonl", results, notes);
  for (const auto& r : results) b.AddResults(r);
  trv::report::ReadTaskFiles(
      folder, [&](const trv::report::TaskRow& row) { b.AddTask(row); }, notes);
  return b.Build();
}

// The row of session number n in the sessions table.
std::string SessionRow(const std::string& page, int n) {
  const std::size_t table = page.find("<th>Nr</th>");
  if (table == std::string::npos) return "";
  // A session of few tasks has its row faint.
  std::size_t at = std::string::npos;
  for (const char* open : {"<tr>", "<tr class=\"few\">"})
    at = std::min(at, page.find(open + std::string("<td class=\"n\">") + std::to_string(n) + "</td>", table));
  if (at == std::string::npos) return "";
  return page.substr(at, page.find("</tr>", at) + 5 - at);
}

std::string Row(const std::vector<std::string>& cells) {
  std::string out = "<tr>";
  for (const std::string& c : cells) out += c;
  return out + "</tr>";
}
std::string N(const std::string& text) { return "<td class=\"n\">" + text + "</td>"; }
std::string T(const std::string& text) { return "<td>" + text + "</td>"; }

class ReportOfTheFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempDir("trv-report");
    WriteFixture(dir_->path(), FixtureSessions());
    trv::report::Notes notes;
    page_ = new std::string(MakePage(dir_->path(), notes));
    if (const char* keep = std::getenv("TRV_KEEP_REPORT")) test_support::WriteFile(keep, *page_);
    EXPECT_TRUE(notes.Lines().empty()) << notes.Lines().front();
  }
  static void TearDownTestSuite() {
    delete page_;
    delete dir_;
  }
  static test_support::TempDir* dir_;
  static std::string* page_;
};
test_support::TempDir* ReportOfTheFixture::dir_ = nullptr;
std::string* ReportOfTheFixture::page_ = nullptr;

// Worked out by hand from the tasks written out in ReportFixture.cpp (task files of 13 columns:
// a task was right at the first answer when it was right without a correction):
//  Session 1: 8 tasks, right 1 2 4 6 7 (5), wrong 3 and 8, 5 timed out: 8 tasks (1 timed out),
//    62.5 % in the end; right at once 1 2 4 7 (6 needed a correction): 4 of 8, 50 %.
//    In time: 2 + 3 + 4 + 2.5 + 5 + 2 + 3.5 = 22 s over 7: 3.14 s, from 2 to 5 s; the first answers
//    known (tasks right at once): 2 + 3 + 2.5 + 2 = 9.5 s over 4: 2.4 s.
//    Index (no history): (0.625 - 0.5) / (1 + 2/8 * 0.2 + 1/8 * 0.8) * 200 = 0.125 / 1.15 * 200 = 21.74.
//    Working time 3 + (83 s of reactions + 50 s excluded) + 4 = 140 s = 2.33 min. Levels 1 to 2.
//    Ended with Esc (UsrBreak).
//  Session 14: 19.02. 23:58:30, 6 tasks (1 timed out), 4 right, all at once: 66.7 % and 66.7 %; in
//    time 4 + 6 + 8 + 3 + 2 = 23 s over 5: 4.6 s, 2 to 8 s; first answers 4 + 6 + 3 + 2 = 15 s over
//    4: 3.75 s; index 0.1667 / (1 + 1/6 * 0.2 + 1/6 * 0.8) * 200 = 28.57; 3 + 84 + 40 + 4 = 131 s =
//    2.18 min; closed at 0:00:41 in the next day's file, two tasks in the next task file. Its end
//    is not recorded (no closing task line, no UsrBreak).
//  Session 25: 10 tasks, 8 right, all at once: 80 % and 80 %; 32 s over 10: 3.2 s, 1 to 7 s; first
//    answers 20 s over 8: 2.5 s; the history's index 56.07 and working time 97.25 s = 1.62 min;
//    levels 5 to 6.
TEST_F(ReportOfTheFixture, TheSessionsWorkedOutByHand) {
  EXPECT_EQ(SessionRow(*page_, 1), Row({N("1"), T("02.02.2026, 10:00"), N("2,3"), T("1 → 2"), N("8 (1)"),
                                        N("50,0%"), N("62,5%"), N("3,1 (2,0–5,0)<br>1.: 2,4"), N("21,7*"),
                                        T("Zakończona klawiszem Esc (pacjent albo terapeuta).")}));
  EXPECT_EQ(SessionRow(*page_, 14),
            Row({N("14"), T("19.02.2026, 23:58"), N("2,2"), T("3 → 4"), N("6 (1)"), N("66,7%"), N("66,7%"),
                 N("4,6 (2,0–8,0)<br>1.: 3,8"), N("28,6*"), T("–")}));
  EXPECT_EQ(SessionRow(*page_, 25),
            Row({N("25"), T("06.03.2026, 17:05"), N("1,6"), T("5 → 6"), N("10 (0)"), N("80,0%"), N("80,0%"),
                 N("3,2 (1,0–7,0)<br>1.: 2,5"), N("56,1"), T("–")}));
  // Session 6 left no task lines and is not in the history: its counts come from the day file.
  const std::string six = SessionRow(*page_, 6);
  EXPECT_NE(six.find(N("45 (3)") + N("–") + N("68,9%") + N("–") + N("–") + T("–")), std::string::npos) << six;
  EXPECT_NE(SessionRow(*page_, 30), "");
  EXPECT_EQ(SessionRow(*page_, 31), "");
}

TEST_F(ReportOfTheFixture, TheHeadOfThePage) {
  EXPECT_NE(page_->find("<p><b>Pacjent:</b> Jan K.</p>"), std::string::npos);
  EXPECT_NE(page_->find("Okres: 02.02.2026 – 13.03.2026. Raport z dnia 14.03.2026, 8:30."),
            std::string::npos);
  EXPECT_NE(page_->find("<div>Sesje<b>30</b></div>"), std::string::npos);
  EXPECT_NE(page_->find("<div>Dni z ćwiczeniami<b>29</b></div>"), std::string::npos) << "13.02. had two";
  // One page, nothing fetched and nothing run.
  for (const char* never : {"<script", "src=", "href=", "url(", "http", "<link", "@import"})
    EXPECT_EQ(page_->find(never), std::string::npos) << never;
  for (const char* chart : {"Odsetek dobrych odpowiedzi", "Poziom na początku i na końcu", "Czas reakcji",
                            "Minuty ćwiczeń dziennie", "Minuty ćwiczeń tygodniowo"})
    EXPECT_NE(page_->find(std::string("<figcaption>") + chart), std::string::npos) << chart;
  EXPECT_NE(page_->find("size: A4 portrait"), std::string::npos);
}

TEST_F(ReportOfTheFixture, MinutesPerDayAndPerWeek) {
  const std::vector<FixtureSession> sessions = FixtureSessions();
  const trv::report::ProgressFigures f = Figures(dir_->path());
  ASSERT_EQ(f.days.size(), 40u) << "2 February to 13 March";
  ASSERT_EQ(f.weeks.size(), 6u);
  EXPECT_EQ(f.weeks[0].first, Date(2026, 2, 2));
  EXPECT_EQ(f.weeks[5].first, Date(2026, 3, 9));
  // Session 14 counts on the day it started; 13 February had sessions 9 and 10.
  EXPECT_NEAR(f.days[17].minutes, 131 / 60.0, 1e-9);
  EXPECT_EQ(f.days[18].sessions, 1);
  EXPECT_EQ(f.days[11].sessions, 2);
  EXPECT_NEAR(f.days[11].minutes, (sessions[8].WorkSeconds() + sessions[9].WorkSeconds()) / 60.0, 1e-9);
  EXPECT_EQ(f.days[10].sessions, 0);
  // The week of session 25 (2 to 8 March) holds sessions 21 to 25, of the history's working times.
  double week = 0;
  for (int i = 20; i < 25; ++i)
    week +=
        sessions[static_cast<std::size_t>(i)].WorkSeconds() + sessions[static_cast<std::size_t>(i)].extraWork;
  EXPECT_NEAR(f.weeks[4].minutes, week / 60.0, 1e-6);
  EXPECT_EQ(f.weeks[4].sessions, 5);
}

// A word is missed in a task whose first answer was not right (a correction that then found it
// counts as missed); a word is "always right" only when every first answer was.
TEST_F(ReportOfTheFixture, TheWordsMissedAndThoseRightEveryTime) {
  // Counted straight from the fixture's tasks, session 6 aside (it wrote no task lines).
  std::map<std::string, std::pair<int, int>> counts;  // word -> shown, missed
  for (const FixtureSession& s : FixtureSessions()) {
    if (!s.taskLines) continue;
    for (const FixtureTask& t : s.tasks) {
      ++counts[t.word].first;
      counts[t.word].second += t.correct && t.corrections == 0 ? 0 : 1;
    }
  }
  const trv::report::ProgressFigures f = Figures(dir_->path());
  ASSERT_FALSE(f.missed.empty());
  EXPECT_EQ(f.missed[0].word, "źrebię");
  for (const auto& w : f.missed) {
    EXPECT_EQ(w.shown, counts[w.word].first) << w.word;
    EXPECT_EQ(w.missed, counts[w.word].second) << w.word;
  }
  // "ćma" is right in the end every time, but needed a correction in some tasks.
  ASSERT_GT(counts["ćma"].second, 0);
  EXPECT_TRUE(f.alwaysRight.empty());
  // "ślimak" was missed in session 1 (by hand), "źrebię" in session 14; the fixture's wrong
  // picks are "xinne".
  auto missed = [&](const std::string& word) {
    for (const auto& w : f.missed)
      if (w.word == word) return w;
    return trv::report::WordFigures();
  };
  EXPECT_EQ(missed("ślimak").missedIn.front(), 1);
  const std::vector<int> zrebie = missed("źrebię").missedIn;
  EXPECT_NE(std::find(zrebie.begin(), zrebie.end(), 14), zrebie.end());
  EXPECT_EQ(missed("źrebię").chosen.front().first, "xinne");
  const std::string table = page_->substr(page_->find("Słowa najczęściej mylone"));
  EXPECT_EQ(
      table.find("<tr><td>źrebię</td><td class=\"n\">" + std::to_string(counts["źrebię"].second) + "</td>"),
      table.find("<tr><td>"));
  EXPECT_NE(page_->find("<h2>Słowa zawsze dobrze za pierwszym razem</h2>\n<p>Brak.</p>"), std::string::npos);
}

TEST(Report, FromAndToKeepTheSessionsThatStartedOnThoseDays) {
  test_support::TempDir dir("trv-report");
  WriteFixture(dir.path(), FixtureSessions());
  trv::report::Notes notes;
  // 16 to 19 February: sessions 11 to 14 (14 started on the 19th and ran into the 20th).
  const std::string page = MakePage(dir.path(), notes, Date(2026, 2, 16), Date(2026, 2, 19));
  EXPECT_NE(page.find("<div>Sesje<b>4</b></div>"), std::string::npos);
  EXPECT_NE(SessionRow(page, 1).find("16.02.2026, 13:10"), std::string::npos) << SessionRow(page, 1);
  EXPECT_NE(SessionRow(page, 4).find("19.02.2026, 23:58"), std::string::npos) << SessionRow(page, 4);
  EXPECT_EQ(SessionRow(page, 5), "");
  EXPECT_NE(page.find("(wybrano: od 16.02.2026 do 19.02.2026)"), std::string::npos);
  // The word counts keep to those sessions too.
  int shown = 0;
  const std::vector<FixtureSession> sessions = FixtureSessions();
  for (std::size_t i = 10; i < 14; ++i)
    for (const FixtureTask& t : sessions[i].tasks) shown += t.word == "ćma" ? 1 : 0;
  EXPECT_NE(page.find("ćma (" + std::to_string(shown) + "×)"), std::string::npos);
  // A Saturday: no session.
  const std::string none = MakePage(dir.path(), notes, Date(2026, 2, 7), Date(2026, 2, 7));
  EXPECT_NE(none.find("<div>Sesje<b>0</b></div>"), std::string::npos);
  EXPECT_NE(none.find("<p>Brak sesji w tym okresie.</p>"), std::string::npos);
  EXPECT_EQ(none.find("<svg"), std::string::npos);
}

// A history alone still reports its sessions (the day files of old sessions are deleted after
// 92 days); the same line named twice is one session; old task lines whose day file is gone are
// reported from their tasks; a session still running (task lines, no closing line or entry) is
// listed apart.
TEST(Report, SessionsKnownFromOneSourceOnly) {
  test_support::TempDir dir("trv-report");
  std::vector<FixtureSession> sessions = FixtureSessions();
  WriteFixture(dir.path(), sessions);
  const std::string folder = dir / "Log/trv_Zirwantelos";
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".log" && e.path().filename().string() < "2026-03-06") fs::remove(e.path());
  test_support::WriteFile(dir / "copy.jsonl", test_support::ReadWholeFile(dir / "trv-host-history.jsonl"));
  trv::TaskEntry e;
  e.sessionStart = trv::EncodeDate(2026, 3, 13) + trv::EncodeTime(18, 0, 0, 0);
  e.time = e.sessionStart + 10 * trv::kOneSecond;
  e.level = 7;
  e.rightWord = "kot";
  e.correct = true;
  e.reactionTime = 4 * trv::kOneSecond;
  e.sessionId = trv::SessionId(e.sessionStart, 77);
  // The file was begun under the older header: the writer puts the current one before its lines.
  std::string lines =
      test_support::ReadWholeFile(folder + "/2026-03-13.tasks.tsv") + trv::TaskHeader() + trv::TaskLine(e);
  e.time += 10 * trv::kOneSecond;
  e.correct = false;
  lines += trv::TaskLine(e);
  test_support::WriteFile(folder + "/2026-03-13.tasks.tsv", lines);

  trv::report::ReportRequest r;
  r.logFolder = folder;
  r.results = {dir / "trv-host-history.jsonl", dir / "copy.jsonl"};
  r.out = dir / "report.html";
  trv::report::Notes notes;
  std::string error;
  ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  const std::string page = test_support::ReadWholeFile(r.out);
  // The day files from 6 March on remain: sessions 25 to 30, in the history too; sessions 21 to 24
  // are left in the history (read twice) and their task lines. Sessions 1 to 20 are known from
  // their task lines alone, but for session 6, which wrote none and is gone.
  EXPECT_NE(page.find("<div>Sesje<b>29</b></div>"), std::string::npos) << "19 + 10; the running one apart";
  // From its tasks: the session's start to the last task's end, 3 + 133 s.
  EXPECT_NE(SessionRow(page, 1).find(T("02.02.2026, 10:00") + N("2,3") + T("1 → 2") + N("8 (1)")),
            std::string::npos)
      << SessionRow(page, 1);
  // The running one (task lines without their closing line, in no other record) is listed apart
  // and counts in no figure.
  EXPECT_EQ(SessionRow(page, 30), "");
  EXPECT_NE(page.find("<h3>Sesje niezamknięte</h3>"), std::string::npos);
  EXPECT_NE(page.find("<li>nr 30, 13.03.2026, 18:00 (zadania: 2)</li>"), std::string::npos);
}

// A session that drops from level 3 to 2 reports LevelStart 2 (the lowest level closed); its task
// lines show where it began.
TEST(Report, TheLevelsAtTheStartAndTheEndComeFromTheTaskLines) {
  test_support::TempDir dir("trv-report");
  const std::string folder = dir / "Log/trv_Zirwantelos";
  test_support::WriteFile(
      folder + "/2026-03-02.log",
      "9:01:00 > Zamknięcie: Ekranow=4;CzasPracy=0:01:00;Percent=99;UsrBreak=0;Props=Script=;\r\n"_cp +
          "9:01:00 > Ustawienia: LevelStart=2;LevelStop=2;Correct=1;Incorrect=3;Total=4;TimeExp=0;\r\n");
  std::string lines = trv::TaskHeader();
  for (const int level : {3, 3, 2, 2}) {
    trv::TaskEntry e;
    e.sessionStart = trv::EncodeDate(2026, 3, 2) + trv::EncodeTime(9, 0, 0, 0);
    e.time = e.sessionStart + 10 * trv::kOneSecond;
    e.level = level;
    e.rightWord = "kot";
    e.reactionTime = trv::kOneSecond;
    lines += trv::TaskLine(e);
  }
  test_support::WriteFile(folder + "/2026-03-02.tasks.tsv", lines);
  trv::report::Notes notes;
  trv::report::ReportRequest r;
  r.logFolder = folder;
  r.out = dir / "r.html";
  std::string error;
  ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  const std::string row = SessionRow(test_support::ReadWholeFile(r.out), 1);
  EXPECT_NE(row.find(T("3 → 2") + N("4 (0)")), std::string::npos) << row;
}

// A patient's first session, whose reactions all took 4 s, shows on the line charts: a point for
// its share, its level at the end and its mean reaction, and a range that is not a bare line.
TEST(Report, OneSessionShowsOnEveryLineChart) {
  test_support::TempDir dir("trv-report");
  const std::string folder = dir / "Log/trv_Zirwantelos";
  test_support::WriteFile(
      folder + "/2026-03-02.log",
      "9:01:00 > Zamknięcie: Ekranow=2;CzasPracy=0:01:00;Percent=0;UsrBreak=1;Props=Script=;\r\n"_cp +
          "9:01:00 > Ustawienia: LevelStart=1;LevelStop=1;Correct=2;Incorrect=0;Total=2;TimeExp=0;\r\n");
  std::string lines = trv::TaskHeader();
  for (int k = 1; k <= 2; ++k) {
    trv::TaskEntry e;
    e.sessionStart = trv::EncodeDate(2026, 3, 2) + trv::EncodeTime(9, 0, 0, 0);
    e.time = e.sessionStart + 10 * k * trv::kOneSecond;
    e.level = 1;
    e.rightWord = "kot";
    e.correct = true;
    e.reactionTime = 4 * trv::kOneSecond;
    lines += trv::TaskLine(e);
  }
  test_support::WriteFile(folder + "/2026-03-02.tasks.tsv", lines);
  trv::report::Notes notes;
  trv::report::ReportRequest r;
  r.logFolder = folder;
  r.out = dir / "r.html";
  std::string error;
  ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  const std::string page = test_support::ReadWholeFile(r.out);
  auto chart = [&page](const std::string& label) {
    const std::size_t at = page.find("aria-label=\"" + label + "\"");
    return at == std::string::npos ? std::string() : page.substr(at, page.find("</svg>", at) - at);
  };
  EXPECT_NE(chart("Odsetek dobrych odpowiedzi").find("<circle"), std::string::npos);
  EXPECT_NE(chart("Poziom na początku i na końcu").find("fill=\"#c0392b\""), std::string::npos);
  const std::string reaction = chart("Czas reakcji w sekundach");
  EXPECT_NE(reaction.find("<circle"), std::string::npos) << reaction;
  const std::size_t range = reaction.find("fill=\"#e0a040\"");
  ASSERT_NE(range, std::string::npos) << reaction;
  const std::size_t height = reaction.rfind("height=\"", range);
  ASSERT_NE(height, std::string::npos) << reaction;
  EXPECT_GE(std::stod(reaction.substr(height + 8)), 3.0) << reaction;
}

// Sessions on the sets carry the category's number in their level fields: the table names the
// category (from the day file's Props, the history's Props, or by number from the task lines) and
// the level chart leaves them out, so the levels session alone is on it, on its own scale.
TEST(Report, SetsSessionsNameTheirCategoryAndStayOffTheLevelChart) {
  test_support::TempDir dir("trv-report");
  const std::string folder = dir / "Log/trv_Zirwantelos";
  test_support::WriteFile(
      folder + "/2026-03-02.log",
      "9:01:00 > Zamknięcie: Ekranow=2;CzasPracy=0:01:00;Percent=0;UsrBreak=1;"
      "Props=CBKategoria=Transport;CkPoziom=1;CkZestawy=0;Script=;\r\n"_cp +
          "9:01:00 > Ustawienia: LevelStart=2;LevelStop=3;Correct=2;Incorrect=0;Total=2;TimeExp=0;\r\n" +
          "10:01:00 > Zamknięcie: Ekranow=2;CzasPracy=0:01:00;Percent=0;UsrBreak=1;"
          "Props=CBKategoria=Transport;CkPoziom=0;CkZestawy=1;Script=;\r\n"_cp +
          "10:01:00 > Ustawienia: LevelStart=8;LevelStop=8;Correct=2;Incorrect=0;Total=2;TimeExp=0;\r\n");
  const std::string history = dir / "history.jsonl";
  test_support::WriteFile(
      history,
      "{\"DateTimeIso\":\"2026-03-02T11:00:00\",\"WorkTimeSeconds\":60,\"LevelStart\":8,"
      "\"LevelStop\":9,\"Correct\":1,\"Incorrect\":0,\"Total\":1,\"TimeExp\":0,\"Score\":100,"
      "\"Props\":\"ZirwantelosCBKategoria=Owoce <i> warzywa; ZirwantelosCkZestawy=1; \"}\n");
  trv::TaskEntry e;
  e.sessionStart = trv::EncodeDate(2026, 3, 2) + trv::EncodeTime(12, 0, 0, 0);
  e.time = e.sessionStart + 10 * trv::kOneSecond;
  e.level = 1;
  e.category = 3;
  e.rightWord = "kot";
  e.correct = true;
  e.reactionTime = 4 * trv::kOneSecond;
  std::string lines = trv::TaskHeader() + trv::TaskLine(e);
  e.time += 10 * trv::kOneSecond;
  e.category = 4;
  lines += trv::TaskLine(e);
  e.end = trv::SessionEnd::kUser;  // its closing line: no other record knows it
  lines += trv::TaskLine(e);
  test_support::WriteFile(folder + "/2026-03-02.tasks.tsv", lines);
  trv::report::Notes notes;
  trv::report::ReportRequest r;
  r.logFolder = folder;
  r.results = {history};
  r.out = dir / "r.html";
  std::string error;
  ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  EXPECT_TRUE(notes.Lines().empty()) << notes.Lines().front();
  const std::string page = test_support::ReadWholeFile(r.out);
  EXPECT_NE(SessionRow(page, 1).find(T("2 → 3")), std::string::npos) << SessionRow(page, 1);
  EXPECT_NE(SessionRow(page, 2).find(T("kategoria: Transport")), std::string::npos) << SessionRow(page, 2);
  EXPECT_NE(SessionRow(page, 3).find(T("kategorie nr 8 → 9 (na końcu: Owoce &lt;i&gt; warzywa)")),
            std::string::npos)
      << SessionRow(page, 3);
  EXPECT_NE(SessionRow(page, 4).find(T("kategorie nr 3 → 4")), std::string::npos) << SessionRow(page, 4);
  const std::size_t at = page.find("aria-label=\"Poziom na początku i na końcu\"");
  ASSERT_NE(at, std::string::npos);
  const std::string chart = page.substr(at, page.find("</figure>", at) - at);
  std::size_t dots = 0;
  for (std::size_t k = chart.find("<circle"); k != std::string::npos; k = chart.find("<circle", k + 1))
    ++dots;
  EXPECT_EQ(dots, 1u) << chart;
  EXPECT_EQ(chart.find(">8<"), std::string::npos) << "a category's number on the level axis\n" << chart;
  EXPECT_NE(chart.find("Sesje na zestawach (kategoriach) nie mają poziomu"), std::string::npos) << chart;
}

TEST(Report, DamagedAndHostileInputIsNotedAndEscaped) {
  test_support::TempDir dir("trv-report");
  const std::string folder = dir / "Log/trv_Zirwantelos";
  fs::create_directories(folder);
  test_support::WriteFile(dir / "outside.log", "10:00:00 > Zamknięcie: Ekranow=5;CzasPracy=0:01:00;\r\n"_cp);
  test_support::WriteFile(
      folder + "/2026-03-02.log",
      "9:00:00 > Zamknięcie: Ekranow=x;CzasPracy=0:01:00;Props=a;Script=;\r\n"_cp +
          "9:05:00 > Zamknięcie: Ekranow=2;CzasPracy=0:05:00;Percent=0;UsrBreak=0;Props=<b>;Script=;\r\n"_cp +
          "9:05:00 > Ustawienia: LevelStart=1;LevelStop=1;Correct=1;Incorrect=1;Total=2;TimeExp=0;\r\n" +
          std::string(200000, 'z') + "\r\n");
  fs::create_symlink(dir / "outside.log", folder + "/2026-03-03.log");
  ASSERT_EQ(::mkfifo((folder + "/2026-03-04.tasks.tsv").c_str(), 0666), 0);  // never opened: no hang
  test_support::WriteFile(
      folder + "/2026-03-02.tasks.tsv",
      OldTaskHeader() +
          "2026-03-02 09:00:00\t2026-03-02 09:00:10\t1\t\t<script>alert(1)</script>\t\tźle\tnie\t0\t"
          "3,000\t5,000\t2\tklawiatura\n"
          "2026-03-02 09:00:00\t2026-03-02 09:00:20\t1\t\tkot\tkot\tdobrze\tnie\t0\t3,000\n"
          "2026-03-02 09:00:00\tjutro\t1\t\tkot\tkot\tdobrze\tnie\t0\t3,000\t5,000\t2\tmysz\n"
          "2026-03-02 09:00:00\t2026-03-02 09:00:30\t1\t\t\xff\xfe&\"'\tkot\tdobrze\tnie\t0\t"
          "3,000\t5,000\t2\tmysz\n");
  test_support::WriteFile(dir / "h.jsonl",
                          "nie json\n{\"DateTime\":{\"a\":1},\"Total\":1}\n{\"Total\":1}\n"
                          "{\"DateTime\":46083.5,\"Total\":1e400}\n{\"DateTime\":46083.5,\"Total\":3,"
                          "\"Correct\":3,\"Score\":100} x\n");
  trv::report::ReportRequest r;
  r.logFolder = folder;
  r.results = {dir / "h.jsonl", dir / "missing.jsonl"};
  r.out = dir / "report.html";
  r.page.patient = "<i>Ala</i> & \xc5";
  trv::report::Notes notes;
  std::string error;
  ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  const std::string page = test_support::ReadWholeFile(r.out);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("&lt;i&gt;Ala&lt;/i&gt; &amp; \xEF\xBF\xBD"), std::string::npos);
  EXPECT_NE(page.find("\xEF\xBF\xBD\xEF\xBF\xBD&amp;&quot;&#39;"), std::string::npos) << "bad bytes replaced";
  EXPECT_NE(page.find("<div>Sesje<b>1</b></div>"), std::string::npos);
  std::string all;
  for (const std::string& n : notes.Lines()) all += n + "\n";
  for (const char* expected :
       {"2026-03-02.log, wiersz 1: wpis zamknięcia sesji nieczytelny",
        "2026-03-03.log: pominięty (to jest dowiązanie",
        "2026-03-02.tasks.tsv, wiersz 3: liczba pól 10 zamiast 13",
        "2026-03-02.tasks.tsv, wiersz 4: nieczytelny czas zadania", "h.jsonl, wiersz 1: to nie obiekt JSON",
        "h.jsonl, wiersz 2: nieczytelna wartość pola DateTime", "h.jsonl, wiersz 3: brak daty sesji",
        "h.jsonl, wiersz 4: nieczytelna wartość pola Total", "h.jsonl, wiersz 5: tekst po obiekcie JSON",
        "missing.jsonl: nie można odczytać (nie ma takiego pliku ani folderu)"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin\n" << all;
  EXPECT_NE(page.find("Uwagi o danych"), std::string::npos);
}

// The exit status of command; *said gets what it printed (standard output, then standard error).
int RunTool(const std::string& command, std::string* said = nullptr) {
  const std::string to = said ? "/tmp/trv-report-said-" + std::to_string(::getpid()) : "/dev/null";
  const int status = std::system((command + " >" + to + " 2>&1").c_str());
  if (said) {
    *said = test_support::ReadWholeFile(to);
    fs::remove(to);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TrvReport, TheCommandLine) {
  test_support::TempDir dir("trv-report");
  WriteFixture(dir.path(), FixtureSessions());
  const std::string tool = std::string(TRV_BUILD_DIR) + "/trv-report";
  const std::string data = dir.path();
  const std::string out = data + "/r.html";
  const struct {
    std::string args;
    int status;
    bool written;
    std::string said;  // a part of what it prints, in Polish
  } cases[] = {
      {"--patient 'Jan K.' --from 2026-02-16 " + data + " " + data + "/trv-host-history.jsonl --out " + out,
       0, true, ""},
      {data + "/Log/trv_Zirwantelos --out " + out, 0, true, ""},
      {data, 2, false, "trv-report: Brak --out z nazwą pliku raportu.\nUżycie: trv-report"},
      {"--out " + out, 2, false, "trv-report: Brak folderu dziennika.\nUżycie: trv-report"},
      {"--from 2026-02-30 " + data + " --out " + out, 2, false,
       "Data po --from musi mieć postać RRRR-MM-DD, jest „2026-02-30”."},
      {"--from 2026-03-01 --to 2026-02-01 " + data + " --out " + out, 2, false,
       "Data --from jest późniejsza niż --to."},
      {"--colour " + data + " --out " + out, 2, false, "trv-report: Nieznana opcja --colour.\nUżycie:"},
      {data + "/nowhere --out " + out, 1, false, "Folder dziennika " + data + "/nowhere nie istnieje."},
      {data + " --out " + data + "/no/such/folder/r.html", 1, false,
       "Nie można zapisać raportu " + data + "/no/such/folder/r.html: nie ma takiego pliku ani folderu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(out);
    std::string said;
    EXPECT_EQ(RunTool(tool + " " + c.args, &said), c.status);
    EXPECT_EQ(fs::exists(out), c.written);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  std::string help;
  EXPECT_EQ(RunTool(tool + " --help", &help), 0);
  EXPECT_EQ(help.rfind("Użycie: trv-report", 0), 0u) << help;
  EXPECT_NE(help.find("Kod wyjścia: 0, gdy raport zapisano"), std::string::npos) << help;
  // Nothing is left beside a page that could not be written.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos);
}

// trv-host --report: the report of the history and the log in the host's data folder.
TEST(TrvHostReport, TheDataFoldersHistoryAndLog) {
  test_support::TempDir dir("trv-report");
  WriteFixture(dir / "Kestu/Teloruvan", FixtureSessions());
  const std::string host = "APPDATA=" + dir.path() + " " + std::string(TRV_BUILD_DIR) + "/trv-host";
  const std::string out = dir / "r.html";
  EXPECT_EQ(RunTool(host + " --report " + out), 0);
  const std::string page = test_support::ReadWholeFile(out);
  EXPECT_NE(page.find("<div>Sesje<b>30</b></div>"), std::string::npos);
  EXPECT_NE(SessionRow(page, 25).find(N("56,1")), std::string::npos) << "the history's index";
  // trv-report's options, as trv-report takes them (a data folder of the earlier layout is reported
  // as it is, without patients).
  std::string said;
  EXPECT_EQ(RunTool(host + " --report " + out + " --from 2026-02-16 --to 2026-02-19", &said), 0) << said;
  const std::string part = test_support::ReadWholeFile(out);
  EXPECT_NE(part.find("<div>Sesje<b>4</b></div>"), std::string::npos);
  EXPECT_EQ(RunTool(host + " --report " + out + " --from 2026-02-30", &said), 2);
  EXPECT_NE(said.find("Data po --from musi mieć postać RRRR-MM-DD"), std::string::npos) << said;
  EXPECT_EQ(RunTool(host + " --from 2026-02-16 --robot e", &said), 2);
  EXPECT_NE(said.find("--from wymaga --report"), std::string::npos) << said;
  for (const std::string& wrong :
       {" --report " + out + " --robot r", " --report " + out + " --sessions 2", std::string(" --report")})
    EXPECT_EQ(RunTool(host + wrong), 2) << wrong;
  EXPECT_EQ(RunTool(host + " --quiet --report " + out), 0);
}

// A patient's ZIP from home practice, read in the log folder's place: the same page as from the
// folder, headed by the name in the ZIP unless --patient gives one; a refused ZIP makes no page;
// nothing unpacked is left behind.
TEST(TrvReport, ReadsAPatientsZip) {
  if (!fs::exists(std::string(TRV_BUILD_DIR) + "/trv-report")) GTEST_SKIP() << "no trv-report in this build";
  test_support::TempDir dir("trv-report");
  const std::string logs = WriteFixture(dir / "folder", FixtureSessions());
  trv::report::PatientZip zip;
  zip.name = "Anna Nowak";
  zip.history = test_support::ReadWholeFile(dir / "folder/trv-host-history.jsonl");
  for (const auto& entry : fs::directory_iterator(logs))
    zip.logFiles[entry.path().filename()] = test_support::ReadWholeFile(entry.path());
  std::string error;
  ASSERT_TRUE(trv::report::WritePatientZip(zip, dir / "anna.zip", error)) << error;
  const std::string tmp = dir / "tmp";
  fs::create_directory(tmp);
  const std::string tool = "TMPDIR=" + tmp + " " + std::string(TRV_BUILD_DIR) + "/trv-report ";
  const std::string out = dir / "r.html";
  ASSERT_EQ(RunTool(tool + (dir / "anna.zip") + " --out " + out), 0);
  std::string page = test_support::ReadWholeFile(out);
  EXPECT_NE(page.find("<div>Sesje<b>30</b></div>"), std::string::npos);
  EXPECT_NE(page.find("<b>Pacjent:</b> Anna Nowak"), std::string::npos);
  EXPECT_NE(SessionRow(page, 25).find(N("56,1")), std::string::npos);
  ASSERT_EQ(RunTool(tool + "--patient 'A. N.' " + (dir / "anna.zip") + " --out " + out), 0);
  EXPECT_NE(test_support::ReadWholeFile(out).find("<b>Pacjent:</b> A. N."), std::string::npos);
  fs::remove(out);
  test_support::WriteFile(dir / "bad.zip", "not a zip");
  std::string said;
  EXPECT_EQ(RunTool(tool + (dir / "bad.zip") + " --out " + out, &said), 1);
  EXPECT_NE(said.find("bad.zip: to nie jest poprawny plik ZIP"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(fs::is_empty(tmp));
}

// A patient's report: their history and the module's log in their folder, their name on the page;
// with several patients and none named, the question which.
TEST(TrvHostReport, OnePatientsHistoryAndLog) {
  test_support::TempDir dir("trv-report");
  const std::string patients = dir / "Kestu/Teloruvan/Pacjenci";
  const std::string anna = patients + "/1";
  WriteFixture(anna + "/Kestu/Teloruvan", FixtureSessions());
  fs::rename(anna + "/Kestu/Teloruvan/trv-host-history.jsonl", anna + "/trv-host-history.jsonl");
  test_support::WriteFile(anna + "/trv-host-patient.txt", "Anna K.\n");
  const std::string host = "APPDATA=" + dir.path() + " " + std::string(TRV_BUILD_DIR) + "/trv-host";
  const std::string out = dir / "r.html";
  for (const std::string& args : {std::string(""), std::string(" --patient 'anna  k.'")}) {
    fs::remove(out);
    EXPECT_EQ(RunTool(host + " --report " + out + args), 0) << args;
    const std::string page = test_support::ReadWholeFile(out);
    EXPECT_NE(page.find("<div>Sesje<b>30</b></div>"), std::string::npos) << args;
    EXPECT_NE(page.find("<b>Pacjent:</b> Anna K."), std::string::npos) << args;
    EXPECT_NE(SessionRow(page, 25).find(N("56,1")), std::string::npos) << args;
  }
  fs::create_directories(patients + "/2");
  test_support::WriteFile(patients + "/2/trv-host-patient.txt", "Józef\n");
  // Several patients and none named: a line for each, by name.
  EXPECT_EQ(RunTool(host + " --report " + out), 0);
  const std::string all = test_support::ReadWholeFile(out);
  EXPECT_NE(all.find("<h1>Raport postępów: wszyscy pacjenci</h1>"), std::string::npos) << all;
  const std::size_t annaRow = all.find("<tr><td>Anna K.</td><td class=\"n\">30</td>");
  const std::size_t jozefRow = all.find("<tr><td>Józef</td><td class=\"n\">0</td><td>brak sesji</td>");
  EXPECT_NE(annaRow, std::string::npos) << all;
  EXPECT_NE(jozefRow, std::string::npos) << all;
  EXPECT_LT(annaRow, jozefRow);
  std::string said;
  EXPECT_EQ(RunTool(host + " --report " + out + " --patient Zofia", &said), 2);
  EXPECT_NE(said.find("--patient: nie ma pacjenta „Zofia”"), std::string::npos) << said;
  // A link at the history's place below the data folder is not followed.
  fs::create_symlink(anna + "/trv-host-history.jsonl", patients + "/2/trv-host-history.jsonl");
  said.clear();
  EXPECT_EQ(RunTool(host + " --report " + out + " --patient Józef", &said), 0);
  EXPECT_NE(said.find("historii " + patients +
                      "/2/trv-host-history.jsonl nie użyto: to jest dowiązanie symboliczne"),
            std::string::npos)
      << said;
  EXPECT_NE(test_support::ReadWholeFile(out).find("<div>Sesje<b>0</b></div>"), std::string::npos);
}

// Asked before the first session: a page that says there is none yet, exit 0, and the same said on
// standard error; the data folder is not made by asking.
TEST(TrvHostReport, AnAccountWithNoSessionsYet) {
  test_support::TempDir dir("trv-report");
  const std::string out = dir / "r.html";
  for (const char* made : {"", "/Kestu/Teloruvan/Log/trv_Zirwantelos"}) {
    const std::string appData = dir / ("none" + std::to_string(*made != 0));
    if (*made) fs::create_directories(appData + made);
    std::string said;
    EXPECT_EQ(
        RunTool("APPDATA=" + appData + " " + std::string(TRV_BUILD_DIR) + "/trv-host --report " + out, &said),
        0)
        << said;
    EXPECT_NE(said.find("trv-host: na tym koncie nie ma jeszcze żadnej sesji (folder danych " + appData +
                        "/Kestu/Teloruvan); raport " + out + " to mówi"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("dziennika"), std::string::npos) << said;
    const std::string page = test_support::ReadWholeFile(out);
    EXPECT_NE(page.find("Okres: brak sesji"), std::string::npos) << page;
    EXPECT_NE(page.find("<div>Sesje<b>0</b></div>"), std::string::npos) << page;
    EXPECT_EQ(fs::exists(appData), *made != 0);
    fs::remove(out);
  }
}

}  // namespace
}  // namespace report_test
