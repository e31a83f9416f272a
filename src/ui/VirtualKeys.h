// Windows virtual-key codes, which the key events of forms and controls carry, and the one table
// that maps Qt's keys to them (and back, for simulated key presses).
//
// Keypad keys count as keypad keys only when Qt marks them so (the keypad modifier): keypad 0 is
// VK_NUMPAD0 (96) ... keypad 9 VK_NUMPAD9 (105), keypad * VK_MULTIPLY (106), + VK_ADD (107),
// - VK_SUBTRACT (109), . VK_DECIMAL (110), / VK_DIVIDE (111); keypad Enter is VK_RETURN. The
// punctuation keys of the main block map as on a US keyboard.
#pragma once

#include <Qt>

#include "ui/Events.h"

inline constexpr unsigned short VK_BACK = 8;
inline constexpr unsigned short VK_TAB = 9;
inline constexpr unsigned short VK_CLEAR = 12;
inline constexpr unsigned short VK_RETURN = 13;
inline constexpr unsigned short VK_SHIFT = 16;
inline constexpr unsigned short VK_CONTROL = 17;
inline constexpr unsigned short VK_MENU = 18;
inline constexpr unsigned short VK_PAUSE = 19;
inline constexpr unsigned short VK_CAPITAL = 20;
inline constexpr unsigned short VK_ESCAPE = 27;
inline constexpr unsigned short VK_SPACE = 32;
inline constexpr unsigned short VK_PRIOR = 33;
inline constexpr unsigned short VK_NEXT = 34;
inline constexpr unsigned short VK_END = 35;
inline constexpr unsigned short VK_HOME = 36;
inline constexpr unsigned short VK_LEFT = 37;
inline constexpr unsigned short VK_UP = 38;
inline constexpr unsigned short VK_RIGHT = 39;
inline constexpr unsigned short VK_DOWN = 40;
inline constexpr unsigned short VK_SNAPSHOT = 44;
inline constexpr unsigned short VK_INSERT = 45;
inline constexpr unsigned short VK_DELETE = 46;
inline constexpr unsigned short VK_LWIN = 91;
inline constexpr unsigned short VK_APPS = 93;
inline constexpr unsigned short VK_NUMPAD0 = 96;
inline constexpr unsigned short VK_NUMPAD9 = 105;
inline constexpr unsigned short VK_MULTIPLY = 106;
inline constexpr unsigned short VK_ADD = 107;
inline constexpr unsigned short VK_SUBTRACT = 109;
inline constexpr unsigned short VK_DECIMAL = 110;
inline constexpr unsigned short VK_DIVIDE = 111;
inline constexpr unsigned short VK_F1 = 112;
inline constexpr unsigned short VK_F11 = 122;
inline constexpr unsigned short VK_F12 = 123;
inline constexpr unsigned short VK_NUMLOCK = 144;
inline constexpr unsigned short VK_SCROLL = 145;
inline constexpr unsigned short VK_OEM_1 = 0xBA;       // ; :
inline constexpr unsigned short VK_OEM_PLUS = 0xBB;    // = +
inline constexpr unsigned short VK_OEM_COMMA = 0xBC;   // , <
inline constexpr unsigned short VK_OEM_MINUS = 0xBD;   // - _
inline constexpr unsigned short VK_OEM_PERIOD = 0xBE;  // . >
inline constexpr unsigned short VK_OEM_2 = 0xBF;       // / ?
inline constexpr unsigned short VK_OEM_3 = 0xC0;       // ` ~
inline constexpr unsigned short VK_OEM_4 = 0xDB;       // [ {
inline constexpr unsigned short VK_OEM_5 = 0xDC;       // \ |
inline constexpr unsigned short VK_OEM_6 = 0xDD;       // ] }
inline constexpr unsigned short VK_OEM_7 = 0xDE;       // ' "
// Letters are their upper-case ASCII codes ('A' = 65 ... 'Z' = 90), digits theirs ('0' = 48).

namespace trv {

// The virtual-key code of a Qt key (Qt::Key value); keypad says whether Qt marked it as a keypad
// key. 0 for a key without a code.
unsigned short VirtualKeyFromQt(int qtKey, bool keypad);

// The Qt key that produces vk, and whether it is a keypad key; false when vk has none.
bool QtKeyFromVirtualKey(unsigned short vk, int& qtKey, bool& keypad);

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift);

}  // namespace trv
