/*
 * Turns the command line into HostOptions and builds the usage text, both from the table kOptions,
 * so that an option's name, placeholder, help and reader stand together. ParseHostOptions walks
 * the arguments once and runs the reader of each option it finds; a reader may consume further
 * arguments by moving the shared index, and reports trouble by filling the shared error string,
 * which ends the pass. Combinations of options are checked only after the whole pass, because an
 * option may depend on one given later. Paths are stored as given and not opened here.
 */
#include "host/HostOptions.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>

#include "host/Patients.h"

namespace trv {

namespace {

// What the usage text says before the options and after them.
const char kUsageHead[] =
    "użycie: trv-host [opcje]\n"
    "Wczytuje moduł ćwiczenia i pokazuje jego ustawienia w oknie: Zastosuj rozpoczyna sesję,\n"
    "Anuluj kończy program. Po każdej sesji wypisuje jej wyniki i znów pokazuje ustawienia.\n"
    "\n";

const char kUsageTail[] =
    "\n"
    "Klawisze i mysz w oknie ćwiczenia (pomoc na ekranie: F1):\n"
    "  pacjent    wskazanie słowa: strzałki w górę i w dół, spacja, Tab albo kliknięcie słowa;\n"
    "             do ramki pod obrazkiem: Insert, 0 na klawiaturze numerycznej, przycisk TAK,\n"
    "             kliknięcie ramki albo przeciągnięcie słowa do ramki (myszą albo palcem);\n"
    "             zatwierdzenie: Enter albo przycisk GOTOWE; słowo z ramki z powrotem: Delete,\n"
    "             Backspace, N, przycisk NIE albo przeciągnięcie słowa z ramki; podpowiedź\n"
    "             (gdy włączona w ustawieniach): H albo przycisk Podpowiedź\n"
    "  terapeuta  pauza: Pause albo Ctrl+P; tempo: * na klawiaturze numerycznej albo Ctrl+T;\n"
    "             podpowiedź: Ctrl+H;\n"
    "             następne zadanie: + na klawiaturze numerycznej; pokaz: Ctrl+F11 (Enter albo\n"
    "             spacja go kończy); koniec treningu: Esc; pomoc: F1 albo przycisk ? (F1, Esc\n"
    "             albo kliknięcie ją zamyka; czas reakcji stoi, póki jest widoczna)\n"
    "  Klawisze działają przy włączonej w ustawieniach klawiaturze, kliknięcia i przeciąganie\n"
    "  myszą przy włączonej myszy, przeciąganie palcem przy włączonym ekranie dotykowym.\n"
    "\n"
    "kod wyjścia: 0 po sesjach; 1, gdy nie można wczytać, zainicjować albo uruchomić modułu\n"
    "albo gdy nie udało się zapisać rekordu wyników (trafia wtedy na standardowe wyjście);\n"
    "2 przy błędnym wywołaniu. SIGTERM, SIGINT albo SIGHUP kończy trwającą sesję tak jak Esc,\n"
    "z jej rekordem, a potem trv-host kończy się tym sygnałem; drugi sygnał kończy go od razu.\n";

// The limits are inclusive: 320x240 and 16384x16384 are both accepted. The error message of
// --screen spells the same numbers out and has to change with them.
constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;

// Accepts a decimal number only when it fills the whole text: "12a" stops before the end and is
// refused, as are a leading blank or plus sign, which from_chars does not take. Reading into 64
// bits lets 2147483648 be seen as out of range instead of wrapping; a number too long even for
// that is reported through ec. On failure out keeps its value.
bool ParseInt(const std::string& text, int& out) {
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || text.empty() || value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

// Splits at the first 'x', so "1024x768" gives 1024 and 768, while "1x2x3" leaves "2x3", which
// ParseInt refuses. The size limits are left to the caller. When only the height is bad, w has
// already been written, so neither value may be used after false.
bool ParseScreen(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
  if (ws.empty() || hs.empty() || ws[0] == '-' || hs[0] == '-' || ws[0] == '+' || hs[0] == '+') return false;
  return ParseInt(ws, w) && ParseInt(hs, h);
}

// Writes out only on success. The count stored by %n must equal the text's length, which refuses
// anything after the seconds: "2026-01-05T09:30:00" gives 19. The widths in the format are upper
// bounds, so single digits, as in "2026-1-5T9:30:00", are read too.
bool ParseStart(const std::string& text, trv::TDateTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 ||
      used != static_cast<int>(text.size()))
    return false;
  if (y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59)
    return false;
  int yy = 0, mm = 0, dd = 0;
  // The range test lets day 31 through in every month. Encoding the date and decoding it again
  // catches the rest: 2026-02-30 is refused unless it comes back unchanged.
  const TDateTime day = EncodeDate(y, mo, d);
  DecodeDate(day, yy, mm, dd);
  if (yy != y || mm != mo || dd != d) return false;
  out = day + EncodeTime(h, mi, sec, 0);
  return true;
}

// One pass over the arguments, as each option's reader sees it: the option (arg), where the pass
// stands (i, moved on by Value), the options read so far and the first error.
struct Reader {
  // The members are references to ParseHostOptions's own variables, so what a reader writes to i,
  // o or error takes effect in the running pass. A Reader serves a single option and must not
  // outlive that step of the loop.
  const std::vector<std::string>& args;
  std::size_t& i;
  // Stays bound to the option itself when Value moves i on, so messages name the option and not
  // its value.
  const std::string& arg;
  HostOptions& o;
  std::string& error;

