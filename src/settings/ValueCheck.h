// The check that a value edit of the settings panel runs when it loses the focus: the trimmed
// text must be a run of the digits 0 to 9 whose number lies within the range of the edit's
// up-down. Plain text in, a verdict out; the panel shows the message and puts the saved text back.
//
// All texts are Windows-1250 bytes.
#pragma once

#include <string>

namespace trv {

struct ValueVerdict {
  bool accepted = false;
  int value = 0;        // the number, when accepted
  std::string message;  // the error message to show, when not
};

// Checks an already trimmed text against min..max. An empty text or one with any byte other than
// a digit gets the invalid-value message; a number outside the range, also one too long for 32
// bits, gets the out-of-range message. Leading zeros are allowed ("007" is 7).
ValueVerdict CheckValue(const std::string& text, int min, int max);

}  // namespace trv
