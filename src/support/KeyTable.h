// The keys of the exercise window, written once: the window maps the keyboard's codes through
// this table, and the F1 screen, trv-host's --help and the README name the same keys.
#pragma once

#include <string>
#include <vector>

// TaskKey: the keys the task answers to, as the window names them to the model. Any other key
// is kOther. Several codes may mean one key (Insert and keypad 0 are both kInsert; Delete,
// Backspace and N are all kTakeBack).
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

namespace trv {

// Which modifiers a key needs.
enum class KeyModifiers {
  kAny,         // pressed with any modifiers or none
  kOnlyCtrl,    // with Ctrl and neither Shift nor Alt
  kNoCtrlOrAlt  // with neither Ctrl nor Alt (Shift is fine)
};

// Who the key is for: the patient answers with it, the therapist runs the session.
enum class KeyUser { kPatient, kTherapist };

struct KeyBinding {
  unsigned short code;  // the Windows virtual-key code
  KeyModifiers modifiers;
  TaskKey key;
  KeyUser user;
  const char* name;    // as the F1 screen and --help name it, UTF-8; empty for a key they leave out
  const char* readme;  // as README.md names it; empty where the help leaves the key out
};

// Every key the window answers to, in the order the help names them. A code may stand in more
// than one row with different modifiers; the first row whose modifiers hold wins.
const std::vector<KeyBinding>& KeyTable();

// The names of key's rows in the table's order, between each two (UTF-8).
std::string KeyNames(TaskKey key, const std::string& between);

// The task key of code pressed with ctrl, shift and alt as they are; kOther for any other.
TaskKey TaskKeyOf(unsigned short code, bool ctrl, bool shift, bool alt);

}  // namespace trv
