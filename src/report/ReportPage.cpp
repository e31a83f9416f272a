#include "report/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "report/TextTools.h"

namespace trv::report {

namespace {

constexpr double kWidth = 680, kHeight = 210;
constexpr double kLeft = 46, kRight = 14, kTop = 12, kBottom = 34;
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;

const char* const kStyle = R"(
@page { size: A4 portrait; margin: 14mm 13mm; }
* { box-sizing: border-box; }
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 10pt; color: #1a1a1a;
       margin: 0 auto; max-width: 184mm; padding: 6mm 0; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
h2 { font-size: 12.5pt; margin: 7mm 0 2mm; border-bottom: 1px solid #999; padding-bottom: 1mm; }
p { margin: 1.5mm 0; }
.meta { color: #444; }
.summary { display: flex; flex-wrap: wrap; gap: 2mm; margin: 3mm 0; }
.summary div { border: 1px solid #bbb; border-radius: 2mm; padding: 1.5mm 3mm; min-width: 36mm; }
.summary b { display: block; font-size: 13pt; }
figure { margin: 2mm 0 4mm; break-inside: avoid; page-break-inside: avoid; }
figcaption { font-weight: bold; margin-bottom: 1mm; }
svg { width: 100%; height: auto; display: block; }
svg text { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11px; fill: #333; }
table { border-collapse: collapse; width: 100%; font-size: 8.5pt; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 1mm 1.4mm; text-align: left; vertical-align: top; }
th { background: #eee; }
td.n { text-align: right; white-space: nowrap; }
.legend span { display: inline-block; margin-right: 5mm; }
.key { display: inline-block; width: 4mm; height: 2.4mm; margin-right: 1mm; vertical-align: middle; }
.notes { font-size: 8.5pt; color: #444; }
)";

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// One chart's frame: horizontal grid lines with their values, the session numbers below.
class Chart {
 public:
  Chart(double yMax, int count) : yMax_(yMax > 0 ? yMax : 1), count_(std::max(count, 1)) {}

  double X(double i) const { return kLeft + (i + 0.5) * kPlotWidth / count_; }
  double Y(double v) const { return kTop + kPlotHeight * (1 - std::clamp(v / yMax_, 0.0, 1.0)); }
  double Band() const { return kPlotWidth / count_; }

  std::string Open(const std::string& label) const {
    return "<svg viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) + "\" role=\"img\" aria-label=\"" +
           Html(label) + "\">";
  }
  // Grid lines at each of the values, written by text.
  std::string Grid(const std::vector<double>& values, const std::function<std::string(double)>& text) const {
    std::string out;
    for (const double v : values) {
      out += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(v)) +
             "\" y2=\"" + Num(Y(v)) + "\" stroke=\"#ddd\"/>";
      out += "<text x=\"" + Num(kLeft - 5) + "\" y=\"" + Num(Y(v) + 4) + "\" text-anchor=\"end\">" + text(v) +
             "</text>";
    }
    out += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(0)) +
           "\" y2=\"" + Num(Y(0)) + "\" stroke=\"#888\"/>";
    return out;
  }
  // Labels under the plot at about ten evenly spread places; label(i) gives the text of item i.
  std::string XLabels(const std::function<std::string(int)>& label, const std::string& axis) const {
    std::string out;
    const int step = std::max(1, static_cast<int>(std::ceil(count_ / 10.0)));
    for (int i = 0; i < count_; i += step)
      out += "<text x=\"" + Num(X(i)) + "\" y=\"" + Num(kHeight - kBottom + 14) +
             "\" text-anchor=\"middle\">" + label(i) + "</text>";
    out += "<text x=\"" + Num(kLeft + kPlotWidth / 2) + "\" y=\"" + Num(kHeight - 4) +
           "\" text-anchor=\"middle\">" + Html(axis) + "</text>";
    return out;
  }

 private:
  double yMax_;
  int count_;
};

std::vector<double> Steps(double max, int parts) {
  std::vector<double> out;
  for (int i = 1; i <= parts; ++i) out.push_back(max * i / parts);
  return out;
}

// A round step for a chart of four steps up to at least v: 1, 2, 2.5 or 5 times a power of ten.
double NiceStep(double v) {
  const double quarter = v > 0 ? v / 4 : 0.25;
  const double magnitude = std::pow(10.0, std::floor(std::log10(quarter)));
  for (const double m : {1.0, 2.0, 2.5, 5.0})
    if (quarter <= m * magnitude) return m * magnitude;
  return 10 * magnitude;
}

std::string Figure(const std::string& caption, const std::string& svg, const std::string& legend = "") {
  return "<figure><figcaption>" + Html(caption) + "</figcaption>" + svg + legend + "</figure>\n";
}

// A session's point on a line chart: the line alone shows nothing where a session has no
// neighbour (the first session, or one among sessions without that figure).
std::string Dot(double x, double y, const char* colour) {
  return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3\" fill=\"" + colour + "\"/>";
}

std::string ShareChart(const std::vector<Session>& s) {
  const Chart c(100, static_cast<int>(s.size()));
  std::string svg = c.Open("Odsetek dobrych odpowiedzi w kolejnych sesjach");
  svg += c.Grid({0, 25, 50, 75, 100}, [](double v) { return Decimal(v, 0) + "%"; });
  std::string points;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].total > 0) points += Num(c.X(static_cast<double>(i))) + "," + Num(c.Y(s[i].Share())) + " ";
  svg += "<polyline fill=\"none\" stroke=\"#1f6fb2\" stroke-width=\"2\" points=\"" + points + "\"/>";
  if (s.size() <= 120)
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i].total > 0) svg += Dot(c.X(static_cast<double>(i)), c.Y(s[i].Share()), "#1f6fb2");
  svg += c.XLabels([](int i) { return std::to_string(i + 1); }, "numer sesji");
  return Figure("Odsetek dobrych odpowiedzi w kolejnych sesjach", svg + "</svg>");
}

// Sessions on the sets stay off this chart: their numbers are categories (the table names them).
std::string LevelChart(const std::vector<Session>& s) {
  int top = 1;
  bool anySets = false;
  for (const Session& x : s) {
    anySets = anySets || x.mode.sets;
    if (!x.mode.sets) top = std::max({top, x.levelStart, x.levelStop});
  }
  const Chart c(top, static_cast<int>(s.size()));
  std::string svg = c.Open("Poziom na początku i na końcu sesji");
  std::vector<double> levels;
  const int step = std::max(1, top / 6);
  for (int l = step; l <= top; l += step) levels.push_back(l);
  svg += c.Grid(levels, [](double v) { return std::to_string(static_cast<int>(v)); });
  std::string start, stop, dots;
  const double w = std::max(1.0, c.Band() * 0.6);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].levelStop <= 0 || s[i].mode.sets) continue;
    const double x = c.X(static_cast<double>(i));
    if (s[i].levelStart > 0)
      start += "<rect x=\"" + Num(x - w / 2) + "\" y=\"" + Num(c.Y(s[i].levelStart) - 1.5) + "\" width=\"" +
               Num(w) + "\" height=\"3\" fill=\"#9aa5b1\"/>";
    stop += Num(x) + "," + Num(c.Y(s[i].levelStop)) + " ";
    if (s.size() <= 120) dots += Dot(x, c.Y(s[i].levelStop), "#c0392b");
  }
  svg += start + "<polyline fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\" points=\"" + stop + "\"/>" +
         dots;
  svg += c.XLabels([](int i) { return std::to_string(i + 1); }, "numer sesji");
  const std::string legend =
      "<p class=\"legend\"><span><i class=\"key\" style=\"background:#9aa5b1\"></i>poziom na początku</span>"
      "<span><i class=\"key\" style=\"background:#c0392b\"></i>poziom na końcu</span></p>" +
      std::string(anySets ? "<p class=\"notes\">Sesje na zestawach (kategoriach) nie mają poziomu; ich "
                            "kategorię podaje tabela sesji.</p>"
                          : "");
  return Figure("Poziom na początku i na końcu sesji", svg + "</svg>", legend);
}

