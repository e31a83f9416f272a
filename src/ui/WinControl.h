// TWinControl: a windowed control, one that can hold other controls and take the keyboard
// focus (panels, edits, buttons, check boxes, group boxes, forms).
//
// Children: the child list holds first the non-windowed controls, then the windowed ones, each
// in the order they got this parent. BringToFront moves a control to the end of its kind,
// SendToBack to its start. The list is also the stacking order: later controls lie above
// earlier ones, so non-windowed controls always lie below their windowed siblings, and a click
// lands on the topmost visible control under the pointer. Destroying a windowed control
// destroys its children (the last first), whoever owns them.
//
// Keys: a key goes to the control that has the focus (or to the form when none has). Before the
// control's own OnKeyDown/OnKeyUp, a form with KeyPreview sees it; a handler that sets the key
// to 0 consumes it. Enter and Esc that nobody consumed press the form's default and cancel
// buttons; Tab and Shift+Tab that nobody consumed move the focus in tab order within the form.
// Keys are Windows virtual-key codes (VirtualKeys.h). Up and Down that nobody consumed step the
// up-down bound to the control (TUpDown::SetAssociate), as its arrow buttons do.
#pragma once

#include <vector>

#include "ui/Control.h"

class TUpDown;

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  const char* ClassName() const override { return "TWinControl"; }
  bool IsWindowed() const override { return true; }
  TWinControl* AsWinControl() override { return this; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // The i-th child in child order; null outside 0..ControlCount()-1.
  TControl* Controls(int i) const;
  int IndexOfControl(const TControl* control) const;

  bool Focused() const;
  bool CanFocus() const;
  // Gives this control the keyboard focus (and its window the activation) when it is showing.
  virtual void SetFocus();
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  // The place among the parent's windowed children in the order Tab moves the focus: 0 first.
  // A new windowed child comes last. Setting it moves the control there and the others after it
  // one place on; a value past the end (or below 0) makes it the last. Without a parent it reads
  // -1, and a value set then is applied when the control gets a parent.
  int TabOrder() const;
  void SetTabOrder(int v);
  // The control that Tab (forward) or Shift+Tab moves the focus to from current, among this
  // control's windowed descendants taken depth first in tab order: the next one that is a tab
  // stop and can take the focus, wrapping round; null when there is none.
  TWinControl* FindNextControl(TWinControl* current, bool forward) const;

  // OnEnter runs when the control gets the focus from another control of its form (or first of
  // all, when the form is shown); OnExit when the focus moves on to another control. A window
  // losing or regaining its activation raises neither.
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

  bool HandleQtEvent(QEvent* event) override;
  bool DialogKey(unsigned short key) override;
  void ParentShowHintChanged() override;
  // A child moved, resized, appeared or disappeared (forms that size themselves listen).
  virtual void ChildBoundsChanged(TControl* child) {}

  // The up-down bound to this control, or null; set by the up-down, which outlives the binding.
  TUpDown* BoundUpDown() const { return boundUpDown_; }
  void SetBoundUpDown(TUpDown* upDown) { boundUpDown_ = upDown; }

  // The key events after preview: run OnKeyDown / OnKeyUp.
  virtual void KeyDown(unsigned short& key, TShiftState shift);
  virtual void KeyUp(unsigned short& key, TShiftState shift);

 protected:
  TWinControl(TComponent* owner, QWidget* widget, bool paints);

  virtual void DoEnter();
  virtual void DoExit();
  void FontChanged() override;
  void ColorChanged() override;
  // Whether Enter pressed while this control has the focus clicks it (push buttons).
  virtual bool ClicksOnReturn() const { return false; }

 private:
  friend class TControl;
  void InsertChild(TControl* child);
  void RemoveChild(TControl* child);
  void MoveChild(TControl* child, bool toFront);
  void Restack();

 protected:
  // Places every child's widget again (after the client origin moved).
  void ReapplyChildGeometry();

 private:
  bool HandleKey(QEvent* event, bool press);

  void CollectTabOrder(std::vector<TWinControl*>& out) const;

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;  // the windowed children in tab order
  bool tabStop_ = false;
  TUpDown* boundUpDown_ = nullptr;
  int tabOrder_ = -1;  // asked for while there is no parent
};