  // Only records the error; the reader that called it runs on to its end. The word passed follows
  // "wymaga" and therefore stands in the genitive: "--module wymaga ścieżki".
  void Needs(const char* what) { error = arg + " wymaga " + what; }
  // The next argument, or null (with the error set) when there is none.
  const std::string* Value(const char* what) {
    if (i + 1 >= args.size()) {
      Needs(what);
      return nullptr;
    }
    // The argument is taken even when it begins with a dash, as "--args -1 5" needs. Moving i
    // makes the pass go on after the value instead of reading it as an option.
    return &args[++i];
  }
  // The next argument, which may not be empty, into to.
  void NonEmpty(const char* what, std::string& to) {
    if (const std::string* v = Value(what)) {
      // An empty value is still stored below, but the error set here ends the pass before the
      // combinations are checked.
      if (v->empty()) Needs(what);
      to = *v;
    }
  }
};

// --from DATE and --to DATE are kept as given, for the report to check.
void ReportOption(Reader& r) {
  // Name and value go in as two entries, so that the size of reportOptions equals the number of
  // arguments these options took up; the check of --report relies on that count.
  if (const std::string* v = r.Value("daty")) {
    r.o.reportOptions.push_back(r.arg);
    r.o.reportOptions.push_back(*v);
  }
}

// An option: its name, the placeholder of its value in the usage text, its lines there (the
// first beside the name, the others below it, each ending in a line feed; null for an option
// told of under another) and its reader.
struct Option {
  const char* name;
  const char* value;
  const char* help;
  // A plain function pointer, so the lambdas in the table cannot capture anything; what they need
  // reaches them through the Reader.
  void (*read)(Reader& r);
};

// The options in the order of the usage text.
const Option kOptions[] = {
    {"--module", "ŚCIEŻKA",
     "moduł (domyślnie trv_Zirwantelos.so obok trv-host, a bez niego\n"
     "zainstalowany razem z trv-host)\n",
     [](Reader& r) { r.NonEmpty("ścieżki", r.o.modulePath); }},
    {"--archive", "PLIK",
     "archiwum z materiałem dla modułu, na przykład własne z trv-pack create\n"
     "(domyślnie trv_Zirwantelos.dat obok trv-host, a bez niego przykładowe\n"
     "zainstalowane razem z trv-host)\n",
     [](Reader& r) { r.NonEmpty("pliku", r.o.archivePath); }},
    {"--args", "A B", "dwie liczby przekazywane każdej sesji (domyślnie 0 0)\n",
     [](Reader& r) {
       // The second number is asked for only when the first was there. With "--args 5" at the end
       // of the line, the second call sets the error and b stays null, so nothing is parsed.
       const std::string* a = r.Value("dwóch liczb");
       const std::string* b = a ? r.Value("dwóch liczb") : nullptr;
       if (b && (!ParseInt(*a, r.o.firstArg) || !ParseInt(*b, r.o.secondArg)))
         r.error = "--args przyjmuje dwie liczby całkowite (32-bitowe), nie '" + *a + "' '" + *b + "'";
     }},
    {"--sessions", "N",
     "prowadzi N sesji (domyślnie aż do Anuluj; jedną przy --no-settings\n"
     "albo --robot)\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("liczby")) {
         int n = 0;
         if (!ParseInt(*v, n) || n < 1)
           r.error = "--sessions przyjmuje liczbę całkowitą co najmniej 1, nie '" + *v + "'";
         else
           r.o.sessions = n;
       }
     }},
    {"--no-settings", nullptr, "zaczyna bez okna ustawień\n", [](Reader& r) { r.o.noSettings = true; }},
    {"--set", "NAZWA=WARTOŚĆ",
     "przed pierwszą sesją ustawia kontrolkę panelu ustawień o tej nazwie\n"
     "(z przedrostkiem Zirwantelos albo bez): tekst pola edycji, 0 lub 1\n"
     "pola wyboru, pozycję listy rozwijanej jej tekstem albo numerem,\n"
     "liczbę strzałek (UD...) jak w ich polu edycji (można podać wiele razy)\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("NAZWA=WARTOŚĆ")) {
         // Splits at the first equals sign, so the value may hold more of them: "A=b=c" sets A to
         // "b=c". An empty value is allowed, an empty name is not. Pairs are kept in the order
         // given, repeated names included.
         const std::size_t eq = v->find('=');
         if (eq == std::string::npos || eq == 0)
           r.error = "--set przyjmuje NAZWA=WARTOŚĆ, nie '" + *v + "'";
         else
           r.o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
       }
     }},
    {"--robot", "LITERY",
     "bez człowieka: odpowiada robot-pacjent, jedna litera na każdą próbę\n"
     "odpowiedzi, po kolei i od początku, w każdej sesji od pierwszej litery:\n"
     "r dobre słowo, w złe słowo, t nic, aż minie czas reakcji,\n"
     "p pauza na 10 sekund, e Esc, h l f prośba o podpowiedź klawiszem H\n"
     "(podpowiedzi włącza --set, np. CkPodpowiedzLitera=1); okno ustawień\n"
     "robot zatwierdza\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("liter")) {
         r.o.robot = true;
         r.o.policy = *v;
         // The order of the tests matters: an empty policy would also pass for "nothing but
         // pauses", so it is caught first. Then "pp" meets the second message and "ph" the third,
         // while "pt" is accepted, because t lets the reaction time run out.
         if (v->empty() || v->find_first_not_of("rwtpehlf") != std::string::npos)
           r.error = "--robot przyjmuje litery r, w, t, p, e, h, l i f, nie '" + *v + "'";
         else if (v->find_first_not_of('p') == std::string::npos)
           r.error = "--robot: same pauzy nigdy nie odpowiadają, więc sesja nigdy by się nie skończyła";
         else if (v->find_first_not_of("phlf") == std::string::npos)
           r.error =
               "--robot: same pauzy i prośby o podpowiedź nigdy nie odpowiadają, więc sesja nigdy by się "
               "nie skończyła";
       }
     }},
    {"--answers", "PLIK",
     "dobre słowa dla r i w: UTF-8, jedno słowo w wierszu (najwyżej\n"
     "4 MB, wiersze najwyżej po 256 bajtów)\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("pliku")) r.o.answersPath = *v;
     }},
    {"--fast", nullptr,
     "czas wirtualny: sesja biegnie tak szybko, jak pozwala komputer\n"
     "(wymaga --robot)\n",
     [](Reader& r) { r.o.fast = true; }},
    {"--start", "RRRR-MM-DDTGG:MM:SS",
     "przy --fast: zegar wirtualny rusza od tej chwili czasu lokalnego, więc\n"
     "to samo polecenie losuje te same zadania i pokazuje te same ekrany\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("daty i godziny")) {
         TDateTime start = 0;
         if (ParseStart(*v, start))
           r.o.start = start;
         else
           r.error =
               "--start przyjmuje RRRR-MM-DDTGG:MM:SS, na przykład 2026-01-05T09:30:00, nie '" + *v + "'";
       }
     }},
    {"--screen", "SZERxWYS",
     "rozmiar ekranu (domyślnie rozmiar wyświetlacza; bez wyświetlacza\n"
     "1024x768)\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("SZERxWYS")) {
         HostOptions& o = r.o;
         if (!ParseScreen(*v, o.screenWidth, o.screenHeight))
           r.error = "--screen przyjmuje SZERxWYS, na przykład 1024x768, nie '" + *v + "'";
         else if (o.screenWidth < kMinWidth || o.screenHeight < kMinHeight || o.screenWidth > kMaxSide ||
                  o.screenHeight > kMaxSide)
           r.error = "--screen: " + *v + " wykracza poza zakres od 320x240 do 16384x16384";
       }
     }},
    {"--screenshots", "FOLDER",
     "numerowany obraz PNG okna po każdym ruchu robota i każdej zmianie\n"
     "tego, co widać\n",
     [](Reader& r) { r.NonEmpty("folderu", r.o.screenshotsDir); }},
    {"--results", "PLIK",
     "dopisuje każdy rekord wyników do PLIKU jako jeden wiersz JSON, cały\n"
     "albo wcale; zwykły plik albo nowy, potok, z którego ktoś czyta, albo\n"
     "urządzenie jak /dev/null (domyślnie standardowe wyjście)\n",
     [](Reader& r) { r.NonEmpty("pliku", r.o.resultsPath); }},
    {"--defaults", nullptr,
     "zaczyna od domyślnych ustawień modułu, nie od tych, z którymi ruszyła\n"
     "ostatnia sesja (--set nadal działa)\n",
     [](Reader& r) { r.o.defaults = true; }},
    {"--remembered", nullptr,
     "przy --robot: zaczyna od zapamiętanych ustawień i zapamiętuje\n"
     "ustawienia robota (bez tej opcji robot zaczyna od domyślnych\n"
     "i zapamiętanych nie zmienia)\n",
     [](Reader& r) { r.o.remembered = true; }},
    {"--no-history", nullptr, "nie dopisuje wyników sesji do historii w folderze danych\n",
     [](Reader& r) { r.o.noHistory = true; }},
    {"--report", "PLIK",
     "zapisuje do PLIKU raport postępów z historii i dziennika modułu\n"
     "pacjenta (--patient; bez niej jedynego pacjenta, a przy kilku\n"
     "wiersz dla każdego): jedna strona HTML, taka jak z trv-report;\n"
     "nie prowadzi żadnej sesji; z --report także --from RRRR-MM-DD,\n"
     "--to RRRR-MM-DD i --with-robot, jak w trv-report\n",
     [](Reader& r) { r.NonEmpty("pliku", r.o.reportPath); }},
    {"--patient", "NAZWA",
     "sesje pacjenta o tej nazwie, bez okna wyboru pacjenta (gdy go\n"
     "jeszcze nie ma, powstaje); robot bez tej opcji ćwiczy jako pacjent\n"
     "\"robot\"\n",
     [](Reader& r) {
       if (const std::string* v = r.Value("nazwy")) {
         std::string name;
         std::string why;
         // What is stored is the name CleanPatientName hands back, not the argument as typed. On
         // refusal patient stays unset and its reason becomes part of the error.
         if (!CleanPatientName(*v, &name, &why))
           r.error = "--patient: " + why;
         else
           r.o.patient = name;
       }
     }},
    {"--export", "PLIK.zip",
     "zapisuje historię, ustawienia i dziennik pacjenta (--patient) do\n"
     "jednego pliku ZIP, który można zanieść terapeucie\n",
     [](Reader& r) { r.NonEmpty("pliku", r.o.exportPath); }},
    {"--import", "PLIK.zip",
     "dodaje sesje z takiego pliku do pacjenta o nazwie zapisanej w pliku\n"
     "(albo podanej w --patient); sesji, które już są, nie podwaja\n",
     [](Reader& r) { r.NonEmpty("pliku", r.o.importPath); }},
    // trv-report's own options, told of under --report.
    {"--from", "RRRR-MM-DD", nullptr, [](Reader& r) { ReportOption(r); }},
    {"--to", "RRRR-MM-DD", nullptr, [](Reader& r) { ReportOption(r); }},
    {"--with-robot", nullptr, nullptr, [](Reader& r) { r.o.reportOptions.push_back(r.arg); }},
    {"--quiet", nullptr, "bez opisu modułu i bez wierszy o przebiegu sesji\n",
     [](Reader& r) { r.o.quiet = true; }},
    {"--help", nullptr, "ten tekst\n", [](Reader& r) { r.o.help = true; }},
    {"-h", nullptr, nullptr, [](Reader& r) { r.o.help = true; }},
};

