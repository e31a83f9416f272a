// HostOptions: trv-host's command line, parsed and checked before anything is loaded.
//
// The command line is a fixed interface that scripts rely on; Usage() describes it. Parsing
// checks each option on its own (forms of numbers, letters of a policy, sizes) and the options
// that need one another (--answers and --fast only with --robot, a policy that answers needs
// --answers). What only the loaded module can tell (the control a --set names, the value it
// takes) is checked later, against the settings panel.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DateTime.h"

namespace trv {

struct HostOptions {
  std::string modulePath;   // empty: trv_Zirwantelos.so next to trv-host, else installed with it
  std::string archivePath;  // empty: trv_Zirwantelos.dat next to trv-host, else installed with it
  int firstArg = 0;         // the two numbers of ShowExerForm
  int secondArg = 0;
  std::optional<int> sessions;  // unset: until cancelled, or one without the dialog or with a robot
  bool noSettings = false;
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order, UTF-8
  bool robot = false;
  std::string policy;       // letters r, w, t, p, e
  std::string answersPath;  // UTF-8 file, one right word per line
  bool fast = false;
  std::optional<TDateTime> start;  // --start: where the virtual clock begins (local time)
  int screenWidth = 0;             // 0: the display's size (1024 x 768 offscreen)
  int screenHeight = 0;
  std::string screenshotsDir;          // empty: no screenshots
  std::string resultsPath;             // empty: standard output
  bool defaults = false;               // ignore the remembered settings
  bool remembered = false;             // a robot run uses and keeps the remembered settings
  bool noHistory = false;              // keep no history of this run's sessions
  std::string reportPath;              // --report: write the progress report there and run no session
  std::optional<std::string> patient;  // --patient: the patient's name, cleaned (Patients.h)
  std::string exportPath;              // --export: write the patient's ZIP there and run no session
  std::string importPath;              // --import: add the ZIP's sessions and run no session
  // With --report, trv-report's own options as given (--from DATE, --to DATE, --with-robot),
  // checked as trv-report checks them.
  std::vector<std::string> reportOptions;
  bool quiet = false;
  bool help = false;
};

struct ParseResult {
  HostOptions options;
  std::string error;  // empty when the command line is good
};

// Parses the arguments after the program's name.
ParseResult ParseHostOptions(const std::vector<std::string>& args);

// The usage text, ending in a line feed.
const char* HostUsage();

// Whether the policy's letters include one that answers with a word (r or w).
bool PolicyAnswers(const std::string& policy);

}  // namespace trv
