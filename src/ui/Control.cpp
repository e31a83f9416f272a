/*
 * Binds a control to the Qt widget it owns: property setters store a value, pass it to the widget
 * and tell the parent or children where they depend on it, while HandleQtEvent turns Qt's events
 * into the paint, mouse and resize methods, which run the program's handlers. Colour, font and
 * hint display each have a flag for following the parent, cleared when the control is given its
 * own value. A handler may destroy the control, so HandleQtEvent checks a life token before
 * touching it again.
 */
#include "ui/Control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QWidget>
#include <algorithm>

#include "ui/ControlBridge.h"
#include "ui/Offscreen.h"
#include "ui/QtColor.h"
#include "ui/QtCursor.h"
#include "ui/QtText.h"
#include "ui/VirtualKeys.h"
#include "ui/WinControl.h"

namespace {

bool MouseButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton:
      out = mbLeft;
      return true;
    case Qt::RightButton:
      out = mbRight;
      return true;
    case Qt::MiddleButton:
      out = mbMiddle;
      return true;
    default:
      return false;
  }
}

}  // namespace

TControl::TControl(TComponent* owner, QWidget* widget, bool paints)
    : TComponent(owner), widget_(widget), paints_(paints) {
  // A mouse event this widget does not accept would otherwise go on to the parent widget and be
  // reported there as well.
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  widget_->setProperty(trv::kControlProperty, true);
  widget_->setFont(font_.ToQFont());
  bridge_ = new trv::ControlBridge(widget_, this);
  font_.OnChange = [this] { FontOnChange(); };
}

TControl::~TControl() {
  // Tokens die first, so code further up the stack sees the control as gone. The bridge is
  // detached before the widget is deleted, since deleting a widget can still send it events.
  life_.reset();
  if (parent_) {
    parent_->RemoveChild(this);
    parent_ = nullptr;
  }
  if (bridge_) bridge_->Detach();
  delete widget_;
  widget_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // A control cannot be put inside itself or one of its own descendants; such a request changes
  // nothing.
  for (TControl* p = parent; p; p = p->parent_)
    if (p == this) return;
  TWinControl* old = parent_;
  if (old) old->RemoveChild(this);
  parent_ = parent;
  if (parent) {
    widget_->setParent(parent->widget_);
    parent->InsertChild(this);
  } else if (!AsForm()) {
    widget_->setParent(nullptr);
  } else {
    widget_->setParent(nullptr, Qt::Window);
  }
  ApplyGeometry();
  // Qt hides a widget when its parent changes, so the visibility is applied again after the move.
  ApplyVisibility();
  ParentFontChanged();
  ParentColorChanged();
  ParentShowHintChanged();
  if (old) old->ChildBoundsChanged(this);
  if (parent) parent->ChildBoundsChanged(this);
}

TCustomForm* TControl::ParentForm() {
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return c->AsForm();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  bool sized = width != width_ || height != height_;
  // The fields are stored before the widget moves: a window's Move or Resize event then finds
  // equal bounds in HandleQtEvent and does not raise Resize a second time.
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
  auto token = LifeToken();
  if (parent_) parent_->ChildBoundsChanged(this);
  if (sized && Alive(token)) Resize();
}

// The bounds include the non-client frame, and the widget covers what is inside it. With left 10,
// width 100, a client origin of 0 and a frame of 8 on the left and right, the widget stands at 18
// and is 84 wide; a frame wider than the control gives width 0.
void TControl::ApplyGeometry() {
  TPoint o = parent_ ? parent_->ClientOrigin() : TPoint{0, 0};
  const TRect f = NonClientFrame();
  widget_->setGeometry(left_ + o.X + f.Left, top_ + o.Y + f.Top, std::max(0, width_ - f.Left - f.Right),
                       std::max(0, height_ - f.Top - f.Bottom));
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  ApplyVisibility();
  if (parent_) parent_->ChildBoundsChanged(this);
}

// A control without a parent is hidden, since its widget would otherwise be a window of its own; a
// form is left as it is.
void TControl::ApplyVisibility() {
  if (!parent_) {
    if (!AsForm()) widget_->hide();
    return;
  }
  widget_->setVisible(visible_);
}

