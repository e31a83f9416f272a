// The dots that stand for a word in the empty answer slot, as the exercise window shows them and
// trv-host's robot reads them.
#pragma once

#include <string>

namespace trv {

// One more dot than word has characters, with the word's spaces kept in place among the first
// ones; "..." for a word of fewer than three characters.
std::string DotsPattern(const std::string& word);

}  // namespace trv
