// Input as a person gives it, for tests and the robot patient of the fast host: real Qt key and
// mouse events sent through Qt's event delivery, so they reach the controls' real handlers.
//
// PressKey sends a key press and then a release (virtual-key code, with the shift keys held)
// to whatever holds the keyboard focus in form's window, or to the form when nothing does. A
// keypad code (VK_NUMPAD0 ... VK_DIVIDE) is sent as a keypad key. False for a code without a
// key.
//
// ClickAt presses and releases the left mouse button at (x, y) of container's client area: the
// events go to the topmost visible control at that point (hidden ones let it through), just as
// a real click would land. DoubleClickAt gives the events of a double click at that point: a
// press and release, then a double-click press and a release.
//
// DragFromTo presses the left button at from (container's client area, on whatever lies on top
// there), moves the pointer to to in eight steps and releases it there, all sent to the widget
// pressed, as Qt sends them while a button is held; with touch the events come from a touch
// screen, as Qt makes them of a finger's touches. midway runs halfway.
//
// PressCloseBox closes form's window as its frame's close box does: the window system's close
// event, sent to the form's window.
#pragma once

#include <QImage>
#include <functional>

#include "ui/Events.h"
#include "ui/Geometry.h"

class TControl;
class TCustomForm;
class TWinControl;

namespace trv {

bool PressKey(TCustomForm* form, unsigned short vk, TShiftState shift = {});
bool SendKey(TCustomForm* form, unsigned short vk, TShiftState shift, bool press);
void ClickAt(TWinControl* container, int x, int y, TMouseButton button = mbLeft);
void DoubleClickAt(TWinControl* container, int x, int y);
void DragFromTo(TWinControl* container, TPoint from, TPoint to, bool touch = false,
                const std::function<void()>& midway = {});
void PressCloseBox(TCustomForm* form);
// A click at the control's middle, as seen from its parent (it lands on whatever lies on top).
void ClickControl(TControl* control, TMouseButton button = mbLeft);
// The control's pixels as painted now (its children included).
QImage Grab(TControl* control);

}  // namespace trv
