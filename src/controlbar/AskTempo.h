// AskTempo: the modal tempo dialog ("Przyspieszenie") with which the therapist changes, during a
// training, how fast the exercise window moves between the events of a task.
//
// Shows a fixed 200 x 185 dialog, centred on the screen and owned by owner, with the three
// tempos "wolne (domyślne)" (1), "normalne" (2) and "szybkie" (3); the option of tempo is
// selected at the start (any other value selects none) and has the focus (the first option when
// none is selected); the arrow keys move the selection among the three, Enter presses OK. The
// dialog closes by its OK button, by
// Enter, by Esc or by its close box, and in every case the result is the option selected then:
// 1, 2 or 3, or 0 when none is (possible only when it was opened with a tempo outside 1 to 3).
// The caller must not divide by a result of 0. The dialog and its controls are destroyed before
// AskTempo returns. User-interface thread only.
#pragma once

class TComponent;

int AskTempo(TComponent* owner, int tempo);
