// The arguments and handler types of the controls' events. A handler is a std::function; an
// empty one is not called. Every handler gets the sender, the object that raised the event.
#pragma once

#include <functional>

#include "ui/ControlStyles.h"

class TObject;

enum TShiftStateFlag {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
  ssTouch = 128  // the mouse event comes from a finger on a touch screen
};

// The keys and mouse buttons held down during an event.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr bool Contains(TShiftStateFlag flag) const { return (bits_ & flag) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TShiftState& operator<<(TShiftStateFlag flag) {
    bits_ |= flag;
    return *this;
  }
  constexpr TShiftState& operator>>(TShiftStateFlag flag) {
    bits_ &= ~static_cast<unsigned>(flag);
    return *this;
  }
  constexpr unsigned Bits() const { return bits_; }
  constexpr bool operator==(const TShiftState&) const = default;

 private:
  unsigned bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Which arrow of an up-down was clicked: btNext raises the position, btPrev lowers it.
enum TUDBtnType { btNext, btPrev };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// key is a Windows virtual-key code (VirtualKeys.h); a handler that sets it to 0 consumes the key.
using TKeyEvent = std::function<void(TObject* sender, unsigned short& key, TShiftState shift)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;