bool TControl::Showing() const {
  if (!visible_) return false;
  if (parent_) return parent_->Showing();
  return const_cast<TControl*>(this)->AsForm() != nullptr;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  widget_->setEnabled(enabled);
  EnabledChanged();
  Invalidate();
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  ApplyToolTip();
}

bool TControl::ShowHint() const { return showHint_; }

void TControl::SetShowHint(bool show) {
  // Setting a value ends the following even when the value stays the same.
  parentShowHint_ = false;
  if (show == showHint_) return;
  showHint_ = show;
  ApplyToolTip();
  if (TWinControl* w = AsWinControl())
    for (int i = 0; i < w->ControlCount(); ++i) w->Controls(i)->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool follow) {
  parentShowHint_ = follow;
  if (follow) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
  if (!parentShowHint_ || !parent_) return;
  showHint_ = parent_->showHint_;
  ApplyToolTip();
}

void TControl::ApplyToolTip() {
  // The tooltip is the part before the first bar: "Save|Saves the file" shows "Save". Without a
  // bar, find gives npos and substr takes the whole hint.
  std::string shown = hint_.substr(0, hint_.find('|'));
  widget_->setToolTip(showHint_ && !shown.empty() ? trv::ToQString(shown) : QString());
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (cursor == crDefault)
    widget_->unsetCursor();
  else
    widget_->setCursor(trv::QtCursorShape(cursor));
}

void TControl::SetColor(TColor color) {
  parentColor_ = false;
  if (color == color_) return;
  color_ = color;
  ColorChanged();
}

void TControl::SetParentColor(bool follow) {
  parentColor_ = follow;
  if (follow) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_ || parent_->color_ == color_) return;
  color_ = parent_->color_;
  ColorChanged();
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetParentFont(bool follow) {
  parentFont_ = follow;
  if (follow) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // FontOnChange takes a font change as the control's own, and stops following the parent, unless
  // this flag is set during the Assign.
  inheritingFont_ = true;
  font_.Assign(parent_->font_);
  inheritingFont_ = false;
}

void TControl::FontOnChange() {
  if (!inheritingFont_) parentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() {
  widget_->setFont(font_.ToQFont());
  QPalette pal = widget_->palette();
  QColor c = trv::ToQColor(font_.Color());
  // A disabled control keeps the style's greyed text, as on the original platform.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::WindowText, c);
    pal.setColor(group, QPalette::Text, c);
    pal.setColor(group, QPalette::ButtonText, c);
  }
  widget_->setPalette(pal);
  Invalidate();
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged();
}

void TControl::CaptionChanged() { Invalidate(); }

void TControl::BringToFront() {
  if (parent_) {
    parent_->MoveChild(this, true);
  } else if (AsForm() && !trv::OffscreenPlatform()) {
    widget_->raise();
  }
}

void TControl::SendToBack() {
  if (parent_) {
    parent_->MoveChild(this, false);
  } else if (AsForm() && !trv::OffscreenPlatform()) {
    widget_->lower();
  }
}

void TControl::SetOpaquePaint(bool opaque) { widget_->setAttribute(Qt::WA_OpaquePaintEvent, opaque); }

void TControl::Invalidate() { widget_->update(); }

void TControl::Repaint() { widget_->repaint(); }

void TControl::Click() {
  if (OnClick) RunGuarded([&] { OnClick(this); });
}

void TControl::DblClick() {
  if (OnDblClick) RunGuarded([&] { OnDblClick(this); });
}

void TControl::Resize() {
  if (OnResize) RunGuarded([&] { OnResize(this); });
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) RunGuarded([&] { OnMouseDown(this, button, shift, x, y); });
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) RunGuarded([&] { OnMouseUp(this, button, shift, x, y); });
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) RunGuarded([&] { OnMouseMove(this, shift, x, y); });
}

