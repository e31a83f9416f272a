// The monkey's long run: 10^6 random events (keys, clicks, drags by mouse and touch, F1, the
// tempo dialog, pauses, Ctrl keys, resizes, pairs of Esc) into session after session of the built
// module on the virtual clock, as the session tests' monkey makes them (TRV_MONKEY_EVENTS; the
// tests run 10^5). The run fails when the monkey found a problem. Counters: events, sessions,
// drags, help_screens, tempo_dialogs, esc_pairs and events_per_s, from the monkey's own line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>

namespace {

const std::string kBuild = TRV_BUILD_DIR;

void BM_MonkeyMillionEvents(benchmark::State& state) {
  std::string output;
  int status = -1;
  for (auto _ : state) {
    output.clear();
    const std::string command =
        "TRV_MONKEY_EVENTS=1000000 QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy " + kBuild +
        "/tests/session/session_tests "
        "--gtest_filter=Monkey.RandomEventsKeepEverySessionWholeAndEveryRecordConsistent "
        "2>&1";
    std::FILE* run = ::popen(command.c_str(), "r");
    if (!run) {
      state.SkipWithError("cannot start session_tests");
      return;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, run)) output += buffer;
    status = ::pclose(run);
  }
  if (status != 0) {
    state.SkipWithError(("the monkey found a problem:\n" + output).c_str());
    return;
  }
  // "monkey short limits: 1000123 events, 7000 sessions, ... (10500 events/s); ... 45000 drags ..."
  const std::map<std::string, std::string> figures = {{"events", R"((\d+) events,)"},
                                                      {"sessions", R"((\d+) sessions)"},
                                                      {"drags", R"((\d+) drags)"},
                                                      {"help_screens", R"((\d+) help screens)"},
                                                      {"tempo_dialogs", R"((\d+) tempo dialogs)"},
                                                      {"esc_pairs", R"((\d+) Esc pairs)"},
                                                      {"events_per_s", R"((\d+) events/s)"}};
  for (const auto& [name, pattern] : figures) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(pattern))) {
      state.SkipWithError(("no figure " + name + " in:\n" + output).c_str());
      return;
    }
    state.counters[name] = std::stod(m[1].str());
  }
}
BENCHMARK(BM_MonkeyMillionEvents)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
