// The results box's text for records of the kinds a session ends with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/ResultsBox.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

struct BoxCase {
  const char* name;
  TRN_RESULTS record;
  const char* lostHistory;
  const char* settings;            // the record's Props
  std::vector<const char*> lines;  // whole lines of the text, in this order
  std::vector<const char*> absent;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

TRN_RESULTS Record(int total, int correct, int timeExp, int corrections, float score, float min, float mean,
                   float max, bool userBreak = true) {
  TRN_RESULTS r{};
  r.Total = total;
  r.Correct = correct;
  r.Incorrect = total - correct;
  r.TimeExp = timeExp;
  r.Corrections = corrections;
  r.Score = score;
  r.MinReaction = min;
  r.MeanReaction = mean;
  r.MaxReaction = max;
  r.LevelStart = total ? 1 : 100;
  r.LevelStop = total ? 2 : 0;
  r.WorkTime = 95 * kSecond;
  r.UsrBreak = userBreak;
  return r;
}

class ResultsBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(ResultsBoxTest, ShowsTheFiguresAPersonReads) {
  const std::string text =
      "\n" + trv::ResultsBoxText(GetParam().record, GetParam().lostHistory, GetParam().settings) + "\n";
  std::size_t at = 0;
  for (const char* line : GetParam().lines) {
    const std::size_t found = text.find("\n" + std::string(line) + "\n", at);
    ASSERT_NE(found, std::string::npos) << "'" << line << "' (in this order) in\n" << text;
    at = found + 1;
  }
  for (const char* part : GetParam().absent)
    EXPECT_EQ(text.find(part), std::string::npos) << part << " in\n" << text;
}

const char* const kMeaning =
    "100 to wszystkie odpowiedzi poprawne bez poprawek i przekroczeń czasu, 0 to połowa odpowiedzi "
    "poprawnych, wynik ujemny to mniej niż połowa; poprawki i przekroczenia czasu przybliżają wynik do zera.";

INSTANTIATE_TEST_SUITE_P(
    Records, ResultsBoxTest,
    testing::Values(
        // Three right in 5, 7 and 9 s and one wrong in 4 s: the mean 5.25 shows as 5,3.
        BoxCase{"three_of_four",
                Record(4, 3, 0, 0, 50, 4, 5.25f, 9),
                "",
                "",
                {"Wyniki treningu", "", "Zadania: 4", "Poprawne: 3 (75% zadań)", "Błędne: 1",
                 "Przekroczony czas: 0", "Poprawki: 0", "Pauzy: 0", "Poziomy: 1 - 2", "Czas pracy: 0:01:35",
                 "Czas reakcji: najkrótszy 4,0 s, średni 5,3 s, najdłuższy 9,0 s",
                 "Wskaźnik: 50,0 (w skali od -100 do 100)", kMeaning},
                {}},
        BoxCase{"two_of_three_negative",
                Record(3, 1, 0, 2, -13.888889f, 2, 0.6666667f, 3),
                "",
                "",
                // The record's mean (right answers summed, every answer counted) lies below its
                // shortest: it is left out rather than shown.
                {"Poprawne: 1 (33% zadań)", "Poprawki: 2", "Czas reakcji: najkrótszy 2,0 s, najdłuższy 3,0 s",
                 "Wskaźnik: -13,9 (w skali od -100 do 100)", kMeaning},
                {"-13.9", "0,7"}},
        BoxCase{
            "two_of_three", Record(3, 2, 0, 0, 33.333f, 2, 2, 2), "", "", {"Poprawne: 2 (67% zadań)"}, {}},
        // An index that rounds to nothing is 0,0, not -0,0.
        BoxCase{"half",
                Record(2, 1, 0, 0, -0.01f, 2, 1, 2),
                "",
                "",
                {"Wskaźnik: 0,0 (w skali od -100 do 100)"},
                {"-0,0"}},
        BoxCase{"all_timed_out",
                Record(2, 0, 2, 0, -55.555557f, 1, 0, 0),
                "",
                "",
                {"Czas reakcji: - (na żadne zadanie nie odpowiedziano w czasie)"},
                {"najkrótszy"}},
        // Esc before the first answer: no level closed, so no share, times or index.
        BoxCase{"nothing_recorded",
                Record(0, 0, 0, 0, 0, 60, 0, 0),
                "",
                "",
                {"Zadania: 0", "Poprawne: 0", "Poziomy: -", "Czas reakcji: -",
                 "Koniec: Zakończona klawiszem Esc (pacjent albo terapeuta).", "Wskaźnik: -",
                 "Wskaźnika nie ma: nie odpowiedziano na żadne zadanie."},
                {"%", "najkrótszy", "skali", "historii"}},
        // No task could be drawn (the window said why) and nobody pressed Esc: one line, no zeros.
        BoxCase{"could_not_start",
                Record(0, 0, 0, 0, 0, 60, 0, 0, false),
                "/data/trv-host-history.jsonl",
                "",
                {"Trening się nie odbył: nie pokazano żadnego zadania.", "",
                 "Uwaga: tej sesji nie zapisano w historii (/data/trv-host-history.jsonl)."},
                {"Zadania", "Wskaźnik", "Czas"}},
        // A record that did not reach the history: said last.
        BoxCase{"history_lost",
                Record(4, 4, 0, 0, 100, 2, 2, 2),
                "/data/trv-host-history.jsonl",
                "",
                {"Wskaźnik: 100,0 (w skali od -100 do 100)", kMeaning, "",
                 "Uwaga: tej sesji nie zapisano w historii (/data/trv-host-history.jsonl)."},
                {}}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// With the session's lines of the task file: the answers right at the first try, the reaction
// times from the task file in place of the record's (which here contradict each other: the
// 23-hour record, mean 1.33 with shortest and longest 2), and why the session ended.
TEST(ResultsBoxTasks, TakeTheFiguresFromTheTaskFile) {
  TRN_RESULTS r = Record(3, 2, 0, 1, 20, 2, 1.33f, 2, false);
  trv::report::Session tasks;
  tasks.tasksRecorded = 3;
  tasks.firstTryRight = 1;
  tasks.reactionCount = 3;
  tasks.hasReaction = true;
  tasks.minReaction = 2;
  tasks.meanReaction = 17;
  tasks.maxReaction = 45.25;
  tasks.firstReactionCount = 3;
  tasks.firstReactionMean = 4;
  tasks.end = trv::SessionEnd::kNoMaterial;
  tasks.endDetail = "grupa 3 listy poziomów jest pusta";
  const std::string text = trv::ResultsBoxText(r, "", "", {}, &tasks);
  for (const char* line :
       {"\nPoprawne: 2 (67% zadań)\nDobrze za pierwszym razem: 1 z 3 (33% zadań)\n",
        "\nCzas reakcji (od pokazania zadania do ostatniej odpowiedzi, odpowiedzi w czasie): najkrótszy 2,0 "
        "s, "
        "średni 17,0 s, najdłuższy 45,3 s\nCzas do pierwszej odpowiedzi: średnio 4,0 s\n",
        "\nKoniec: Skończył się materiał do ćwiczeń (grupa 3 listy poziomów jest pusta).\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(text.find("1,3"), std::string::npos) << text;
  // A session that could not start says why.
  const std::string none = trv::ResultsBoxText(Record(0, 0, 0, 0, 0, 60, 0, 0, false), "", "", {}, &tasks);
  EXPECT_EQ(
      none,
      "Trening się nie odbył: nie pokazano żadnego zadania.\nSkończył się materiał do ćwiczeń (grupa 3 listy "
      "poziomów jest pusta).");
}

// Sets mode: the level fields hold the categories' numbers (the lowest closed, the last closed);
// the box names them as the panel's list does, else by the snapshot's category (the one the
// session ended on) or by number; levels mode keeps its levels.
TEST(ResultsBoxSets, NamesTheCategoriesAsThePanelDoes) {
  const std::vector<std::string> panel = {"Ludzie",  "Owoce i warzywa", "Jedzenie",
                                          "Dom",     "Klimat",          "Rośliny i zwierzęta",
                                          "Ubrania", "Transport",       "Przedmioty różne"};
  const std::string sets = "ZirwantelosCBKategoria=Przedmioty różne; ZirwantelosCkZestawy=1; ";
  struct {
    int start, stop, total;
    std::string settings;
    std::vector<std::string> categories;
    std::string line;
  } const cases[] = {
      {8, 8, 4, sets, panel, "Kategoria: Transport"},
      {8, 9, 4, sets, panel, "Kategorie: Transport - Przedmioty różne"},
      {8, 9, 4, sets, {}, "Kategorie: nr 8 - Przedmioty różne"},
      {2, 2, 4, "ZirwantelosCkZestawy=1; ", {}, "Kategoria: nr 2"},
      {100, 0, 0, "CBKategoria=Transport;CkZestawy=1;", {}, "Kategoria: Transport"},  // the day log's form
      {8, 9, 4, "ZirwantelosCBKategoria=Transport; ZirwantelosCkZestawy=0; ", panel, "Poziomy: 8 - 9"},
  };
  for (const auto& c : cases) {
    TRN_RESULTS r = Record(c.total, c.total, 0, 0, 100, 2, 2, 2);
    r.LevelStart = c.start;
    r.LevelStop = c.stop;
    const std::string text = "\n" + trv::ResultsBoxText(r, "", c.settings, c.categories) + "\n";
    EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << c.line << " in\n" << text;
    EXPECT_EQ(text.find(c.line.rfind("Poziomy", 0) == 0 ? "Kategori" : "Poziomy"), std::string::npos) << text;
  }
}

}  // namespace