std::string ReactionChart(const std::vector<Session>& s) {
  double top = 0;
  for (const Session& x : s)
    if (x.hasReaction) top = std::max(top, x.maxReaction);
  const double step = NiceStep(top);
  const Chart c(4 * step, static_cast<int>(s.size()));
  std::string svg = c.Open("Czas reakcji w sekundach");
  svg += c.Grid(Steps(4 * step, 4), [step](double v) {
    return Decimal(v, step < 1 ? 2 : step < 5 ? 1 : 0) + " s";
  });
  std::string mean, dots;
  const double w = std::clamp(c.Band() * 0.4, 1.0, 6.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!s[i].hasReaction) continue;
    const double x = c.X(static_cast<double>(i));
    // The range at least 3 high about its middle, so that a session whose reactions all took the
    // same time shows it too.
    const double top = c.Y(s[i].maxReaction), bottom = c.Y(s[i].minReaction);
    const double height = std::max(3.0, bottom - top);
    svg += "<rect x=\"" + Num(x - w / 2) + "\" y=\"" + Num((top + bottom - height) / 2) + "\" width=\"" +
           Num(w) + "\" height=\"" + Num(height) + "\" fill=\"#e0a040\"/>";
    mean += Num(x) + "," + Num(c.Y(s[i].meanReaction)) + " ";
    if (s.size() <= 120) dots += Dot(x, c.Y(s[i].meanReaction), "#7a4a00");
  }
  svg += "<polyline fill=\"none\" stroke=\"#7a4a00\" stroke-width=\"2\" points=\"" + mean + "\"/>" + dots;
  svg += c.XLabels([](int i) { return std::to_string(i + 1); }, "numer sesji");
  const std::string legend =
      "<p class=\"legend\"><span><i class=\"key\" style=\"background:#7a4a00\"></i>średni czas reakcji</span>"
      "<span><i class=\"key\" style=\"background:#e0a040\"></i>od najkrótszego do najdłuższego</span></p>";
  return Figure("Czas reakcji (odpowiedzi udzielone w czasie)", svg + "</svg>", legend);
}

