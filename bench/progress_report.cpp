// The progress report of a patient who practised for a long time: 1000 sessions of 100 tasks
// (100,000 task lines) over two years, in day files, task files and a results history, as the
// module and trv-host write them. BM_ReportOf1000Sessions reads everything and writes the page;
// the counters give the page's size and the process's peak memory (maxrss_kib; run the one
// benchmark alone, with --benchmark_filter, to read it for that case).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "report/ReportRun.h"
#include "support/TaskLog.h"

namespace {

namespace fs = std::filesystem;

const char* const kWords[] = {"kot",    "pies", "dom",     "żółw",   "jabłko", "róża", "łódź",
                              "ślimak", "gęś",  "krzesło", "źrebię", "ćma",    "ryba", "sowa",
                              "koń",    "mysz", "wąż",     "jeż",    "lis",    "bóbr"};

// Writes the files into a new folder below TMPDIR; returns that folder.
std::string WriteSessions(int sessions, int tasksPerSession) {
  char pattern[] = "/tmp/trv-bench-report-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string folder = dir + "/Log/trv_Zirwantelos";
  fs::create_directories(folder);
  // Appended as they come, so that making the files holds no more than one session in memory.
  auto append = [&](const std::string& name, const std::string& bytes) {
    const bool fresh = !fs::exists(folder + "/" + name);
    std::ofstream(folder + "/" + name, std::ios::binary | std::ios::app)
        << (fresh && name.ends_with(".tsv") ? trv::TaskHeader() : "") << bytes;
  };
  std::ofstream history(dir + "/trv-host-history.jsonl", std::ios::binary);
  for (int i = 0; i < sessions; ++i) {
    const trv::TDateTime start =
        trv::EncodeDate(2024, 1, 1) + i * 730.0 / sessions + trv::EncodeTime(9, 0, 0, 0);
    trv::TDateTime at = start + 3 * trv::kOneSecond;
    int correct = 0;
    std::map<std::string, std::string> lines;  // task file -> this session's lines
    for (int k = 0; k < tasksPerSession; ++k) {
      trv::TaskEntry e;
      e.sessionStart = start;
      e.correct = (i * 7 + k * 13) % 10 < 7;
      e.reactionTime = (2 + (k % 7) * 0.5) * trv::kOneSecond;
      e.excludedTime = 5 * trv::kOneSecond;
      at += e.reactionTime + e.excludedTime;
      e.time = at;
      e.level = 1 + i / 100;
      e.rightWord = trv::Utf8ToCp1250(kWords[(i + k) % 20]);
      e.givenWord = e.correct ? e.rightWord : "xinne";
      e.tempo = 2;
      e.way = trv::AnswerWay::kKeyboard;
      correct += e.correct;
      lines[trv::FormatShortDate(at) + ".tasks.tsv"] += trv::TaskLine(e);
    }
    for (const auto& [name, bytes] : lines) append(name, bytes);
    const trv::TDateTime work = at + 4 * trv::kOneSecond - start;
    append(trv::FormatShortDate(start + work) + ".log",
           trv::FormatLongTime(start + work) + " > " + "Zamknięcie: "_cp +
               "Ekranow=" + std::to_string(tasksPerSession) + ";CzasPracy=" + trv::FormatLongTime(work) +
               ";Percent=99;UsrBreak=0;Props=CBInfoPanel=poziom;Script=;\r\n" +
               trv::FormatLongTime(start + work) + " > Ustawienia: LevelStart=1;LevelStop=2;Correct=" +
               std::to_string(correct) + ";Incorrect=" + std::to_string(tasksPerSession - correct) +
               ";Total=" + std::to_string(tasksPerSession) + ";TimeExp=0;\r\n");
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"DateTime\":%.17g,\"WorkTime\":%.17g,\"PauseTime\":0,\"LevelStart\":1,\"LevelStop\":2,"
                  "\"Correct\":%d,\"Incorrect\":%d,\"Total\":%d,\"TimeExp\":0,\"Corrections\":0,\"Score\":40,"
                  "\"MinReaction\":2,\"MaxReaction\":5,\"MeanReaction\":3,\"UsrBreak\":false}\n",
                  start, work, correct, tasksPerSession - correct, tasksPerSession);
    history << line;
  }
  return dir;
}

void BM_ReportOf1000Sessions(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0)), tasks = static_cast<int>(state.range(1));
  const std::string dir = WriteSessions(sessions, tasks);
  trv::report::ReportRequest request;
  request.logFolder = dir;
  request.results = {dir + "/trv-host-history.jsonl"};
  request.out = dir + "/report.html";
  request.page.patient = "Jan K.";
  request.page.made = trv::Now();
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  bool ok = true;
  for (auto _ : state) {
    trv::report::Notes notes;
    std::string error;
    ok = trv::report::MakeReport(request, notes, error) && notes.Lines().empty() && ok;
  }
  state.counters["page_kib"] = static_cast<double>(fs::file_size(request.out)) / 1024;
  state.counters["task_lines"] = static_cast<double>(sessions) * tasks;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["maxrss_kib"] = static_cast<double>(usage.ru_maxrss);
  state.counters["maxrss_before_kib"] = static_cast<double>(before.ru_maxrss);
  if (!ok) state.SkipWithError("the report did not come out clean");
  if (const char* keep = std::getenv("TRV_KEEP_REPORT"))
    fs::copy_file(request.out, keep, fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}
BENCHMARK(BM_ReportOf1000Sessions)->Args({1000, 100})->Args({30, 40})->Unit(benchmark::kMillisecond);

}  // namespace
