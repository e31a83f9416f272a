/*
 * One static table serves both directions: TaskKeyOf turns a key press into a task key, and
 * KeyNames turns a task key into the text shown to the user. A row added or changed therefore
 * affects input and help together. Row order matters to both, as it decides which match wins and
 * how the names are listed.
 */
#include "support/KeyTable.h"

namespace trv {

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<KeyBinding>& KeyTable() {
  using M = KeyModifiers;
  using U = KeyUser;
  // The codes: arrows 37-40, Tab 9, Enter 13, Insert 45, keypad 0 96, Delete 46, Backspace 8,
  // Pause 19, Esc 27, keypad * 106, keypad + 107, F1 112, F11 122, letters as their capitals.
  static const std::vector<KeyBinding> table = {
      {38, M::kAny, TaskKey::kUp, U::kPatient, "strzałki w górę", "Up"},
      {40, M::kAny, TaskKey::kDown, U::kPatient, "w dół", "Down"},
      {32, M::kAny, TaskKey::kSpace, U::kPatient, "spacja", "Space"},
      {9, M::kAny, TaskKey::kTab, U::kPatient, "Tab", "Tab"},
      {37, M::kAny, TaskKey::kLeft, U::kPatient, "", ""},
      {39, M::kAny, TaskKey::kRight, U::kPatient, "", ""},
      {45, M::kAny, TaskKey::kInsert, U::kPatient, "Insert", "Insert"},
      {96, M::kAny, TaskKey::kInsert, U::kPatient, "0 na klawiaturze numerycznej", "keypad 0"},
      {13, M::kAny, TaskKey::kReturn, U::kPatient, "Enter", "Enter"},
      {46, M::kAny, TaskKey::kTakeBack, U::kPatient, "Delete", "Delete"},
      {8, M::kAny, TaskKey::kTakeBack, U::kPatient, "Backspace", "Backspace"},
      {'N', M::kAny, TaskKey::kTakeBack, U::kPatient, "N", "N"},
      {'H', M::kNoCtrlOrAlt, TaskKey::kCue, U::kPatient, "H", "H"},
      {19, M::kAny, TaskKey::kPause, U::kTherapist, "Pause", "Pause"},
      {'P', M::kOnlyCtrl, TaskKey::kPause, U::kTherapist, "Ctrl+P", "Ctrl+P"},
      {106, M::kAny, TaskKey::kTempo, U::kTherapist, "* na klawiaturze numerycznej", "keypad *"},
      {'T', M::kOnlyCtrl, TaskKey::kTempo, U::kTherapist, "Ctrl+T", "Ctrl+T"},
      {'H', M::kOnlyCtrl, TaskKey::kCueTherapist, U::kTherapist, "Ctrl+H", "Ctrl+H"},
      {107, M::kAny, TaskKey::kSkip, U::kTherapist, "+ na klawiaturze numerycznej", "keypad +"},
      {122, M::kOnlyCtrl, TaskKey::kDemonstration, U::kTherapist, "Ctrl+F11", "Ctrl+F11"},
      {27, M::kAny, TaskKey::kEscape, U::kTherapist, "Esc", "Esc"},
      {112, M::kAny, TaskKey::kHelp, U::kTherapist, "F1", "F1"},
  };
  return table;
}

// Rows with an empty name are skipped and add no separator. For kTakeBack and ", " the result is
// "Delete, Backspace, N"; for kLeft it is empty.
std::string KeyNames(TaskKey key, const std::string& between) {
  std::string names;
  for (const KeyBinding& b : KeyTable())
    if (b.key == key && *b.name != '\0') names += (names.empty() ? "" : between) + b.name;
  return names;
}

TaskKey TaskKeyOf(unsigned short code, bool ctrl, bool shift, bool alt) {
  for (const KeyBinding& b : KeyTable()) {
    if (b.code != code) continue;
    switch (b.modifiers) {
      case KeyModifiers::kAny:
        return b.key;
      case KeyModifiers::kOnlyCtrl:
        if (ctrl && !shift && !alt) return b.key;
        // This leaves only the switch, so the search goes on to later rows of the same code.
        // Ctrl+H fails the kCue row and then matches kCueTherapist; Ctrl+Shift+H fits neither and
        // ends as kOther.
        break;
      case KeyModifiers::kNoCtrlOrAlt:
        if (!ctrl && !alt) return b.key;
        break;
    }
  }
  return TaskKey::kOther;
}

}  // namespace trv