std::string MinutesChart(const std::string& caption, const std::vector<PeriodMinutes>& periods, bool weeks) {
  if (periods.empty()) return "<p>" + Html(caption) + ": okres zbyt długi na wykres.</p>\n";
  double top = 0;
  for (const PeriodMinutes& p : periods) top = std::max(top, p.minutes);
  const double step = NiceStep(top);
  const Chart c(4 * step, static_cast<int>(periods.size()));
  std::string svg = c.Open(caption);
  svg += c.Grid(Steps(4 * step, 4), [step](double v) { return Decimal(v, step < 1 ? 2 : step < 5 ? 1 : 0); });
  const double w = std::max(0.8, c.Band() * 0.75);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    if (periods[i].minutes <= 0) continue;
    const double x = c.X(static_cast<double>(i));
    svg += "<rect x=\"" + Num(x - w / 2) + "\" y=\"" + Num(c.Y(periods[i].minutes)) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(c.Y(0) - c.Y(periods[i].minutes)) + "\" fill=\"#3c8d5a\"/>";
  }
  // Day and month; with the year's last two digits when the chart spans more than one year.
  int firstYear, lastYear, m, d;
  DecodeDate(periods.front().first, firstYear, m, d);
  DecodeDate(periods.back().first, lastYear, m, d);
  const std::size_t cut = firstYear == lastYear ? 5 : 8;
  svg += c.XLabels(
      [&](int i) {
        std::string date = PolishDate(periods[static_cast<std::size_t>(i)].first);
        if (cut == 8) date.erase(6, 2);
        return date.substr(0, cut);
      },
      weeks ? "tydzień od poniedziałku (dzień.miesiąc), minuty" : "dzień (dzień.miesiąc), minuty");
  return Figure(caption, svg + "</svg>");
}

