// TButton: a push button. A click (mouse, Space while focused, Enter while focused) first hands
// the button's ModalResult, when it is not mrNone, to its form (which ends a modal run), then
// runs OnClick. A Default button is also pressed by Enter and a Cancel button by Esc anywhere in
// its form, unless a handler consumed the key. '&' in the caption marks the shortcut letter.
// A new button is 75 x 25.
#pragma once

#include "ui/ModalResult.h"
#include "ui/WinControl.h"

class QPushButton;

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  const char* ClassName() const override { return "TButton"; }

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult r) { modalResult_ = r; }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }

  void Click() override;
  bool DialogKey(unsigned short key) override;

 protected:
  void CaptionChanged() override;
  bool ClicksOnRelease() const override { return false; }
  bool ClicksOnReturn() const override { return true; }

 private:
  QPushButton* Button() const;
  TModalResult modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};