// Names must match exactly, letter case included. A value joined to the name, as in "--module=x",
// finds nothing here and is reported as an unknown option.
const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

// Characters of UTF-8 text.
std::size_t Width(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "ŚCIEŻKA" takes 9 bytes but
  // counts as 7, so padding by this width keeps the help column straight where the byte length
  // would shift it.
  for (const unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The usage text: its head, a line or more for each option in the table's order (the name and
// its value, then its help from the column kHelpColumn, on the next line when the name is too
// long), and its tail.
std::string MakeUsage() {
  constexpr std::size_t kHelpColumn = 23;
  std::string text = kUsageHead;
  for (const Option& option : kOptions) {
    // Aliases and the report's own options, such as -h and --from, have no help and get no line,
    // though they are still parsed.
    if (option.help == nullptr) continue;
    std::string line = std::string("  ") + option.name;
    if (option.value != nullptr) line += std::string(" ") + option.value;
    const std::size_t width = Width(line);
    // The comparison is strict, so at least one blank parts name and help. "  --module ŚCIEŻKA" is
    // 18 wide and gets 5 blanks, "  --screenshots FOLDER" is 22 and gets one; the 29 of --start
    // with its placeholder sends the help to the next line.
    text += width < kHelpColumn ? line + std::string(kHelpColumn - width, ' ')
                                : line + "\n" + std::string(kHelpColumn, ' ');
    const std::string help = option.help;
    for (std::size_t at = 0; at < help.size();) {
      // Relies on each help text ending in a line feed. Without it find returns npos, adding 1
      // wraps end round to 0, and the loop would start over without end.
      const std::size_t end = help.find('\n', at) + 1;
      // The first line already stands at the help column; only those after it need the indent.
      if (at > 0) text += std::string(kHelpColumn, ' ');
      text += help.substr(at, end - at);
      at = end;
    }
  }
  return text + kUsageTail;
}

}  // namespace

const char* HostUsage() {
  // Built on the first call and kept until the program ends, so the pointer returned stays valid
  // for callers to hold.
  static const std::string usage = MakeUsage();
  return usage.c_str();
}

// True when the policy has an r or a w, the letters that need the list of right words: "tr" gives
// true, "tp" false. ParseHostOptions then demands --answers.
bool PolicyAnswers(const std::string& policy) { return policy.find_first_of("rw") != std::string::npos; }

// Expects the arguments without the program's name, which would be refused as an unexpected
// argument. When error is set, the options may be filled only in part and are not to be used.
ParseResult ParseHostOptions(const std::vector<std::string>& args) {
  ParseResult result;
  HostOptions& o = result.options;
  std::set<std::string> seen;
  std::string& error = result.error;

  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& arg = args[i];
    // Only --set may be repeated. The set holds just what stands in an option's place: values
    // taken by a reader are skipped by the pass, so a value that looks like an option does not
    // count as one. A short option such as -h is not recorded. The check of --report below depends
    // on this ban on repeats.
    if (arg != "--set" && arg.rfind("--", 0) == 0 && !seen.insert(arg).second) {
      error = arg + " podano dwa razy";
      break;
    }
    if (const Option* option = FindOption(arg)) {
      // Filled by position, so the order here must follow the order of the members in Reader.
      Reader reader{args, i, arg, o, error};
      option->read(reader);
    } else if (arg.rfind("-", 0) == 0) {
      error = "nieznana opcja " + arg;
    } else {
      error = "nieoczekiwany argument '" + arg + "'";
    }
  }
  // With --help the combinations are not checked, so help can be asked for beside an incomplete
  // set of options. An error met during the pass is kept even then.
  if (!error.empty() || o.help) return result;

  // The number of arguments that --quiet (one) and --patient with its name (two) take up. It
  // serves to spot foreign options by counting: "--report r.html --quiet --from 2026-01-01" has 5
  // arguments, 2 for --report, 1 for --quiet and 2 in reportOptions, and passes; adding --fast
  // makes 6 and is refused.
  const std::size_t quietAndPatient = (seen.count("--quiet") ? 1u : 0u) + (o.patient ? 2u : 0u);
  // The first rule broken gives the message, so the order decides what the user reads: --start on
  // its own is told that it needs --fast, and only once that is added that --fast needs --robot. A
  // new option that may accompany --report, --export or --import must be added to their counts, or
  // it is refused.
  if (!o.reportPath.empty() && args.size() > 2u + quietAndPatient + o.reportOptions.size())
    error =
        "--report nie prowadzi sesji i nie przyjmuje innych opcji niż --quiet, --patient, --from, --to i "
        "--with-robot";
  else if (o.reportPath.empty() && !o.reportOptions.empty())
    error = o.reportOptions.front() + " wymaga --report";
  else if (!o.exportPath.empty() && !o.patient)
    error = "--export wymaga --patient NAZWA: plik zawiera dane jednego pacjenta";
  else if (!o.exportPath.empty() && args.size() > 2u + quietAndPatient)
    error = "--export nie prowadzi sesji i nie przyjmuje innych opcji niż --patient i --quiet";
  else if (!o.importPath.empty() && args.size() > 2u + quietAndPatient)
    error = "--import nie prowadzi sesji i nie przyjmuje innych opcji niż --patient i --quiet";
  else if (!o.answersPath.empty() && !o.robot)
    error = "--answers wymaga --robot";
  else if (o.start && !o.fast)
    error = "--start wymaga --fast: tylko zegar wirtualny może ruszyć od wybranej chwili";
  else if (o.remembered && !o.robot)
    error = "--remembered wymaga --robot: sesje z człowiekiem zawsze zaczynają od zapamiętanych ustawień";
  else if (o.fast && !o.robot)
    error = "--fast wymaga --robot: w czasie wirtualnym człowiek nie zdąży odpowiedzieć";
  else if (o.robot && PolicyAnswers(o.policy) && o.answersPath.empty())
    error = "--robot " + o.policy + " wymaga --answers PLIK: robot musi znać dobre słowa";
  return result;
}

}  // namespace trv