std::string SessionList(const std::vector<int>& numbers, int count) {
  std::string out;
  for (const int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
  if (count > static_cast<int>(numbers.size()))
    out += " i " + std::to_string(count - static_cast<int>(numbers.size())) + " innych";
  return out;
}

std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

std::string Level(int v) { return v > 0 ? std::to_string(v) : "–"; }

// The levels at the start and the end, or in sets mode the categories' numbers and the name of the
// one the session ended on (the settings snapshot names only that one).
std::string LevelOrCategory(const Session& x) {
  if (!x.mode.sets) return Level(x.levelStart) + " → " + Level(x.levelStop);
  const std::string name = x.mode.category.empty() ? "" : Html(x.mode.category);
  if (x.levelStart > 0 && x.levelStop > 0 && x.levelStart != x.levelStop)
    return "kategorie nr " + std::to_string(x.levelStart) + " → " + std::to_string(x.levelStop) +
           (name.empty() ? "" : " (na końcu: " + name + ")");
  if (!name.empty()) return "kategoria: " + name;
  return x.levelStop > 0 ? "kategoria nr " + std::to_string(x.levelStop) : "kategoria";
}

std::string Percent(int part, int whole) {
  return whole > 0 ? Whole(static_cast<long long>(std::lround(100.0 * part / whole))) + "%" : "–";
}

const char* CueName(char cue) {
  return cue == 'h' ? "usłyszane słowo" : cue == 'l' ? "pierwsze litery" : "mniej słów do wyboru";
}

// The cues' section: shown only when some task had a cue.
std::string CueSection(const ProgressFigures& f) {
  if (f.cueWeeks.empty()) return {};
  std::string h = "<h2>Podpowiedzi</h2>\n";
  h += "<table><thead><tr><th>Tydzień od</th><th>Zadania</th><th>Dobrze od razu, bez podpowiedzi</th>"
       "<th>Z podpowiedzią</th><th>Dobrze po podpowiedzi</th><th>Dobrze w końcu</th></tr></thead><tbody>\n";
  for (const CueWeek& w : f.cueWeeks) {
    h += "<tr>" + Cell(PolishDate(w.first)) + Cell(Whole(w.tasks), true) +
         Cell(Percent(w.firstTryNoCue, w.tasks), true) + Cell(Whole(w.cued), true) +
         Cell(Percent(w.cuedRight, w.cued), true) + Cell(Percent(w.right, w.tasks), true) + "</tr>\n";
  }
  h += "</tbody></table>\n";
  const CueHelp* best = nullptr;
  for (const CueHelp& c : f.cueHelp)
    if (c.last > 0 && (!best || c.right * best->last > best->right * c.last)) best = &c;
  std::string list;
  for (const CueHelp& c : f.cueHelp)
    if (c.last > 0)
      list += std::string(list.empty() ? "" : ", ") + CueName(c.cue) + ": " + Whole(c.right) + " z " +
              Whole(c.last) + " (" + Percent(c.right, c.last) + ")";
  if (best)
    h += "<p>Najbardziej pomogła podpowiedź: <b>" + std::string(CueName(best->cue)) +
         "</b>. Dobre odpowiedzi po ostatniej podpowiedzi danego rodzaju: " + list + ".</p>\n";
  return h;
}

std::string SessionTable(const std::vector<Session>& s) {
  std::string h;
  h += "<table><thead><tr><th>Nr</th><th>Data i godzina</th><th>Minuty</th><th>Poziom albo kategoria</th>"
       "<th>Dobrze / źle / po czasie</th><th>Dobrze</th><th>Czas reakcji [s] średnio (zakres)</th>"
       "<th>Wskaźnik</th><th>Co znaczy</th></tr></thead><tbody>\n";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Session& x = s[i];
    const std::string reaction = x.hasReaction
                                     ? Decimal(x.meanReaction, 1) + " (" + Decimal(x.minReaction, 1) + "–" +
                                           Decimal(x.maxReaction, 1) + ")"
                                     : "–";
    h += "<tr>" + Cell(std::to_string(i + 1), true) + Cell(PolishDateTime(x.start)) +
         Cell(Decimal(x.Minutes(), 1), true) + Cell(LevelOrCategory(x)) +
         Cell(std::to_string(x.correct) + " / " + std::to_string(x.incorrect) + " / " +
                  std::to_string(x.timeExp),
              true) +
         Cell(x.total > 0 ? Decimal(x.Share(), 1) + "%" : "–", true) + Cell(reaction, true) +
         Cell(x.hasScore ? Decimal(x.score, 1) + (x.scoreFromTasks ? "*" : "") : "–", true) +
         Cell(Html(ExplainIndex(x))) + "</tr>\n";
  }
  h += "</tbody></table>\n";
  h +=
      "<p class=\"notes\">Źle: odpowiedzi błędne, także po czasie. Czas reakcji liczy odpowiedzi udzielone w "
      "czasie (dobre i złe); minuty to czas pracy sesji. Wskaźnik z gwiazdką (*) obliczono z zadań "
      "sesji, bo historia wyników programu go nie zawiera.</p>\n";
  return h;
}

}  // namespace

