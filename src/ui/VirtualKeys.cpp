/*
 * Translates key codes and modifier flags between Qt and the Windows numbering, in both
 * directions. Letters and digits are computed by offset, and the rest is found by a linear search
 * of one table in which the first fitting row wins, so row order is part of the behaviour. Going
 * from Qt, the keypad mark picks between rows for the same key; going back, the first row with the
 * code decides both the key and the mark.
 */
#include "ui/VirtualKeys.h"

#include <array>

namespace trv {
namespace {

// Tells which keypad mark a row accepts. Any suits keys whose code is the same in both places,
// such as a Home that arrives with the mark and still gives VK_HOME.
enum class Pad { No, Yes, Any };

struct KeyRow {
  int qt;
  Pad pad;
  unsigned short vk;
};

// Listed keypad-first where a key has both forms, so the reverse lookup finds the right one.
constexpr std::array<KeyRow, 76> kKeys = {{
    {Qt::Key_Asterisk, Pad::Yes, VK_MULTIPLY},
    {Qt::Key_Plus, Pad::Yes, VK_ADD},
    {Qt::Key_Minus, Pad::Yes, VK_SUBTRACT},
    {Qt::Key_Period, Pad::Yes, VK_DECIMAL},
    {Qt::Key_Comma, Pad::Yes, VK_DECIMAL},
    {Qt::Key_Slash, Pad::Yes, VK_DIVIDE},
    {Qt::Key_Return, Pad::Any, VK_RETURN},
    {Qt::Key_Enter, Pad::Any, VK_RETURN},
    {Qt::Key_Escape, Pad::Any, VK_ESCAPE},
    {Qt::Key_Space, Pad::Any, VK_SPACE},
    {Qt::Key_Tab, Pad::Any, VK_TAB},
    {Qt::Key_Backtab, Pad::Any, VK_TAB},
    {Qt::Key_Backspace, Pad::Any, VK_BACK},
    {Qt::Key_Insert, Pad::Any, VK_INSERT},
    {Qt::Key_Delete, Pad::Any, VK_DELETE},
    {Qt::Key_Left, Pad::Any, VK_LEFT},
    {Qt::Key_Up, Pad::Any, VK_UP},
    {Qt::Key_Right, Pad::Any, VK_RIGHT},
    {Qt::Key_Down, Pad::Any, VK_DOWN},
    {Qt::Key_Home, Pad::Any, VK_HOME},
    {Qt::Key_End, Pad::Any, VK_END},
    {Qt::Key_PageUp, Pad::Any, VK_PRIOR},
    {Qt::Key_PageDown, Pad::Any, VK_NEXT},
    {Qt::Key_Clear, Pad::Any, VK_CLEAR},
    {Qt::Key_Pause, Pad::Any, VK_PAUSE},
    {Qt::Key_Print, Pad::Any, VK_SNAPSHOT},
    {Qt::Key_CapsLock, Pad::Any, VK_CAPITAL},
    {Qt::Key_NumLock, Pad::Any, VK_NUMLOCK},
    {Qt::Key_ScrollLock, Pad::Any, VK_SCROLL},
    {Qt::Key_Shift, Pad::Any, VK_SHIFT},
    {Qt::Key_Control, Pad::Any, VK_CONTROL},
    {Qt::Key_Alt, Pad::Any, VK_MENU},
    {Qt::Key_AltGr, Pad::Any, VK_MENU},
    {Qt::Key_Meta, Pad::Any, VK_LWIN},
    {Qt::Key_Menu, Pad::Any, VK_APPS},
    {Qt::Key_F1, Pad::Any, 112},
    {Qt::Key_F2, Pad::Any, 113},
    {Qt::Key_F3, Pad::Any, 114},
    {Qt::Key_F4, Pad::Any, 115},
    {Qt::Key_F5, Pad::Any, 116},
    {Qt::Key_F6, Pad::Any, 117},
    {Qt::Key_F7, Pad::Any, 118},
    {Qt::Key_F8, Pad::Any, 119},
    {Qt::Key_F9, Pad::Any, 120},
    {Qt::Key_F10, Pad::Any, 121},
    {Qt::Key_F11, Pad::Any, 122},
    {Qt::Key_F12, Pad::Any, 123},
    {Qt::Key_Equal, Pad::No, VK_OEM_PLUS},
    {Qt::Key_Plus, Pad::No, VK_OEM_PLUS},
    {Qt::Key_Minus, Pad::No, VK_OEM_MINUS},
    {Qt::Key_Underscore, Pad::No, VK_OEM_MINUS},
    {Qt::Key_Comma, Pad::No, VK_OEM_COMMA},
    {Qt::Key_Less, Pad::No, VK_OEM_COMMA},
    {Qt::Key_Period, Pad::No, VK_OEM_PERIOD},
    {Qt::Key_Greater, Pad::No, VK_OEM_PERIOD},
    {Qt::Key_Slash, Pad::No, VK_OEM_2},
    {Qt::Key_Question, Pad::No, VK_OEM_2},
    {Qt::Key_Semicolon, Pad::No, VK_OEM_1},
    {Qt::Key_Colon, Pad::No, VK_OEM_1},
    {Qt::Key_QuoteLeft, Pad::No, VK_OEM_3},
    {Qt::Key_AsciiTilde, Pad::No, VK_OEM_3},
    {Qt::Key_BracketLeft, Pad::No, VK_OEM_4},
    {Qt::Key_BraceLeft, Pad::No, VK_OEM_4},
    {Qt::Key_Backslash, Pad::No, VK_OEM_5},
    {Qt::Key_Bar, Pad::No, VK_OEM_5},
    {Qt::Key_BracketRight, Pad::No, VK_OEM_6},
    {Qt::Key_BraceRight, Pad::No, VK_OEM_6},
    {Qt::Key_Apostrophe, Pad::No, VK_OEM_7},
    {Qt::Key_QuoteDbl, Pad::No, VK_OEM_7},
    // Shifted digits of the main block.
    {Qt::Key_Exclam, Pad::No, '1'},
    {Qt::Key_At, Pad::No, '2'},
    {Qt::Key_NumberSign, Pad::No, '3'},
    {Qt::Key_Dollar, Pad::No, '4'},
    {Qt::Key_Percent, Pad::No, '5'},
    {Qt::Key_Asterisk, Pad::No, '8'},
    {Qt::Key_ParenLeft, Pad::No, '9'},
}};

// For Yes and No the row's side must equal the flag, so minus gives VK_SUBTRACT with the keypad
// mark and VK_OEM_MINUS without it.
bool PadMatches(Pad p, bool keypad) { return p == Pad::Any || (p == Pad::Yes) == keypad; }

}  // namespace

unsigned short VirtualKeyFromQt(int qtKey, bool keypad) {
  // Qt numbers its letter keys in a row, as ASCII does, so Key_D is 3 past Key_A and gives 65 + 3
  // = 68.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<unsigned short>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    int d = qtKey - Qt::Key_0;
    // Keypad 7 gives 96 + 7 = 103, and 7 in the main block gives 48 + 7 = 55.
    return static_cast<unsigned short>(keypad ? VK_NUMPAD0 + d : '0' + d);
  }
  if (qtKey == Qt::Key_ParenRight) return '0';
  for (const KeyRow& row : kKeys)
    if (row.qt == qtKey && PadMatches(row.pad, keypad)) return row.vk;
  return 0;
}

