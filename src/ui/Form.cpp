/*
 * Runs a window through its life: frame and client sizes, sizing to its children, window state,
 * showing, closing and modal use. Width and Height include the frame, and the client size is what
 * remains after NonClientFrame and the border width. Event handlers may destroy the form, so
 * methods that go on after one take a LifeToken first and test it. While the form is modal, Close
 * only records a result; OnClose then runs in CloseModal, and ShowModal does the hiding and any
 * release.
 */
#include "ui/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <algorithm>

#include "ui/Application.h"
#include "ui/Offscreen.h"
#include "ui/QtText.h"
#include "ui/Screen.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner, new QWidget(nullptr, Qt::Window), true) {
  SetVisibleFlag(false);
  SetOpaquePaint(true);
  SetColor(clBtnFace);
  SetParentFont(false);
  // Keeps Qt from ending the application when this is the last window closed.
  Widget()->setAttribute(Qt::WA_QuitOnClose, false);
  SetBounds(0, 0, 320, 240);
  screen_ = Screen;
  screen_->AddForm(this);
  ApplyWindowFlags();
}

TCustomForm::~TCustomForm() {
  if (screen_) screen_->RemoveForm(this);
}

void TCustomForm::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  ApplyWindowFlags();
  ApplyGeometry();
  ReapplyChildGeometry();
  AdjustAutoSize();
}

TRect TCustomForm::NonClientFrame() const {
  if (!TopLevel()) return {};
  switch (borderStyle_) {
    case bsNone:
      return {};
    case bsSizeable:
      return {trv::kSizeableFrameWidth, trv::kSizeableFrameWidth + trv::kCaptionHeight,
              trv::kSizeableFrameWidth, trv::kSizeableFrameWidth};
    default:
      return {trv::kFixedFrameWidth, trv::kFixedFrameWidth + trv::kCaptionHeight, trv::kFixedFrameWidth,
              trv::kFixedFrameWidth};
  }
}

int TCustomForm::ClientWidth() const {
  const TRect f = NonClientFrame();
  return std::max(0, Width() - f.Left - f.Right - 2 * borderWidth_);
}

int TCustomForm::ClientHeight() const {
  const TRect f = NonClientFrame();
  return std::max(0, Height() - f.Top - f.Bottom - 2 * borderWidth_);
}

// The inverse of ClientWidth: a bsNone form 300 wide with a border width of 5 has a client width
// of 290, and setting 290 gives 300 again.
void TCustomForm::SetClientWidth(int v) {
  const TRect f = NonClientFrame();
  SetWidth(v + f.Left + f.Right + 2 * borderWidth_);
}

void TCustomForm::SetClientHeight(int v) {
  const TRect f = NonClientFrame();
  SetHeight(v + f.Top + f.Bottom + 2 * borderWidth_);
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
  // With AutoSize the requested size gives way to the content's size, but stays as passed when no
  // child is visible. AdjustAutoSize has already computed the size, so its own call skips this.
  if (autoSize_ && !adjusting_) ContentSize(width, height);
  TWinControl::SetBounds(left, top, width, height);
}

void TCustomForm::SetBorderWidth(int width) {
  width = std::max(0, width);
  if (width == borderWidth_) return;
  borderWidth_ = width;
  ReapplyChildGeometry();
  AdjustAutoSize();
}

void TCustomForm::SetWindowState(TWindowState state) {
  if (state == windowState_) return;
  if (state == wsMaximized) {
    // The bounds must be saved before ApplyWindowState overwrites them.
    normalBounds_ = BoundsRect();
    haveNormalBounds_ = true;
  }
  windowState_ = state;
  // A hidden top-level form only records the state here; SetVisible applies it when the form is
  // shown.
  if (!Visible() || !TopLevel()) return;
  // A change of window state is a resize even when it leaves the size as it was (a form already
  // as large as the screen, maximized), as the original platform reports it.
  const int width = Width(), height = Height();
  auto token = LifeToken();
  ApplyWindowState();
  if (Alive(token) && Width() == width && Height() == height) Resize();
}

