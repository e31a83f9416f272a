// trv-host's command line read directly: each option's value lands in its field, and what is
// wrong with a command line is said in the first error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/KeyNames.h"
#include "host/HostOptions.h"
#include "support/KeyTable.h"

namespace {

using trv::ParseHostOptions;

// Both cases hand a vector of arguments to the parser and compare fields. This command line is a
// valid whole, since some options need others: --fast needs --robot, and the r in rwtpe needs
// --answers. --args takes two values, so -3 is read as its second number and not as an option.
TEST(HostOptions, ValuesLandInTheirFields) {
  const trv::ParseResult r =
      ParseHostOptions({"--module",  "m.so",         "--archive",     "a.dat",   "--args",
                        "7",         "-3",           "--sessions",    "2",       "--set",
                        "CkMysz=0",  "--set",        "EPoziom=x=y",   "--robot", "rwtpe",
                        "--answers", "a.txt",        "--fast",        "--start", "2026-03-02T09:00:00",
                        "--screen",  "800x600",      "--screenshots", "s",       "--results",
                        "r.jsonl",   "--no-history", "--defaults",    "--quiet", "--patient",
                        " Ala  Kot "});
  // An empty error means the line was accepted. The fields are compared after that, so the check
  // ends the test early instead of reporting many wrong values.
  ASSERT_EQ(r.error, "");
  const trv::HostOptions& o = r.options;
  EXPECT_EQ(o.modulePath, "m.so");
  EXPECT_EQ(o.archivePath, "a.dat");
  EXPECT_EQ(o.firstArg, 7);
  EXPECT_EQ(o.secondArg, -3);
  EXPECT_EQ(o.sessions, 2);
  // The pairs keep the order of the command line and are split at the first '=', so EPoziom=x=y
  // gives the name EPoziom and the value x=y.
  EXPECT_EQ(o.settings,
            (std::vector<std::pair<std::string, std::string>>{{"CkMysz", "0"}, {"EPoziom", "x=y"}}));
  EXPECT_TRUE(o.robot);
  EXPECT_EQ(o.policy, "rwtpe");
  EXPECT_EQ(o.answersPath, "a.txt");
  EXPECT_TRUE(o.fast);
  ASSERT_TRUE(o.start.has_value());
  // A moment is a day number plus a fraction of a day: 09:00 adds 9/24 = 0.375 to the number for 2
  // March 2026.
  EXPECT_DOUBLE_EQ(*o.start, trv::EncodeDate(2026, 3, 2) + trv::EncodeTime(9, 0, 0, 0));
  EXPECT_EQ(o.screenWidth, 800);
  EXPECT_EQ(o.screenHeight, 600);
  EXPECT_EQ(o.screenshotsDir, "s");
  EXPECT_EQ(o.resultsPath, "r.jsonl");
  EXPECT_TRUE(o.noHistory && o.defaults && o.quiet);
  // Switches that were not given stay false, even with this many others set.
  EXPECT_FALSE(o.help || o.noSettings || o.remembered);
  ASSERT_TRUE(o.patient.has_value());

  // Under --report, the period and --with-robot are kept as plain strings in their given order,
  // flags and values alike, rather than parsed into fields of their own.
  const trv::ParseResult report =
      ParseHostOptions({"--report", "r.html", "--from", "2026-01-01", "--with-robot", "--to", "2026-02-01"});
  ASSERT_EQ(report.error, "");
  EXPECT_EQ(report.options.reportPath, "r.html");
  EXPECT_EQ(report.options.reportOptions,
            (std::vector<std::string>{"--from", "2026-01-01", "--with-robot", "--to", "2026-02-01"}));
  EXPECT_TRUE(ParseHostOptions({"-h"}).options.help);
}

// The full message is compared, so a change of wording must be made here too. A row that is after
// a late check first satisfies the earlier needs: the --start row has --robot t and --fast,
// because t needs no answers file and --fast needs a robot, which leaves 30 February as the fault.
// 99999999999 is above 2147483647 and is refused, not wrapped.
TEST(HostOptions, TheFirstFaultIsSaid) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "nieznana opcja --bogus"},
      {{"plik"}, "nieoczekiwany argument 'plik'"},
      {{"--quiet", "--quiet"}, "--quiet podano dwa razy"},
      {{"--module"}, "--module wymaga ścieżki"},
      {{"--results", ""}, "--results wymaga pliku"},
      {{"--args", "1"}, "--args wymaga dwóch liczb"},
      {{"--args", "1", "99999999999"},
       "--args przyjmuje dwie liczby całkowite (32-bitowe), nie '1' '99999999999'"},
      {{"--sessions", "0"}, "--sessions przyjmuje liczbę całkowitą co najmniej 1, nie '0'"},
      {{"--set", "=1"}, "--set przyjmuje NAZWA=WARTOŚĆ, nie '=1'"},
      {{"--robot", "rx"}, "--robot przyjmuje litery r, w, t, p, e, h, l i f, nie 'rx'"},
      {{"--robot", "pp"}, "--robot: same pauzy nigdy nie odpowiadają, więc sesja nigdy by się nie skończyła"},
      {{"--robot", "r"}, "--robot r wymaga --answers PLIK: robot musi znać dobre słowa"},
      {{"--robot", "t", "--fast", "--start", "2026-02-30T00:00:00"},
       "--start przyjmuje RRRR-MM-DDTGG:MM:SS, na przykład 2026-01-05T09:30:00, nie '2026-02-30T00:00:00'"},
      {{"--screen", "100x100"}, "--screen: 100x100 wykracza poza zakres od 320x240 do 16384x16384"},
      {{"--fast"}, "--fast wymaga --robot: w czasie wirtualnym człowiek nie zdąży odpowiedzieć"},
      {{"--from", "2026-01-01"}, "--from wymaga --report"},
      {{"--report", "r.html", "--fast"},
       "--report nie prowadzi sesji i nie przyjmuje innych opcji niż --quiet, --patient, --from, --to i "
       "--with-robot"},
      {{"--export", "x.zip"}, "--export wymaga --patient NAZWA: plik zawiera dane jednego pacjenta"},
  };
  // The rows are independent, and a failed one does not stop those after it.
  for (const auto& c : cases) {
    // The trace shows the row's first argument; front() needs a row with at least one.
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(ParseHostOptions(c.args).error, c.error);
  }
}

