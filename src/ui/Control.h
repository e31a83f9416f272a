// TControl: a visible component with a parent, bounds, visibility, font, colour, caption, hint,
// cursor and mouse events. Every control is backed by one Qt widget that the control owns and
// keeps in step with its properties; the widget is a detail of the layer (Widget() hands it out
// for grabbing pixels and for embedding). Controls can be made only after Application->Initialize
// has created the QApplication.
//
// Parent: a control is shown only inside a parent (a TWinControl) and destroyed with it. Its
// Left and Top are relative to the parent's client area. SetParent takes it from the old
// parent's child list and appends it to the new one's (see TWinControl for the order, which is
// also the stacking order). A control without a parent is never shown (forms excepted).
//
// Font and colour: with ParentFont (the default) a control takes its parent's font whenever it
// gets a parent or the parent's font changes; changing the control's own font ends that. The
// same holds for ParentColor and the colour. Hints show as tooltips when ShowHint is on; with
// ParentShowHint (the default) a control follows its parent's ShowHint.
//
// Events: OnClick runs on a left click (press and release over the control), after which
// OnMouseUp runs; OnMouseDown on any press; OnResize whenever the size changes. A double click
// is a click and then OnDblClick: its second press runs OnDblClick and then OnMouseDown (with
// ssDouble), and its release runs OnMouseUp but no second OnClick. Handlers may
// destroy the control that raised the event. OnMouseMove runs while a button is held after a
// press on the control, wherever the pointer goes (the control keeps the mouse until the
// release, whose OnMouseUp it also gets). Events that come from a finger on a touch screen
// carry ssTouch. An exception that escapes a handler is shown with
// Application->ShowException and goes no further.
//
// Painting: a control that paints itself (graphic controls, panels, forms) draws in Paint() on
// Canvas(), which is attached to a painter only for the length of Paint(); outside it the
// canvas measures text but draws nothing. A control whose Paint() fills its whole rectangle says
// so (SetOpaquePaint): its parent then paints only what its opaque children leave uncovered.
#pragma once

#include <memory>
#include <string>

#include "ui/Canvas.h"
#include "ui/Color.h"
#include "ui/Component.h"
#include "ui/ControlStyles.h"
#include "ui/Cursor.h"
#include "ui/Events.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/RunGuarded.h"

class QWidget;
class QEvent;
class TWinControl;
class TCustomForm;

namespace trv {
class ControlBridge;
}

class TControl : public TComponent {
 public:
  ~TControl() override;

  const char* ClassName() const override { return "TControl"; }

  // Kind tests that work across the two copies of the layer (no RTTI).
  virtual bool IsWindowed() const { return false; }
  TControl* AsControl() override { return this; }
  virtual TCustomForm* AsForm() { return nullptr; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The topmost windowed ancestor when it is a form (this control itself for a form without a
  // parent); null otherwise.
  TCustomForm* ParentForm();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  virtual void SetClientWidth(int v) { SetWidth(v); }
  virtual void SetClientHeight(int v) { SetHeight(v); }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to a visible form visible too.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const;
  void SetShowHint(bool show);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool follow);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool follow);

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool follow);

  // The caption (labels, buttons, panels, forms) or the text (edits, combo boxes): one value.
  virtual std::string Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }

  // Moves the control to the end of its kind in the parent's child list (on top of its kind),
  // or to the start (below its kind).
  void BringToFront();
  void SendToBack();

  void Invalidate();
  void Repaint();

  TCanvas& Canvas() { return canvas_; }

  // Runs OnClick (buttons and check boxes add their own effects first).
  virtual void Click();
  // Runs OnDblClick.
  virtual void DblClick();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

  QWidget* Widget() const { return widget_; }
  // Where the client area starts within the widget (a form's border moves it in).
  virtual TPoint ClientOrigin() const { return {0, 0}; }

  // A handler may destroy the control that raised its event: keep LifeToken() before calling
  // one, and ask Alive() after it before touching the control again.
  std::weak_ptr<int> LifeToken() const { return life_; }
  static bool Alive(const std::weak_ptr<int>& token) { return !token.expired(); }

  // The layer's own plumbing: what the widget's events do to the control (true: the event is
  // consumed), and the notifications a parent sends its children.
  virtual bool HandleQtEvent(QEvent* event);
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  virtual void ParentShowHintChanged();
  // Enter or Esc pressed in a form: true when this control acted on it (default and cancel
  // buttons).
  virtual bool DialogKey(unsigned short key) { return false; }
  // A radio button among this control's siblings became checked.
  virtual void RadioSiblingChecked(TControl* checked) {}

 protected:
  // widget becomes the control's own; paints says whether the control draws it in Paint().
  TControl(TComponent* owner, QWidget* widget, bool paints);

  virtual void Paint() {}
  virtual void Resize();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // Whether a press and release over the control make a click; controls whose widget decides
  // clicks itself (buttons, check boxes) say false.
  virtual bool ClicksOnRelease() const { return true; }
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void CaptionChanged();
  virtual void EnabledChanged() {}
  virtual void VisibleChanged();
  virtual void ApplyGeometry();
  // The window frame drawn around the widget and counted in the control's bounds: the width of
  // each side (a top-level form's border and caption); none for every other control. The widget
  // covers the bounds less this frame.
  virtual TRect NonClientFrame() const { return {}; }
  void ApplyVisibility();
  void ApplyToolTip();
  // Tells Qt that Paint() covers every pixel of the widget, so nothing beneath it (the parent,
  // the window's background) is painted first, and a change of the control repaints only it.
  void SetOpaquePaint(bool opaque);
  void SetVisibleFlag(bool visible) { visible_ = visible; }

  std::string caption_;

 private:
  friend class TWinControl;
  void FontOnChange();

  TWinControl* parent_ = nullptr;
  QWidget* widget_ = nullptr;
  trv::ControlBridge* bridge_ = nullptr;
  bool paints_ = false;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  TFont font_;
  bool parentFont_ = true;
  bool inheritingFont_ = false;
  TCanvas canvas_;
  bool leftPressed_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