namespace {

TShiftState MouseShift(const QMouseEvent* event) {
  // buttons() holds what is still down, so on a release the released button is not in shift.
  TShiftState shift = trv::ShiftFromQt(event->modifiers(), event->buttons());
  const QPointingDevice* device = event->pointingDevice();
  if (device && device->type() == QInputDevice::DeviceType::TouchScreen) shift << ssTouch;
  return shift;
}

}  // namespace

// Returns true when the event is finished with, because the control paints itself or a handler
// destroyed it. For a control drawn by Qt the mouse methods run first, and false then leaves the
// event to the widget.
bool TControl::HandleQtEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint: {
      if (!paints_) return false;
      QPainter painter(widget_);
      canvas_.Attach(&painter);
      auto token = LifeToken();
      RunGuarded([&] { Paint(); });
      // canvas_ goes with the control, so it is detached only if the control is still there.
      if (!Alive(token)) return true;
      canvas_.Detach();
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!widget_->isEnabled()) return false;
      auto* me = static_cast<QMouseEvent*>(event);
      TMouseButton button;
      if (!MouseButtonOf(me->button(), button)) return false;
      TShiftState shift = MouseShift(me);
      const bool twice = event->type() == QEvent::MouseButtonDblClick;
      if (twice) shift << ssDouble;
      QPoint p = me->position().toPoint();
      TPoint o = ClientOrigin();
      // Qt sends the second press of a double click as MouseButtonDblClick. Clearing the flag
      // there keeps its release from clicking again: the order is MouseDown, Click, MouseUp,
      // DblClick, MouseDown with ssDouble, MouseUp.
      if (button == mbLeft) leftPressed_ = !twice;
      auto token = LifeToken();
      if (twice && button == mbLeft) {
        DblClick();
        if (!Alive(token)) return true;
      }
      MouseDown(button, shift, p.x() - o.X, p.y() - o.Y);
      return !Alive(token) || paints_;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      TMouseButton button;
      if (!MouseButtonOf(me->button(), button)) return false;
      QPoint p = me->position().toPoint();
      TPoint o = ClientOrigin();
      // A click needs the press to have begun here and the release to fall inside the widget. It
      // is worked out before the flag is cleared below.
      bool click = button == mbLeft && leftPressed_ && ClicksOnRelease() && widget_->rect().contains(p);
      // Cleared before the enabled test, so a control disabled during the press does not keep it
      // for a later release.
      if (button == mbLeft) leftPressed_ = false;
      if (!widget_->isEnabled()) return false;
      TShiftState shift = MouseShift(me);
      auto token = LifeToken();
      if (click) {
        Click();
        if (!Alive(token)) return true;
      }
      MouseUp(button, shift, p.x() - o.X, p.y() - o.Y);
      return !Alive(token) || paints_;
    }
    case QEvent::MouseMove: {
      if (!widget_->isEnabled()) return false;
      auto* me = static_cast<QMouseEvent*>(event);
      QPoint p = me->position().toPoint();
      TPoint o = ClientOrigin();
      auto token = LifeToken();
      MouseMove(MouseShift(me), p.x() - o.X, p.y() - o.Y);
      return !Alive(token) || paints_;
    }
    case QEvent::Resize:
    case QEvent::Move: {
      // Only a window without a parent control takes its bounds from Qt, as when the user drags or
      // sizes it.
      if (!widget_->isWindow() || parent_) return false;
      const TRect f = NonClientFrame();
      const QRect w = widget_->geometry();
      // Undoes the sum in ApplyGeometry: a widget at 18, 84 wide, with 8 of frame on each side
      // gives left 10 and width 100.
      const QRect g(w.x() - f.Left, w.y() - f.Top, w.width() + f.Left + f.Right,
                    w.height() + f.Top + f.Bottom);
      if (g.width() == width_ && g.height() == height_ && g.x() == left_ && g.y() == top_) return false;
      bool sized = g.width() != width_ || g.height() != height_;
      left_ = g.x();
      top_ = g.y();
      width_ = g.width();
      height_ = g.height();
      auto token = LifeToken();
      if (sized) Resize();
      return !Alive(token);
    }
    default:
      return false;
  }
}