std::string ReportPage(const ProgressFigures& f, const PageOptions& o, const Notes& notes) {
  const std::vector<Session>& s = f.sessions;
  std::string h = "<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\">";
  h += "<title>Raport postępów" + (o.patient.empty() ? "" : " – " + Html(o.patient)) + "</title>";
  h += "<style>" + std::string(kStyle) + "</style></head><body>\n";
  h += "<h1>Raport postępów: nazywanie obrazków</h1>\n";
  if (!o.patient.empty()) h += "<p><b>Pacjent:</b> " + Html(o.patient) + "</p>\n";
  std::string period;
  if (!s.empty()) period = PolishDate(s.front().start) + " – " + PolishDate(s.back().start);
  if (o.from > 0 || o.to > 0)
    period += " (wybrano: " + (o.from > 0 ? "od " + PolishDate(o.from) : std::string()) +
              (o.from > 0 && o.to > 0 ? " " : "") + (o.to > 0 ? "do " + PolishDate(o.to) : std::string()) +
              ")";
  h += "<p class=\"meta\">Okres: " + (period.empty() ? std::string("brak sesji") : period) +
       ". Raport z dnia " + PolishDateTime(o.made) + ". Czas lokalny.</p>\n";

  long long total = 0, correct = 0, timeExp = 0;
  double minutes = 0;
  int practisedDays = 0;
  for (const Session& x : s) {
    total += x.total;
    correct += x.correct;
    timeExp += x.timeExp;
    minutes += x.Minutes();
  }
  for (const PeriodMinutes& d : f.days) practisedDays += d.sessions > 0 ? 1 : 0;
  h += "<div class=\"summary\">";
  h += "<div>Sesje<b>" + Whole(static_cast<long long>(s.size())) + "</b></div>";
  if (!f.days.empty()) h += "<div>Dni z ćwiczeniami<b>" + Whole(practisedDays) + "</b></div>";
  h += "<div>Czas pracy<b>" + Decimal(minutes, 0) + " min</b></div>";
  h += "<div>Zadania<b>" + Whole(total) + "</b></div>";
  h += "<div>Dobrze<b>" +
       (total > 0 ? Decimal(100.0 * static_cast<double>(correct) / static_cast<double>(total), 1) + "%"
                  : "–") +
       "</b></div>";
  h += "<div>Po czasie<b>" + Whole(timeExp) + "</b></div>";
  h += "</div>\n";
  h += "<p><b>Wskaźnik</b> sesji łączy trafność z poprawkami i przekroczeniami czasu: 100 znaczy "
       "wszystkie odpowiedzi dobre, bez poprawek i w czasie; 0 – połowa odpowiedzi dobra; wartości "
       "ujemne – mniej niż połowa (najniżej −100). Poprawki i przekroczenia czasu zbliżają wskaźnik do "
       "zera.</p>\n";

  if (!s.empty()) {
    h += "<h2>Wykresy</h2>\n";
    h += ShareChart(s) + LevelChart(s) + ReactionChart(s);
    h += MinutesChart("Minuty ćwiczeń dziennie", f.days, false);
    h += MinutesChart("Minuty ćwiczeń tygodniowo", f.weeks, true);
  }

  h += "<h2>Słowa najczęściej mylone</h2>\n";
  if (f.missed.empty()) {
    h += f.tasks > 0 ? "<p>Żadne słowo nie zostało pomylone.</p>\n"
                     : "<p>Brak plików zadań w tym okresie.</p>\n";
  } else {
    h += "<table><thead><tr><th>Słowo</th><th>Pomyłki</th><th>Pokazane</th><th>Sesje z pomyłką "
         "(numery)</th></tr>"
         "</thead><tbody>\n";
    for (std::size_t i = 0; i < f.missed.size() && i < kListedWords; ++i) {
      const WordFigures& w = f.missed[i];
      h += "<tr>" + Cell(Html(w.word)) + Cell(Whole(w.missed), true) + Cell(Whole(w.shown), true) +
           Cell(SessionList(w.missedIn, w.missedSessions)) + "</tr>\n";
    }
    h += "</tbody></table>\n";
    if (f.missed.size() > kListedWords)
      h += "<p>Oraz " + Whole(static_cast<long long>(f.missed.size() - kListedWords)) +
           " innych słów z pomyłkami.</p>\n";
  }
  h += "<h2>Słowa zawsze dobrze</h2>\n";
  if (f.alwaysRight.empty()) {
    h += "<p>Brak.</p>\n";
  } else {
    std::string list;
    for (std::size_t i = 0; i < f.alwaysRight.size() && i < 3 * kListedWords; ++i)
      list += (i ? ", " : "") + Html(f.alwaysRight[i].word) + " (" + Whole(f.alwaysRight[i].shown) + "×)";
    if (f.alwaysRight.size() > 3 * kListedWords)
      list += " i " + Whole(static_cast<long long>(f.alwaysRight.size() - 3 * kListedWords)) + " innych";
    h += "<p>" + list + ".</p>\n";
  }
  if (f.wordsCut) h += "<p>Słów było więcej niż " + Whole(kMaxWords) + "; dalsze nie są liczone.</p>\n";

  h += CueSection(f);

  h += "<h2>Sesje</h2>\n";
  h += s.empty() ? "<p>Brak sesji w tym okresie.</p>\n" : SessionTable(s);

  if (!notes.Lines().empty()) {
    h += "<h2>Uwagi o danych</h2>\n<ul class=\"notes\">";
    for (const std::string& n : notes.Lines()) h += "<li>" + Html(n) + "</li>";
    if (notes.Dropped() > 0)
      h += "<li>… i " + Whole(static_cast<long long>(notes.Dropped())) + " dalszych uwag.</li>";
    h += "</ul>\n";
  }
  h += "</body></html>\n";
  return h;
}

}  // namespace trv::report
