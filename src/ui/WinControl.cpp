/*
 * Manages child controls in two lists, one for stacking and one for tab order, and routes Qt focus
 * and key events to the control's handlers. controls_ keeps the windowless children before the
 * windowed ones, and every insertion into it ends in Restack, which brings Qt's widget order into
 * line. A key passes through the form's preview, the control's own handler, a bound up-down, tab
 * movement and the dialog keys, and a stage that sets it to 0 ends the journey. Handlers may
 * destroy the control, so the event code checks a life token after they run.
 */
#include "ui/WinControl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "ui/ControlBridge.h"
#include "ui/Form.h"
#include "ui/Offscreen.h"
#include "ui/UpDown.h"
#include "ui/VirtualKeys.h"

TWinControl::TWinControl(TComponent* owner, QWidget* widget, bool paints) : TControl(owner, widget, paints) {}

TWinControl::~TWinControl() {
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    // The child leaves the list and loses its parent_ link before it is deleted, so its
    // destruction finds no way back into this half-destroyed control. The list is reread each
    // round.
    controls_.pop_back();
    c->parent_ = nullptr;
    delete c;
  }
}

TControl* TWinControl::Controls(int i) const {
  if (i < 0 || i >= ControlCount()) return nullptr;
  return controls_[i];
}

int TWinControl::IndexOfControl(const TControl* control) const {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  return it == controls_.end() ? -1 : static_cast<int>(it - controls_.begin());
}

namespace {

std::size_t FirstWindowed(const std::vector<TControl*>& list) {
  std::size_t i = 0;
  while (i < list.size() && !list[i]->IsWindowed()) ++i;
  return i;
}

}  // namespace

void TWinControl::InsertChild(TControl* child) {
  if (TWinControl* w = child->AsWinControl()) {
    controls_.push_back(child);
    tabList_.push_back(w);
    // A tab order set while the child had no parent was only stored; now that there is a list to
    // move in, it takes effect, provided the child's parent is already set.
    if (w->tabOrder_ >= 0) w->SetTabOrder(w->tabOrder_);
  } else {
    controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(FirstWindowed(controls_)), child);
  }
  Restack();
}

void TWinControl::RemoveChild(TControl* child) {
  auto it = std::find(controls_.begin(), controls_.end(), child);
  if (it != controls_.end()) controls_.erase(it);
  auto tab = std::find(tabList_.begin(), tabList_.end(), child);
  if (tab != tabList_.end()) tabList_.erase(tab);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const std::vector<TWinControl*>& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int v) {
  TWinControl* parent = Parent();
  if (!parent) {
    tabOrder_ = v;
    return;
  }
  tabOrder_ = -1;
  std::vector<TWinControl*>& list = parent->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  const std::size_t at = v < 0 || static_cast<std::size_t>(v) > list.size() ? list.size() : v;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Each container comes just before its own children, so a panel with two edits gives panel, edit,
// edit and then the panel's next sibling.
void TWinControl::CollectTabOrder(std::vector<TWinControl*>& out) const {
  for (TWinControl* c : tabList_) {
    out.push_back(c);
    c->CollectTabOrder(out);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward) const {
  std::vector<TWinControl*> order;
  CollectTabOrder(order);
  const int n = static_cast<int>(order.size());
  if (n == 0) return nullptr;
  int start = static_cast<int>(std::find(order.begin(), order.end(), current) - order.begin());
  // An unknown or null current starts just outside the order, so the first candidate is the first
  // control going forward and the last going back.
  if (start == n) start = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // Adding n before the second remainder is needed because C++ keeps the sign: from 0 backwards
    // among 4, -1 % 4 is -1 and becomes 3. The last step comes round to current itself.
    TWinControl* c = order[((start + (forward ? step : -step)) % n + n) % n];
    if (c->TabStop() && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::MoveChild(TControl* child, bool toFront) {
  auto it = std::find(controls_.begin(), controls_.end(), child);
  if (it == controls_.end()) return;
  controls_.erase(it);
  std::size_t split = FirstWindowed(controls_);
  // In [L1, L2, E1, E2], with E windowed, bringing L1 to the front gives [L2, L1, E1, E2]: it
  // rises only within its own kind.
  std::size_t at = child->IsWindowed() ? (toFront ? controls_.size() : split) : (toFront ? split : 0);
  controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at), child);
  Restack();
}

void TWinControl::ReapplyChildGeometry() {
  for (TControl* c : controls_) c->ApplyGeometry();
}

// Qt stacks a parent's child widgets in the order of its children list, the last on top. The
// controls must stand in the order of controls_, above any other child widget. Raising a widget
// that is not on top invalidates it, so only the controls above the first one out of place are
// raised (that one is then left below them, where it belongs): a restack that changes nothing
// repaints nothing.
void TWinControl::Restack() {
  std::vector<QWidget*> stacked, wanted;
  for (QObject* o : Widget()->children())
    if (o->isWidgetType()) stacked.push_back(static_cast<QWidget*>(o));
  for (QWidget* w : stacked)
    if (std::none_of(controls_.begin(), controls_.end(), [w](TControl* c) { return c->Widget() == w; }))
      wanted.push_back(w);
  const std::size_t others = wanted.size();
  for (TControl* c : controls_) wanted.push_back(c->Widget());
  // same counts the leading widgets already in place. With one foreign widget X and controls A, B,
  // C, the stack X, B, A, C against X, A, B, C gives 1, so raising starts at B; when all match,
  // the start lies past the end and nothing is raised.
  std::size_t same = 0;
  while (same < stacked.size() && same < wanted.size() && stacked[same] == wanted[same]) ++same;
  // A foreign widget out of place: all controls go above it.
  const std::size_t from = same < others ? 0 : same - others + 1;
  for (std::size_t i = from; i < controls_.size(); ++i) controls_[i]->Widget()->raise();
}

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return Showing();
}

void TWinControl::SetFocus() {
  if (!CanFocus()) return;
  QWidget* window = Widget()->window();
  if (QApplication::activeWindow() != window) {
    if (trv::OffscreenPlatform())
      QApplication::setActiveWindow(window);
    else
      window->activateWindow();
  }
  Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::DoEnter() {
  if (OnEnter) RunGuarded([&] { OnEnter(this); });
}

void TWinControl::DoExit() {
  if (OnExit) RunGuarded([&] { OnExit(this); });
}

void TWinControl::KeyDown(unsigned short& key, TShiftState shift) {
  if (OnKeyDown) RunGuarded([&] { OnKeyDown(this, key, shift); });
}

void TWinControl::KeyUp(unsigned short& key, TShiftState shift) {
  if (OnKeyUp) RunGuarded([&] { OnKeyUp(this, key, shift); });
}

bool TWinControl::DialogKey(unsigned short key) {
  // Indexing with the size reread each round stays valid when a handler adds or removes children,
  // where an iterator might not.
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i]->DialogKey(key)) return true;
  return false;
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->ParentColorChanged();
}

