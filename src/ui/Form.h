// TCustomForm and TForm: a top-level window (or, given a parent, a window embedded in another
// control) with a caption, border, window state and modal showing.
//
// A form starts hidden. Show() (SetVisible(true)) runs OnShow, then places the form (centred on
// the screen with poScreenCenter; the whole screen with wsMaximized) and shows it activated.
// Hide() hides it and runs OnHide.
//
// ShowModal() shows the form and runs a nested loop (Application->RunModal) until ModalResult
// becomes non-zero, set by a handler, by a button with a ModalResult, by Close(), or by hiding
// the form (mrCancel); then OnClose runs with the action caHide: caNone continues the loop (with
// ModalResult back at mrNone), anything else ends it; the form is hidden and ShowModal returns
// the modal result. Close() on a form that is not modal runs OnClose and then hides (caHide),
// does nothing (caNone) or releases the form (caFree).
//
// Keys: with KeyPreview the form's OnKeyDown/OnKeyUp see every key before the focused control.
// Enter and Esc press the default and cancel buttons (TButton).
//
// Window state: changing WindowState of a shown top-level form applies it at once and raises
// OnResize, also when the new state leaves the size as it was; a state set while the form is
// hidden is applied when it is shown.
//
// Size: Width and Height are the outer size of the window, its frame included; ClientWidth and
// ClientHeight the inside. The frame of a top-level form is fixed by its border style (the
// constants below), so an outer size comes out the same on every machine, whatever the window
// manager draws. Changing the border style keeps the outer size. A form with a parent has no
// frame. BorderWidth is a margin inside the frame: Left and Top of the children count from it,
// and ClientWidth/ClientHeight leave it out. With AutoSize the client area follows the visible
// children (as far right and down as they reach), and a size asked for later (SetBounds, Width,
// ...) is replaced by that one; only the position is taken. Release() destroys the form once the
// current event is over.
//
// Close box: closing the window by its frame goes through Close(), so OnClose runs and a modal
// run ends with mrCancel; a window the layer still shows is never hidden behind its back.
//
// Focus: SetActiveControl names the control that has the focus when the form shows, as the
// original platform's ActiveControl does; without one Qt's own choice stands.
//
// Cursor: ShowModal puts the screen cursor to crDefault for the run and the one it found back
// when the run ends.
#pragma once

#include "ui/ModalResult.h"
#include "ui/WinControl.h"

class TScreen;

namespace trv {
// The frame a top-level form's border style puts around its client area, in pixels (Windows'
// classic window metrics): the caption bar, and each side of a fixed (bsSingle, bsDialog) or a
// sizeable frame. bsNone has none.
inline constexpr int kCaptionHeight = 19;
inline constexpr int kFixedFrameWidth = 3;
inline constexpr int kSizeableFrameWidth = 4;
}  // namespace trv

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  const char* ClassName() const override { return "TCustomForm"; }
  TCustomForm* AsForm() override { return this; }

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int v) override;
  void SetClientHeight(int v) override;
  void SetBounds(int left, int top, int width, int height) override;

  void SetVisible(bool visible) override;
  void Close();
  virtual TModalResult ShowModal();
  virtual TModalResult ModalResult() const { return modalResult_; }
  virtual void SetModalResult(TModalResult result) { modalResult_ = result; }
  bool Modal() const { return modal_; }
  // A modal form told to close (ModalResult set) whose run has not ended yet: while a dialog or
  // message box opened from one of its handlers runs, the form's own run cannot end before that
  // one has, so the close is due but not done. The form's handlers should then leave the form as
  // it is; the run ends, and OnClose runs, as soon as it gets control back.
  bool CloseDue() const { return modal_ && modalResult_ != mrNone; }
  // The modal loop's end: runs OnClose; false when OnClose said caNone (ModalResult is then
  // back at mrNone and the loop goes on).
  virtual bool CloseModal();
  void Release();

  void ChildBoundsChanged(TControl* child) override;
  bool HandleQtEvent(QEvent* event) override;
  // The control that last got OnEnter in this form (null once it is gone), and its change.
  TWinControl* ActiveControl() const { return TControl::Alive(activeToken_) ? active_ : nullptr; }
  void NoteEntered(TWinControl* control);
  // Gives control the focus: at once when the form shows, else as soon as it is shown.
  void SetActiveControl(TWinControl* control);
  TPoint ClientOrigin() const override { return {borderWidth_, borderWidth_}; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

 protected:
  void Paint() override;
  void CaptionChanged() override;
  void ApplyGeometry() override;
  TRect NonClientFrame() const override;

 private:
  void ApplyWindowFlags();
  void ApplyWindowState();
  void AdjustAutoSize();
  // The outer size the visible children ask for; false when no child is visible.
  bool ContentSize(int& width, int& height) const;
  bool TopLevel() const { return Parent() == nullptr; }

  TBorderStyle borderStyle_ = bsSizeable;
  int borderWidth_ = 0;
  TWindowState windowState_ = wsNormal;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  bool autoSize_ = false;
  bool adjusting_ = false;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool releaseAfterModal_ = false;
  TRect normalBounds_;
  bool haveNormalBounds_ = false;
  TScreen* screen_ = nullptr;
  TWinControl* active_ = nullptr;
  std::weak_ptr<int> activeToken_;
  TWinControl* focusAtShow_ = nullptr;
  std::weak_ptr<int> focusAtShowToken_;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
  const char* ClassName() const override { return "TForm"; }
};
