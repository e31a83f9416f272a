#include "ui/Form.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "ui/Application.h"
#include "ui/ControlBridge.h"
#include "ui/QtText.h"
#include "ui/Screen.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner, new QWidget(nullptr, Qt::Window), true) {
  SetVisibleFlag(false);
  SetColor(clBtnFace);
  SetParentFont(false);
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
    normalBounds_ = BoundsRect();
    haveNormalBounds_ = true;
  }
  windowState_ = state;
  if (Visible() && TopLevel()) ApplyWindowState();
}

void TCustomForm::ApplyWindowState() {
  QWidget* w = Widget();
  if (windowState_ == wsMaximized) {
    SetBounds(0, 0, Screen->Width(), Screen->Height());
    if (!trv::OffscreenPlatform() && w->isVisible()) {
      if (borderStyle_ == bsNone)
        w->showFullScreen();
      else
        w->showMaximized();
    }
  } else if (haveNormalBounds_) {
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
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  TWinControl::ApplyGeometry();
  if (borderStyle_ == bsDialog) w->setFixedSize(Width(), Height());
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

void TCustomForm::AdjustAutoSize() {
  if (!autoSize_ || adjusting_) return;
  int w = 0, h = 0;
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    any = true;
    w = std::max(w, c->Left() + c->Width());
    h = std::max(h, c->Top() + c->Height());
  }
  if (!any) return;
  adjusting_ = true;
  SetBounds(Left(), Top(), w + 2 * borderWidth_, h + 2 * borderWidth_);
  adjusting_ = false;
}

void TCustomForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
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
  QWidget* w = Widget();
  modalResult_ = mrNone;
  modal_ = true;
  releaseAfterModal_ = false;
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

void TCustomForm::Paint() {
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(Rect(0, 0, Width(), Height()));
}

void TCustomForm::CaptionChanged() {
  Widget()->setWindowTitle(trv::ToQString(caption_));
  TWinControl::CaptionChanged();
}
