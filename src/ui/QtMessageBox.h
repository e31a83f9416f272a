// The Qt dialog that shows one of the layer's message boxes: the request's caption as its title,
// its text, the icon of its type and its buttons with Polish captions (OK, Anuluj, Tak, Nie,
// Przerwij, Ponów, Ignoruj). The caller owns the dialog and runs it (exec); AnswerOf turns the
// Qt button it ended with into the layer's modal result.
#pragma once

#include <memory>

#include "ui/MessageBoxes.h"

class QMessageBox;

namespace trv {

std::unique_ptr<QMessageBox> MakeMessageBox(const TMessageRequest& request);
// The modal result for the value exec() returned; a box closed without a button (Esc, the close
// box) answers Cancel when it has that button, else its default answer.
int AnswerOf(int pressed, TMsgDlgButtons buttons);

}  // namespace trv
