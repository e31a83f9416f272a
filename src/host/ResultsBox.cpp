/*
 * Composes the results text from the session record and, where given, the task file's session.
 * ResultsBoxText picks either a short notice or the full list built by Figures, then adds the
 * warning about lost history. Figures appends its lines in display order, so moving a block moves
 * it on screen. For reaction times and the way the session ended, the task file's data goes before
 * the record's.
 */
#include "host/ResultsBox.h"

#include <cmath>
#include <cstdio>

#include "platform/DateTime.h"
#include "report/SetsMode.h"

namespace trv {

namespace {

// value with one decimal, a comma before it; never "-0,0".
std::string Decimal(double value) {
  if (!std::isfinite(value)) return "-";
  char text[64];
  // Rounding before printing matters for exact halves: 0.25 becomes 3 / 10 and prints 0.3, where
  // "%.1f" alone would usually give 0.2.
  std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10);  // halves away from zero
  std::string s = text;
  // A small negative such as -0.04 rounds to negative zero, which would print with its sign.
  if (s == "-0.0") s = "0.0";
  const std::size_t dot = s.find('.');
  if (dot != std::string::npos) s[dot] = ',';
  return s;
}

std::string Seconds(double value) { return Decimal(value) + " s"; }

// Category number n (from 1) as the settings panel names it, else the snapshot's name when it is
// the one the session ended on, else its number.
std::string CategoryName(int n, const std::vector<std::string>& categories, const std::string& last,
                         bool isLast) {
  // Numbers start at 1 and the vector at 0. The snapshot's name fits only the final category, so
  // without a list a range may read "nr 2 - " followed by that name.
  if (n >= 1 && n <= static_cast<int>(categories.size())) return categories[static_cast<std::size_t>(n - 1)];
  if (isLast && !last.empty()) return last;
  return "nr " + std::to_string(n);
}

// tasks may be null; every use tests the pointer before the field it needs.
std::string Figures(const TRN_RESULTS& r, const std::string& settings,
                    const std::vector<std::string>& categories, const report::Session* tasks) {
  std::string text = "Wyniki treningu\n\n";
  text += "Zadania: " + std::to_string(r.Total) + "\n";
  text += "Poprawne: " + std::to_string(r.Correct);
  // A session the user ended before any task gets here with Total 0, so the division needs this
  // guard. With 3 right of 8, 37.5 is shown as 38%.
  if (r.Total > 0) {
    const double share = 100.0 * r.Correct / r.Total;
    text += " (" + std::to_string(static_cast<long>(std::lround(share))) + "% zadań)";
  }
  if (tasks && tasks->tasksRecorded > 0)
    text += "\nDobrze za pierwszym razem: " + std::to_string(tasks->firstTryRight) + " z " +
            std::to_string(tasks->tasksRecorded) + " (" +
            std::to_string(static_cast<long>(std::lround(tasks->FirstTryShare()))) + "% zadań)";
  text += "\nBłędne: " + std::to_string(r.Incorrect) + "\n";
  text += "Przekroczony czas: " + std::to_string(r.TimeExp) + "\n";
  text += "Poprawki: " + std::to_string(r.Corrections) + "\n";
  text += "Pauzy: " + std::to_string(r.Pauses) + "\n";
  // Used twice: it decides whether the levels or categories are printed from the record, and at
  // the end whether there is an index to show.
  const bool levelClosed = r.LevelStart != 100 && r.Total > 0;
  const report::SetsMode mode = report::SetsModeOf(settings);
  if (!mode.sets)
    text += "Poziomy: " +
            (levelClosed ? std::to_string(r.LevelStart) + " - " + std::to_string(r.LevelStop)
                         : std::string("-")) +
            "\n";
  else if (levelClosed && r.LevelStart != r.LevelStop)
    text += "Kategorie: " + CategoryName(r.LevelStart, categories, mode.category, false) + " - " +
            CategoryName(r.LevelStop, categories, mode.category, true) + "\n";
  else if (levelClosed)
    text += "Kategoria: " + CategoryName(r.LevelStop, categories, mode.category, true) + "\n";
  else
    text += "Kategoria: " + (mode.category.empty() ? std::string("-") : mode.category) + "\n";
  text += "Czas pracy: " + FormatLongTime(r.WorkTime) + "\n";
  // The sources are tried in order: the task file, the record with its mean, the record without
  // it, and then a dash. A record with shortest 1.0, longest 3.0 and mean 0.8 loses only the mean;
  // a NaN mean fails the same comparisons.
  if (tasks && tasks->reactionCount > 0) {
    text += "Czas reakcji (od pokazania zadania do ostatniej odpowiedzi, odpowiedzi w czasie): najkrótszy " +
            Seconds(tasks->minReaction) + ", średni " + Seconds(tasks->meanReaction) + ", najdłuższy " +
            Seconds(tasks->maxReaction) + "\n";
    // First answers have their own count, so this line can be absent while the one above is shown.
    if (tasks->firstReactionCount > 0)
      text += "Czas do pierwszej odpowiedzi: średnio " + Seconds(tasks->firstReactionMean) + "\n";
  } else if (r.Total > r.TimeExp && r.MeanReaction >= r.MinReaction && r.MeanReaction <= r.MaxReaction)
    text += "Czas reakcji: najkrótszy " + Seconds(r.MinReaction) + ", średni " + Seconds(r.MeanReaction) +
            ", najdłuższy " + Seconds(r.MaxReaction) + "\n";
  else if (r.Total > r.TimeExp)
    text += "Czas reakcji: najkrótszy " + Seconds(r.MinReaction) + ", najdłuższy " + Seconds(r.MaxReaction) +
            "\n";
  else if (r.Total > 0)
    text += "Czas reakcji: - (na żadne zadanie nie odpowiedziano w czasie)\n";
  else
    text += "Czas reakcji: -\n";
  // The record can only tell a user's break, so it is asked only when the task file names no end.
  const trv::SessionEnd end = tasks && tasks->end != trv::SessionEnd::kNone ? tasks->end
                              : r.UsrBreak                                  ? trv::SessionEnd::kUser
                                                                            : trv::SessionEnd::kNone;
  // The detail belongs to the task file's end; an end taken from UsrBreak is printed without one.
  if (end != trv::SessionEnd::kNone)
    text += "Koniec: " + report::EndText(end, tasks && tasks->end == end ? tasks->endDetail : "") + "\n";
  // Returns before the scale explanation, which would make no sense without an index.
  if (!levelClosed) {
    text += "Wskaźnik: -\nWskaźnika nie ma: nie odpowiedziano na żadne zadanie.";
    return text;
  }
  text += "Wskaźnik: " + Decimal(r.Score) + " (w skali od -100 do 100)\n";
  text +=
      "100 to wszystkie odpowiedzi poprawne bez poprawek i przekroczeń czasu, 0 to połowa "
      "odpowiedzi poprawnych, wynik ujemny to mniej niż połowa; poprawki i przekroczenia czasu "
      "przybliżają wynik do zera.";
  return text;
}

}  // namespace

std::string ResultsBoxText(const TRN_RESULTS& r, const std::string& lostHistory, const std::string& settings,
                           const std::vector<std::string>& categories, const report::Session* tasks) {
  std::string text;
  // Both conditions count: a session with no task that the user broke off still gets the full
  // figures, with dashes where nothing can be computed.
  if (r.Total == 0 && !r.UsrBreak) {
    text = "Trening się nie odbył: nie pokazano żadnego zadania.";
    if (tasks && tasks->end != trv::SessionEnd::kNone)
      text += "\n" + report::EndText(tasks->end, tasks->endDetail);
  } else {
    text = Figures(r, settings, categories, tasks);
  }
  // Added after either form of the text, so the loss is also told when no task was shown.
  if (!lostHistory.empty()) text += "\n\nUwaga: tej sesji nie zapisano w historii (" + lostHistory + ").";
  return text;
}

}  // namespace trv
