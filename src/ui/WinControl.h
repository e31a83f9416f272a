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
// buttons. Keys are Windows virtual-key codes (VirtualKeys.h).
#pragma once

#include <vector>

#include "ui/Control.h"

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
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int v) { tabOrder_ = v; }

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

  std::vector<TControl*> controls_;
  bool tabStop_ = false;
  int tabOrder_ = -1;
};
