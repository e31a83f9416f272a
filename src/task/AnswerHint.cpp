/*
 * Gathers the ways to move a word and to confirm it in two lists that follow the settings, then
 * sets each list in brackets into a fixed Polish sentence.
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
  // Two ways give "a albo b", three give "a, b albo c".
  for (std::size_t i = 1; i < ways.size(); ++i) text += (i + 1 == ways.size() ? " albo " : ", ") + ways[i];
  return " (" + text + ")";
}

}  // namespace

namespace trv {

std::string AnswerHint(bool keyboard, bool mouse, bool touch) {
  std::vector<std::string> move;
  std::vector<std::string> confirm;
  if (keyboard) {
    move.emplace_back("Insert");
    confirm.emplace_back("Enter");
  }
  if (mouse) {
    move.emplace_back("kliknij ramkę");
    confirm.emplace_back("GOTOWE");
  }
  // Dragging adds no way to confirm, so with touch alone the confirm step has no brackets.
  if (mouse || touch) move.emplace_back("przeciągnij");
  return Utf8ToCp1250("Wskaż słowo  ·  przenieś je do ramki" + Ways(move) + "  ·  zatwierdź" + Ways(confirm) +
                      "  ·  pomoc: F1");
}

}  // namespace trv
