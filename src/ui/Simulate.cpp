/*
 * Builds Qt key, mouse and close events and delivers them with sendEvent, which returns only after
 * the handlers have run. A handler can therefore destroy the form or widget in the middle of a
 * sequence, so life tokens and QPointers are checked between events. Mouse positions come in a
 * container's client coordinates and are shifted by ClientOrigin, then mapped to the widget found
 * there.
 */
#include "ui/Simulate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>

#include "ui/Form.h"
#include "ui/VirtualKeys.h"

namespace trv {
namespace {

// A focus widget in another window does not count; the key then goes to the given window itself.
QWidget* FocusTarget(QWidget* window) {
  QWidget* focus = QApplication::focusWidget();
  return focus && focus->window() == window ? focus : window;
}

QString KeyText(unsigned short vk, TShiftState shift) {
  // Adding 32 turns a capital's code into the small letter's: 'A' is 65, 'a' is 97.
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift.Contains(ssShift) ? vk : vk + 32));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return QString(QChar('0' + vk - VK_NUMPAD0));
  if (vk == VK_SPACE) return QStringLiteral(" ");
  return {};
}

Qt::MouseButton QtButton(TMouseButton b) {
  return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

}  // namespace

bool SendKey(TCustomForm* form, unsigned short vk, TShiftState shift, bool press) {
  int key;
  bool keypad;
  // Nothing is sent for a null form or an unknown code.
  if (!form || !QtKeyFromVirtualKey(vk, key, keypad)) return false;
  Qt::KeyboardModifiers mods = QtModifiersFromShift(shift);
  if (keypad) mods |= Qt::KeypadModifier;
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, KeyText(vk, shift));
  QApplication::sendEvent(FocusTarget(form->Widget()->window()), &event);
  return true;
}

bool PressKey(TCustomForm* form, unsigned short vk, TShiftState shift) {
  if (!form) return false;
  // The token is taken before the press, since its handler may destroy the form. The release is
  // then left out, but the result is still true because the press was sent.
  auto token = form->LifeToken();
  if (!SendKey(form, vk, shift, true)) return false;
  if (TControl::Alive(token)) SendKey(form, vk, shift, false);
  return true;
}

namespace {

// Sends the presses and releases of `clicks` clicks (1 or 2) at (x, y) of container's client area
// to the topmost widget there; the second press is a double-click press.
void SendClicks(TWinControl* container, int x, int y, TMouseButton button, int clicks) {
  QWidget* base = container->Widget();
  TPoint o = container->ClientOrigin();
  // childAt and mapFrom below expect base's own coordinates, not those of the client area.
  QPoint at(x + o.X, y + o.Y);
  QPointer<QWidget> target = base->childAt(at);
  // Where no child lies at the point, the container itself gets the events.
  if (!target) target = base;
  QPointF local = target->mapFrom(base, at);
  QPointF global = base->mapToGlobal(QPointF(at));
  Qt::MouseButton b = QtButton(button);
  // Two clicks give press, release, double-click press, release, all at the position worked out
  // once above.
  for (int i = 0; i < clicks && target; ++i) {
    QMouseEvent press(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, local, global, b, b,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The press handler may have destroyed the widget, which sets the QPointer to null.
    if (!target) return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
}

}  // namespace

namespace {

// A finger on a touch screen: mouse events that Qt makes of touches carry such a device.
const QPointingDevice* TouchScreen() {
  // Static, because events keep only a pointer to their device.
  static const QPointingDevice device("trv touch screen", 1, QInputDevice::DeviceType::TouchScreen,
                                      QPointingDevice::PointerType::Finger,
                                      QInputDevice::Capability::Position, 1, 0);
  return &device;
}

}  // namespace

void DragFromTo(TWinControl* container, TPoint from, TPoint to, bool touch,
                const std::function<void()>& midway) {
  QWidget* base = container->Widget();
  const TPoint o = container->ClientOrigin();
  const QPoint start(from.X + o.X, from.Y + o.Y);
  // The widget is looked up once, at the press; later events go to it even when the pointer has
  // left it.
  QPointer<QWidget> target = base->childAt(start);
  if (!target) target = base;
  const QPointingDevice* device = touch ? TouchScreen() : QPointingDevice::primaryPointingDevice();
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // Once the widget is gone the remaining events are dropped, while the loop and midway still
    // run.
    if (!target) return;
    const QPointF local = target->mapFrom(base, at);
    const QPointF global = base->mapToGlobal(QPointF(at));
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier, device);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    // Multiplying before dividing spreads the rounding and ends exactly on to: a distance of 20
    // gives 2, 5, 7, 10 and so on up to 20, where steps of 20 / 8 = 2 would stop at 16.
    const QPoint at(start.x() + (to.X - from.X) * i / kSteps, start.y() + (to.Y - from.Y) * i / kSteps);
    // A move changes no button, hence NoButton, but the left one is still held.
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // Runs after the fourth of the eight moves, with the button still down.
    if (i == kSteps / 2 && midway) midway();
  }
  send(QEvent::MouseButtonRelease, QPoint(to.X + o.X, to.Y + o.Y), Qt::LeftButton, Qt::NoButton);
}

void ClickAt(TWinControl* container, int x, int y, TMouseButton button) {
  SendClicks(container, x, y, button, 1);
}

void DoubleClickAt(TWinControl* container, int x, int y) { SendClicks(container, x, y, mbLeft, 2); }

void PressCloseBox(TCustomForm* form) {
  if (!form) return;
  QWidget* window = form->Widget()->window();
  QCloseEvent event;
  // The window handle exists only once the native window has been created; before that the widget
  // gets the event directly.
  if (QWindow* handle = window->windowHandle())
    QApplication::sendEvent(handle, &event);
  else
    QApplication::sendEvent(window, &event);
}

void ClickControl(TControl* control, TMouseButton button) {
  if (TWinControl* parent = control->Parent()) {
    // The middle is given in the parent's coordinates: Left 10 and Width 23 give x = 10 + 11 = 21.
    ClickAt(parent, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2, button);
  } else if (TWinControl* self = control->AsWinControl()) {
    ClickAt(self, control->Width() / 2, control->Height() / 2, button);
  }
}

QImage Grab(TControl* control) { return control->Widget()->grab().toImage(); }

}  // namespace trv