bool QtKeyFromVirtualKey(unsigned short vk, int& qtKey, bool& keypad) {
  if (vk >= 'A' && vk <= 'Z') {
    qtKey = Qt::Key_A + (vk - 'A');
    keypad = false;
    return true;
  }
  if (vk >= '0' && vk <= '9') {
    qtKey = Qt::Key_0 + (vk - '0');
    keypad = false;
    return true;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    qtKey = Qt::Key_0 + (vk - VK_NUMPAD0);
    keypad = true;
    return true;
  }
  // The first row wins, so VK_RETURN gives Key_Return rather than Key_Enter, and VK_OEM_PLUS the
  // unshifted Key_Equal. The shifted digit rows are not reached from here, as digit codes were
  // answered above.
  for (const KeyRow& row : kKeys) {
    if (row.vk == vk) {
      qtKey = row.qt;
      keypad = row.pad == Pad::Yes;
      return true;
    }
  }
  // Both outputs are still as the caller left them.
  return false;
}

// Flags without a counterpart here, such as the Meta modifier, are dropped.
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s << ssShift;
  if (modifiers & Qt::ControlModifier) s << ssCtrl;
  if (modifiers & Qt::AltModifier) s << ssAlt;
  if (buttons & Qt::LeftButton) s << ssLeft;
  if (buttons & Qt::RightButton) s << ssRight;
  if (buttons & Qt::MiddleButton) s << ssMiddle;
  return s;
}

// Mouse buttons in the set have no keyboard modifier and are left out, so a trip through
// ShiftFromQt and back keeps just Shift, Ctrl and Alt.
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift) {
  Qt::KeyboardModifiers m;
  if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

}  // namespace trv
