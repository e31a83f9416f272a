// AnswerHint: the first tasks' one-line hint of the three steps of an answer, naming only the
// ways of answering that the settings switch on: the keyboard (Insert, Enter), the mouse (a
// click on the frame, dragging, GOTOWE) and the touch screen (dragging). Windows-1250.
#pragma once

#include <string>

namespace trv {

std::string AnswerHint(bool keyboard, bool mouse, bool touch);

}  // namespace trv
