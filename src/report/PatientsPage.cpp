/*
 * Builds the page as one string: the head with its inline style, a line on when it was made, then
 * a table row for each patient, summed from that patient's sessions. The sessions must be sorted
 * by start, as ProgressBuilder::Build leaves them, because the first and last ones give the period
 * and the level.
 */
#include "report/PatientsPage.h"

#include "report/TextTools.h"

namespace trv::report {

namespace {

// max-width matches the printed width: 210 mm of A4 less two margins of 13 mm is 184 mm.
const char* const kPatientsStyle = R"(
@page { size: A4 portrait; margin: 14mm 13mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10.5pt; margin: 0 auto;
       max-width: 184mm; padding: 6mm 0; color: #1a1a1a; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
.meta { color: #444; }
table { border-collapse: collapse; width: 100%; margin-top: 4mm; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 1.2mm 1.6mm; text-align: left; }
th { background: #eee; }
td.n { text-align: right; white-space: nowrap; }
code { white-space: nowrap; }
)";

// Puts text in as it is, so the caller must pass anything from outside through Html first.
std::string Cell(const std::string& text, bool number) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

}  // namespace

std::string PatientsPage(const std::vector<PatientFigures>& patients, TDateTime made) {
  std::string h = "<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\">";
  h += "<title>Raport postępów – wszyscy pacjenci</title><style>" + std::string(kPatientsStyle) +
       "</style></head><body>\n<h1>Raport postępów: wszyscy pacjenci</h1>\n";
  h += "<p class=\"meta\">Pacjenci: " + Whole(static_cast<long long>(patients.size())) + ". Raport z dnia " +
       PolishDateTime(made) +
       ". Czas lokalny. Raport jednego pacjenta: <code>trv-host --report PLIK --patient "
       "NAZWA</code>.</p>\n";
  h += "<table><thead><tr><th>Pacjent</th><th>Sesje</th><th>Okres</th><th>Czas pracy</th><th>Dobrze</th>"
       "<th>Poziom ostatniej sesji</th></tr></thead><tbody>\n";
  for (const PatientFigures& p : patients) {
    const std::vector<Session>& s = p.figures.sessions;
    // The share comes from the summed tasks, not from a mean of the sessions' shares: 9 of 10 and
    // 10 of 30 give 19 of 40, 47.5%.
    long long total = 0, correct = 0;
    double minutes = 0;
    for (const Session& x : s) {
      total += x.total;
      correct += x.correct;
      minutes += x.Minutes();
    }
    // When mode.sets is true, levelStop can hold a category instead of a level, so a dash is
    // shown. The empty test must come first, since back() needs a session.
    const bool level = !s.empty() && !s.back().mode.sets && s.back().levelStop > 0;
    // A patient without sessions still gets a row, with "brak sesji" and dashes; testing total
    // avoids a division by zero.
    h += "<tr>" + Cell(Html(p.name), false) + Cell(Whole(static_cast<long long>(s.size())), true) +
         Cell(s.empty() ? "brak sesji" : PolishDate(s.front().start) + " – " + PolishDate(s.back().start),
              false) +
         Cell(Decimal(minutes, 0) + " min", true) +
         Cell(total > 0 ? Decimal(100.0 * static_cast<double>(correct) / static_cast<double>(total), 1) + "%"
                        : "–",
              true) +
         Cell(level ? Whole(s.back().levelStop) : "–", true) + "</tr>\n";
  }
  h += "</tbody></table>\n</body></html>\n";
  return h;
}

}  // namespace trv::report