void TWinControl::ParentShowHintChanged() {
  TControl::ParentShowHintChanged();
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->ParentShowHintChanged();
}

bool TWinControl::HandleQtEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn: {
      // Focus coming back with the window's activation is no new entry.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
      TCustomForm* form = ParentForm();
      if (form && form->ActiveControl() == this) return false;
      if (form) form->NoteEntered(this);
      auto token = LifeToken();
      DoEnter();
      return !Alive(token);
    }
    case QEvent::FocusOut: {
      Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching to another window or opening a popup is not an exit, so OnExit does not run for
      // it.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      auto token = LifeToken();
      DoExit();
      return !Alive(token);
    }
    case QEvent::KeyPress:
      return HandleKey(event, true);
    case QEvent::KeyRelease:
      return HandleKey(event, false);
    default:
      return TControl::HandleQtEvent(event);
  }
}

namespace {

// The control that a key typed in widget's window belongs to: the nearest control around the
// focus widget, or the window itself when nothing there has the focus.
QWidget* KeyTarget(QWidget* widget) {
  QWidget* window = widget->window();
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == window)
    for (QWidget* w = focus; w; w = w->parentWidget())
      if (w->property(trv::kControlProperty).toBool()) return w;
  return window;
}

}  // namespace

bool TWinControl::HandleKey(QEvent* event, bool press) {
  auto* ke = static_cast<QKeyEvent*>(event);
  // A held key can make Qt send repeated release events too; dropping them leaves many KeyDown
  // calls and a single KeyUp.
  if (!press && ke->isAutoRepeat()) return false;
  // Qt offers an unaccepted key to each parent widget in turn, so without this check the same key
  // could be handled again by the controls around the focused one.
  if (KeyTarget(Widget()) != Widget()) return false;
  unsigned short key = trv::VirtualKeyFromQt(ke->key(), ke->modifiers().testFlag(Qt::KeypadModifier));
  if (key == 0) return false;
  TShiftState shift = trv::ShiftFromQt(ke->modifiers());
  auto token = LifeToken();
  TCustomForm* form = ParentForm();
  if (form && form != this && form->KeyPreview()) {
    if (press)
      form->KeyDown(key, shift);
    else
      form->KeyUp(key, shift);
    if (!Alive(token)) return true;
  }
  if (key) {
    if (press)
      KeyDown(key, shift);
    else
      KeyUp(key, shift);
    if (!Alive(token)) return true;
  }
  if (press && boundUpDown_ && (key == VK_UP || key == VK_DOWN)) {
    boundUpDown_->Step(key == VK_UP ? btNext : btPrev);
    key = 0;
    if (!Alive(token)) return true;
  }
  // Shift+Tab reaches this as VK_TAB too, since the key table maps Qt's Key_Backtab to it, and
  // Shift turns the direction. The key counts as handled even when no control can take the focus.
  if (key == VK_TAB && press && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && form) {
    if (TWinControl* next = form->FindNextControl(this, !shift.Contains(ssShift))) next->SetFocus();
    key = 0;
    if (!Alive(token)) return true;
  }
  if (key && press && (key == VK_RETURN || key == VK_ESCAPE)) {
    // A control that clicks on Return keeps it from the form's dialog keys; Escape goes straight
    // to them, and a key nobody takes stays with Qt.
    if (key == VK_RETURN && ClicksOnReturn()) {
      Click();
      key = 0;
    } else if (form && form->DialogKey(key)) {
      key = 0;
    }
    if (!Alive(token)) return true;
  }
  if (key == 0) {
    event->accept();
    return true;
  }
  return false;
}
