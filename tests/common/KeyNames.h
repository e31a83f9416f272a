// Whether a help text names a key of the key table: the name as a word of its own (after a space
// or a bracket, before a space or a mark), with the text's runs of spaces and line breaks as one
// space, so that a name broken over two lines still counts.
#pragma once

#include <string>

namespace test_keys {

inline std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

inline bool NamesKey(const std::string& text, const std::string& name) {
  const std::string line = " " + OneLine(text) + " ";
  for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
    const char before = line[at - 1], after = line[at + name.size()];
    if ((before == ' ' || before == '(') && std::string(" ,;.:)").find(after) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace test_keys
