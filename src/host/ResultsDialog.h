// The Qt box that shows a person the results of the session just ended (ResultsBox.h gives its
// text): a plain message box whose type grows with the screen, so that it stays readable on a
// large one. Up to 1024 x 768 (in either direction) it is the plain box of every other message;
// above, its font grows by the smaller of the screen's width over 1024 and its height over 768.
#pragma once

#include <memory>

#include "ui/MessageBoxes.h"

class QMessageBox;

namespace trv {

// The factor of the type on a screen of that size: 1 up to 1024 x 768.
double ResultsBoxScale(int screenWidth, int screenHeight);

// The box for the request on a screen of that size; the caller owns and runs it.
std::unique_ptr<QMessageBox> MakeResultsDialog(const TMessageRequest& request, int screenWidth,
                                               int screenHeight);

}  // namespace trv
