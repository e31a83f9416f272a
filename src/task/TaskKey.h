// TaskKey: the keys the task answers to, as the window names them to the model. Any other key
// is kOther. The window maps the keyboard's codes to these (Insert and keypad 0 are both
// kInsert; Delete, Backspace and N are all kTakeBack).
#pragma once

enum class TaskKey {
  kOther,
  kUp,
  kDown,
  kSpace,
  kLeft,
  kRight,
  kTab,
  kReturn,
  kInsert,
  kTakeBack,
  kPause,
  kEscape,
  kTempo,          // keypad *
  kSkip,           // keypad +: the next task at once
  kDemonstration,  // Ctrl+F11, no other modifier
  kHelp,           // F1
  kCue,            // H: the patient asks for a cue
  kCueTherapist,   // Ctrl+H: the therapist gives one, whatever input the settings allow
};
