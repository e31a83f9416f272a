// AnswerHint: the hint that names the patient's next step of an answer, and only that, with the
// ways of taking it that the settings switch on: the keyboard (arrows, Insert, Enter), the mouse
// (a click on the word, on the frame, GOTOWE) and the touch screen (dragging). Windows-1250.
#pragma once

#include <string>

namespace trv {

enum class AnswerStep {
  kPickWord,       // no word chosen yet
  kMoveWord,       // a word chosen, the slot still empty
  kPickSlot,       // a word in the slot, but the highlight on a tile
  kConfirm,        // the word in the slot, the slot highlighted
  kPickWordFirst,  // the slot clicked before any word was chosen
};

std::string AnswerHint(AnswerStep step, bool keyboard, bool mouse, bool touch);

}  // namespace trv