void TCustomForm::ApplyWindowState() {
  QWidget* w = Widget();
  if (windowState_ == wsMaximized) {
    // The side frames of a maximized window lie outside the screen; its caption stays on it.
    const TRect f = NonClientFrame();
    // With a frame of 4 and a caption of 20, a screen 768 high gives a height of 776; less 24
    // above and 4 below, 748 remain for the client area, which is the screen less the caption.
    SetBounds(-f.Left, -f.Bottom, Screen->Width() + f.Left + f.Right, Screen->Height() + 2 * f.Bottom);
    if (!trv::OffscreenPlatform() && w->isVisible()) {
      if (borderStyle_ == bsNone)
        w->showFullScreen();
      else
        w->showMaximized();
    }
  } else if (haveNormalBounds_) {
    // Cleared so that the saved bounds are used once; this method also runs at every show and
    // would otherwise move the form back to old bounds.
    haveNormalBounds_ = false;
    if (!trv::OffscreenPlatform() && w->isVisible()) w->showNormal();
    SetBounds(normalBounds_.Left, normalBounds_.Top, normalBounds_.Width(), normalBounds_.Height());
  }
}

void TCustomForm::ApplyWindowFlags() {
  if (!TopLevel()) return;
  QWidget* w = Widget();
  Qt::WindowFlags flags = Qt::Window;
  if (borderStyle_ == bsNone) flags |= Qt::FramelessWindowHint;
  if (borderStyle_ == bsDialog) flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
  if (w->windowFlags() == flags) return;
  // setWindowFlags hides the widget, so its visibility is noted first and restored after the
  // geometry is applied again.
  bool shown = w->isVisible();
  w->setWindowFlags(flags);
  ApplyGeometry();
  if (shown) w->show();
}

void TCustomForm::ApplyGeometry() {
  QWidget* w = Widget();
  if (!TopLevel()) {
    TWinControl::ApplyGeometry();
    return;
  }
  // A fixed size left from an earlier call would block the resize, so the limits are lifted first;
  // a dialog is then pinned at its new size.
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  TWinControl::ApplyGeometry();
  if (borderStyle_ == bsDialog) w->setFixedSize(w->size());
}

void TCustomForm::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustAutoSize();
}

void TCustomForm::ChildBoundsChanged(TControl* child) { AdjustAutoSize(); }

void TCustomForm::NoteEntered(TWinControl* control) {
  active_ = control;
  activeToken_ = control ? control->LifeToken() : std::weak_ptr<int>();
}

// Finds the outer size that just holds the visible children. Children spanning 10 to 110 and 50 to
// 130 give a width of 130, or 140 on a bsNone form with a border width of 5. Returns false and
// leaves both arguments alone when no child is visible.
bool TCustomForm::ContentSize(int& width, int& height) const {
  int w = 0, h = 0;
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    any = true;
    w = std::max(w, c->Left() + c->Width());
    h = std::max(h, c->Top() + c->Height());
  }
  if (!any) return false;
  const TRect f = NonClientFrame();
  width = w + f.Left + f.Right + 2 * borderWidth_;
  height = h + f.Top + f.Bottom + 2 * borderWidth_;
  return true;
}

void TCustomForm::AdjustAutoSize() {
  if (!autoSize_ || adjusting_) return;
  int w = Width(), h = Height();
  if (!ContentSize(w, h)) return;
  // Stops the recursion that would follow if resizing the form moved a child and so led back here.
  adjusting_ = true;
  SetBounds(Left(), Top(), w, h);
  adjusting_ = false;
}

bool TCustomForm::HandleQtEvent(QEvent* event) {
  if (TopLevel()) {
    if (event->type() == QEvent::Close) {
      // Ignoring the event keeps Qt from hiding the window itself; Close decides, and OnClose may
      // keep the form open.
      event->ignore();
      if (Visible()) Close();
      return true;
    }
  }
  return TWinControl::HandleQtEvent(event);
}

void TCustomForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  // Hiding a modal form that has no result yet counts as cancelling it.
  if (!visible && modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
  auto token = LifeToken();
  if (!TopLevel()) {
    TWinControl::SetVisible(visible);
    if (visible && OnShow) RunGuarded([&] { OnShow(this); });
    if (!visible && OnHide) RunGuarded([&] { OnHide(this); });
    return;
  }
  QWidget* w = Widget();
  if (!visible) {
    SetVisibleFlag(false);
    w->hide();
    if (OnHide) RunGuarded([&] { OnHide(this); });
    return;
  }
  SetVisibleFlag(true);
  // OnShow runs before the widget appears, so a size set by the handler is already counted in the
  // centring below. The handler may also hide or destroy the form, which ends the showing.
  if (OnShow) RunGuarded([&] { OnShow(this); });
  if (!Alive(token) || !Visible()) return;
  if (position_ == poScreenCenter && windowState_ != wsMaximized)
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
  if (!Alive(token)) return;
  w->show();
  ApplyWindowState();
  if (!Alive(token)) return;
  if (trv::OffscreenPlatform()) {
    QApplication::setActiveWindow(w);
  } else {
    w->raise();
    w->activateWindow();
  }
  if (TControl::Alive(focusAtShowToken_)) {
    TWinControl* control = focusAtShow_;
    // The request is cleared before SetFocus, so it serves once and no member is touched after
    // focus handlers may have run.
    focusAtShow_ = nullptr;
    focusAtShowToken_.reset();
    control->SetFocus();
  }
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control && Showing()) {
    control->SetFocus();
    return;
  }
  focusAtShow_ = control;
  focusAtShowToken_ = control ? control->LifeToken() : std::weak_ptr<int>();
}

void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  auto token = LifeToken();
  if (OnClose) RunGuarded([&] { OnClose(this, action); });
  if (!Alive(token) || action == caNone) return;
  Hide();
  if (action == caFree && Alive(token)) Release();
}

TModalResult TCustomForm::ShowModal() {
  if (modal_) return mrNone;
  auto token = LifeToken();
  TScreen* screen = Screen;
  const TCursor savedCursor = screen->Cursor();
  screen->SetCursor(crDefault);
  // Restores the cursor on every return path; it uses only the screen, so it works even when the
  // form has been destroyed.
  struct CursorBack {
    TScreen* screen;
    TCursor cursor;
    ~CursorBack() { screen->SetCursor(cursor); }
  } cursorBack{screen, savedCursor};
  QWidget* w = Widget();
  modalResult_ = mrNone;
  modal_ = true;
  releaseAfterModal_ = false;
  // Qt applies a change of modality only to a hidden window, hence the visibility tests here and
  // after Hide.
  if (TopLevel() && !w->isVisible()) w->setWindowModality(Qt::ApplicationModal);
  Show();
  TModalResult result = Alive(token) ? Application->RunModal(this) : mrCancel;
  if (!Alive(token)) return result;
  modal_ = false;
  Hide();
  if (!Alive(token)) return result;
  if (TopLevel() && !w->isVisible()) w->setWindowModality(Qt::NonModal);
  if (releaseAfterModal_) Release();
  return result;
}

// Returns whether the modal run may end. With caNone the result is reset to mrNone and the form
// stays open; caFree is only noted, because ShowModal still uses the form and releases it last.
bool TCustomForm::CloseModal() {
  TCloseAction action = caHide;
  auto token = LifeToken();
  if (OnClose) RunGuarded([&] { OnClose(this, action); });
  if (!Alive(token)) return true;
  if (action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  if (action == caFree) releaseAfterModal_ = true;
  return true;
}

// The deletion is queued, so it happens in a later turn of the event loop and not beneath a
// handler still running. The token turns it into a no-op if the form is gone by then, for example
// after a second Release.
void TCustomForm::Release() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  auto token = LifeToken();
  QMetaObject::invokeMethod(
      app,
      [token, this] {
        if (!token.expired()) delete this;
      },
      Qt::QueuedConnection);
}

// Must fill the whole rectangle, since the constructor declared the form opaque and Qt paints
// nothing beneath it.
void TCustomForm::Paint() {
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(Rect(0, 0, Width(), Height()));
}

void TCustomForm::CaptionChanged() {
  Widget()->setWindowTitle(trv::ToQString(caption_));
  TWinControl::CaptionChanged();
}