TEST(HostOptions, TheUsageNamesEveryOptionInItsColumn) {
  const std::string usage = trv::HostUsage();
  // Descriptions start after 23 characters, counted as letters and not bytes: two spaces,
  // --module, a space, the seven letters of ŚCIEŻKA and five spaces make 23, though Ś and Ż take
  // two bytes each in UTF-8.
  EXPECT_NE(
      usage.find("\n  --module ŚCIEŻKA     moduł (domyślnie trv_Zirwantelos.so obok trv-host, a bez niego\n"
                 "                       zainstalowany razem z trv-host)\n"),
      std::string::npos);
  // With its value, --start fills 29 characters and would run past the column, so its description
  // begins on the next line, indented by 23.
  EXPECT_NE(usage.find("\n  --start RRRR-MM-DDTGG:MM:SS\n                       przy --fast: "),
            std::string::npos);
  EXPECT_NE(usage.find("\n  --help               ten tekst\n\nKlawisze i mysz"), std::string::npos);
  // The two spaces after the name are what an entry of its own would have; a mention inside
  // another option's text may stay.
  EXPECT_EQ(usage.find("--with-robot  "), std::string::npos) << "told of under --report only";
}

}  // namespace

// The usage text's key section names every key of the window's key table, the patient's under
// "pacjent" and the therapist's under "terapeuta".
TEST(HostOptions, TheUsageNamesEveryKeyOfTheKeyTableForItsUser) {
  const std::string usage = trv::HostUsage();
  const std::size_t patient = usage.find("\n  pacjent ");
  const std::size_t therapist = usage.find("\n  terapeuta ");
  const std::size_t end = usage.find("\n  Klawisze działają");
  // A heading that is not found gives npos, the largest size_t. That breaks the ordering when
  // either of the first two is missing, but a missing end would still satisfy therapist < end,
  // hence the separate check. The order must hold before the subtractions below give lengths.
  ASSERT_TRUE(patient < therapist && therapist < end && end != std::string::npos);
  for (const trv::KeyBinding& b : trv::KeyTable()) {
    // A binding with an empty name has nothing to look for in the text.
    if (*b.name == '\0') continue;
    const bool forPatient = b.user == trv::KeyUser::kPatient;
    // The search is kept to the user's own section, so a key listed under the other user does not
    // count.
    const std::string part =
        forPatient ? usage.substr(patient, therapist - patient) : usage.substr(therapist, end - therapist);
    EXPECT_TRUE(test_keys::NamesKey(part, b.name))
        << b.name << (forPatient ? " for the patient" : " for the therapist");
  }
}
