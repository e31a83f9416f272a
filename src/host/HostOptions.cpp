#include "host/HostOptions.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>

namespace trv {

namespace {

const char kUsage[] =
    "usage: trv-host [options]\n"
    "Loads the training module, shows its settings as a dialog (Zastosuj starts a session,\n"
    "Anuluj quits), runs the session and prints its results, and again until cancelled.\n"
    "\n"
    "  --module PATH        the module (default: trv_Zirwantelos.so next to trv-host); it finds\n"
    "                       its archive trv_Zirwantelos.dat next to trv-host\n"
    "  --args A B           the two numbers handed to each session (default 0 0)\n"
    "  --sessions N         run N sessions (default: until cancelled; one with --no-settings\n"
    "                       or --robot)\n"
    "  --no-settings        start without the settings dialog\n"
    "  --set NAME=VALUE     set a control of the settings panel before the first session, by its\n"
    "                       name with or without the Zirwantelos prefix: an edit's text, a check\n"
    "                       box 0 or 1, a combo box's item by its text or index (repeatable)\n"
    "  --robot POLICY       no person: a robot patient answers, one letter per answer attempt,\n"
    "                       used in turn and repeated, from the first letter in each session:\n"
    "                       r a right word, w a wrong word, t nothing until the reaction time\n"
    "                       runs out, p Pause for 10 seconds, e Esc; it accepts the dialog\n"
    "  --answers FILE       the right words for r and w: UTF-8, one word per line (at most\n"
    "                       4 MB, lines of at most 256 bytes)\n"
    "  --fast               virtual time: a session runs as fast as the machine allows (needs\n"
    "                       --robot)\n"
    "  --start YYYY-MM-DDTHH:MM:SS\n"
    "                       with --fast: the virtual clock starts at this local time, so that\n"
    "                       the same command draws the same tasks and shows the same screens\n"
    "  --screen WxH         the screen's size (default: the display's; offscreen 1024x768)\n"
    "  --screenshots DIR    a numbered PNG of the window after every robot action and every\n"
    "                       change of what is shown\n"
    "  --results FILE       append each results record to FILE as one JSON line, whole or\n"
    "                       not at all; a regular file or a new one (default: standard output)\n"
    "  --defaults           start from the module's default settings, not from those the last\n"
    "                       session started with (--set still applies)\n"
    "  --remembered         with --robot: start from the remembered settings and remember the\n"
    "                       robot's (a robot run otherwise leaves them alone and starts from\n"
    "                       the defaults)\n"
    "  --no-history         do not add the sessions' results to the history in the data folder\n"
    "  --report FILE        write the progress report of the history and the module's log in\n"
    "                       the data folder to FILE (one HTML page, as trv-report makes it)\n"
    "                       and run no session\n"
    "  --quiet              no description of the module and no progress lines\n"
    "  --help               this text\n"
    "\n"
    "Klawisze i mysz w oknie ćwiczenia (pomoc na ekranie: F1):\n"
    "  pacjent    wskazanie słowa: strzałki w górę i w dół, spacja, Tab albo kliknięcie słowa;\n"
    "             do ramki pod obrazkiem: Insert, 0 na klawiaturze numerycznej, przycisk TAK,\n"
    "             kliknięcie ramki albo przeciągnięcie słowa do ramki (myszą albo palcem);\n"
    "             zatwierdzenie: Enter albo przycisk GOTOWE; słowo z ramki z powrotem: Delete,\n"
    "             Backspace, N, przycisk NIE albo przeciągnięcie słowa z ramki\n"
    "  terapeuta  pauza: Pause albo Ctrl+P; tempo: * na klawiaturze numerycznej albo Ctrl+T;\n"
    "             następne zadanie: + na klawiaturze numerycznej; pokaz: Ctrl+F11 (Enter albo\n"
    "             spacja go kończy); koniec treningu: Esc; pomoc: F1 (F1 albo Esc ją zamyka,\n"
    "             zegary stoją, póki jest widoczna)\n"
    "  Klawisze działają przy włączonej w ustawieniach klawiaturze, kliknięcia i przeciąganie\n"
    "  myszą przy włączonej myszy, przeciąganie palcem przy włączonym ekranie dotykowym.\n"
    "\n"
    "exit status: 0 after the sessions, 1 when the module cannot be loaded, initialised or run\n"
    "or a results record could not be written (it is then printed on standard output), 2 on bad\n"
    "usage. SIGTERM, SIGINT or SIGHUP ends the running session as Esc does, with its record,\n"
    "and then trv-host by that signal; a second one ends it at once.\n";

constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;

bool ParseInt(const std::string& text, int& out) {
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || text.empty() || value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseScreen(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
  if (ws.empty() || hs.empty() || ws[0] == '-' || hs[0] == '-' || ws[0] == '+' || hs[0] == '+') return false;
  return ParseInt(ws, w) && ParseInt(hs, h);
}

bool ParseStart(const std::string& text, trv::TDateTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 ||
      used != static_cast<int>(text.size()))
    return false;
  if (y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59)
    return false;
  int yy = 0, mm = 0, dd = 0;
  const TDateTime day = EncodeDate(y, mo, d);
  DecodeDate(day, yy, mm, dd);
  if (yy != y || mm != mo || dd != d) return false;
  out = day + EncodeTime(h, mi, sec, 0);
  return true;
}

}  // namespace

const char* HostUsage() { return kUsage; }

bool PolicyAnswers(const std::string& policy) { return policy.find_first_of("rw") != std::string::npos; }

ParseResult ParseHostOptions(const std::vector<std::string>& args) {
  ParseResult result;
  HostOptions& o = result.options;
  std::set<std::string> seen;
  std::string& error = result.error;

  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (arg != "--set" && arg.rfind("--", 0) == 0 && !seen.insert(arg).second) {
      error = arg + " is given twice";
      break;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--module") {
      if (const std::string* v = value("a path")) {
        if (v->empty()) error = "--module needs a path";
        o.modulePath = *v;
      }
    } else if (arg == "--args") {
      const std::string* a = value("two numbers");
      const std::string* b = a ? value("two numbers") : nullptr;
      if (b && (!ParseInt(*a, o.firstArg) || !ParseInt(*b, o.secondArg)))
        error = "--args takes two whole numbers (32-bit), not '" + *a + "' '" + *b + "'";
    } else if (arg == "--sessions") {
      if (const std::string* v = value("a number")) {
        int n = 0;
        if (!ParseInt(*v, n) || n < 1)
          error = "--sessions takes a whole number of at least 1, not '" + *v + "'";
        else
          o.sessions = n;
      }
    } else if (arg == "--no-settings") {
      o.noSettings = true;
    } else if (arg == "--set") {
      if (const std::string* v = value("NAME=VALUE")) {
        const std::size_t eq = v->find('=');
        if (eq == std::string::npos || eq == 0)
          error = "--set takes NAME=VALUE, not '" + *v + "'";
        else
          o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
      }
    } else if (arg == "--robot") {
      if (const std::string* v = value("a policy")) {
        o.robot = true;
        o.policy = *v;
        if (v->empty() || v->find_first_not_of("rwtpe") != std::string::npos)
          error = "--robot takes a policy of the letters r, w, t, p and e, not '" + *v + "'";
        else if (v->find_first_not_of('p') == std::string::npos)
          error = "--robot: a policy of pauses alone never answers, so the session would never end";
      }
    } else if (arg == "--answers") {
      if (const std::string* v = value("a file")) o.answersPath = *v;
    } else if (arg == "--fast") {
      o.fast = true;
    } else if (arg == "--start") {
      if (const std::string* v = value("a date and time")) {
        TDateTime start = 0;
        if (ParseStart(*v, start))
          o.start = start;
        else
          error = "--start takes YYYY-MM-DDTHH:MM:SS, for example 2026-01-05T09:30:00, not '" + *v + "'";
      }
    } else if (arg == "--screen") {
      if (const std::string* v = value("WxH")) {
        if (!ParseScreen(*v, o.screenWidth, o.screenHeight))
          error = "--screen takes WIDTHxHEIGHT, for example 1024x768, not '" + *v + "'";
        else if (o.screenWidth < kMinWidth || o.screenHeight < kMinHeight || o.screenWidth > kMaxSide ||
                 o.screenHeight > kMaxSide)
          error = "--screen: " + *v + " is outside 320x240 to 16384x16384";
      }
    } else if (arg == "--screenshots") {
      if (const std::string* v = value("a folder")) {
        if (v->empty()) error = "--screenshots needs a folder";
        o.screenshotsDir = *v;
      }
    } else if (arg == "--results") {
      if (const std::string* v = value("a file")) {
        if (v->empty()) error = "--results needs a file";
        o.resultsPath = *v;
      }
    } else if (arg == "--defaults") {
      o.defaults = true;
    } else if (arg == "--remembered") {
      o.remembered = true;
    } else if (arg == "--report") {
      if (const std::string* v = value("a file")) {
        if (v->empty()) error = "--report needs a file";
        o.reportPath = *v;
      }
    } else if (arg == "--no-history") {
      o.noHistory = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg.rfind("-", 0) == 0) {
      error = "unknown option " + arg;
    } else {
      error = "unexpected argument '" + arg + "'";
    }
  }
  if (!error.empty() || o.help) return result;

  if (!o.reportPath.empty() && args.size() > (seen.count("--quiet") ? 3u : 2u))
    error = "--report runs no session and takes no other option than --quiet";
  else if (!o.answersPath.empty() && !o.robot)
    error = "--answers needs --robot";
  else if (o.start && !o.fast)
    error = "--start needs --fast: only the virtual clock can start at a chosen time";
  else if (o.remembered && !o.robot)
    error = "--remembered needs --robot: a person's sessions always use the remembered settings";
  else if (o.fast && !o.robot)
    error = "--fast needs --robot: at virtual speed nobody could answer";
  else if (o.robot && PolicyAnswers(o.policy) && o.answersPath.empty())
    error = "--robot " + o.policy + " needs --answers FILE: the robot must know the right words";
  return result;
}

}  // namespace trv
