/*
 * Builds the hint for one answer step in UTF-8: the switch picks the sentence and collects the
 * ways that the three flags allow, Ways joins them in brackets, and the result is returned in
 * Windows-1250.
 */
#include "task/AnswerHint.h"

#include <cstddef>
#include <vector>

#include "platform/Cp1250.h"

namespace {

// " (a, b albo c)" after a step, or nothing when no way is on.
std::string Ways(const std::vector<std::string>& ways) {
  if (ways.empty()) return "";
  std::string text = ways.front();
  // With two ways the first joint is already the last, giving " (a albo b)"; a single way gets no
  // joint.
  for (std::size_t i = 1; i < ways.size(); ++i) text += (i + 1 == ways.size() ? " albo " : ", ") + ways[i];
  return " (" + text + ")";
}

}  // namespace

namespace trv {

std::string AnswerHint(AnswerStep step, bool keyboard, bool mouse, bool touch) {
  std::vector<std::string> ways;
  std::string text;
  switch (step) {
    case AnswerStep::kPickWordFirst:
      // This step returns at once and lists no ways, whatever the flags are.
      return Utf8ToCp1250("Najpierw wskaż słowo");
    case AnswerStep::kPickWord:
      text = "Wskaż słowo";
      if (mouse || touch) ways.emplace_back("kliknij je");
      if (keyboard) ways.emplace_back("strzałki");
      break;
    case AnswerStep::kMoveWord:
      text = "Przenieś słowo do ramki";
      if (mouse) ways.emplace_back("kliknij ramkę");
      if (mouse || touch) ways.emplace_back("przeciągnij");
      if (keyboard) ways.emplace_back("Insert");
      break;
    case AnswerStep::kPickSlot:
      text = "Wskaż ramkę ze słowem";
      if (mouse) ways.emplace_back("kliknij ją");
      if (keyboard) ways.emplace_back("strzałki");
      break;
    case AnswerStep::kConfirm:
      text = "Zatwierdź";
      if (mouse) ways.emplace_back("GOTOWE");
      if (keyboard) ways.emplace_back("Enter");
      break;
  }
  return Utf8ToCp1250(text + Ways(ways));
}

}  // namespace trv
