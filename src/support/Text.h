// Small text helpers shared by the module, trv-host and the tools. Texts are bytes (Windows-1250
// in the module); nothing here depends on the encoding beyond ASCII.
#pragma once

#include <string>

namespace trv {

// text without its leading and trailing spaces (only ' '): the words and sentences of a task
// (a tile's word, the slot's text).
std::string TrimSpaces(const std::string& text);
// text without its leading and trailing blanks and control characters (bytes up to 0x20): what
// a person typed or a line of a file held.
std::string TrimBlanks(const std::string& text);
// text with every occurrence of from replaced by to, left to right, never within what was put
// in; an empty from changes nothing.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

}  // namespace trv
