// TScreen: the screen object: its size, its pixels per inch, the pointer shown over the whole
// screen, and the forms that exist.
//
// Like the application object, the host hands its screen object to the module
// (InstallScreen), so everything here is virtual.
//
// Size: the size set with SetSize (tests use 1024 x 768), or else the primary screen's size
// from Qt (1024 x 768 before a QApplication exists). Forms maximize to this size.
// PixelsPerInch is 96 unless SetPixelsPerInch says otherwise; fonts convert points to pixels
// with it, so text sizes do not depend on the machine.
//
// Cursor: crNone hides the pointer over every window of the application, crDefault gives every
// control its own pointer back; any other value shows that pointer everywhere.
#pragma once

#include <vector>

#include "ui/Component.h"
#include "ui/Cursor.h"

class TCustomForm;

class TScreen : public TComponent {
 public:
  TScreen();
  ~TScreen() override;

  const char* ClassName() const override { return "TScreen"; }

  virtual int Width() const;
  virtual int Height() const;
  // w, h > 0 fix the size; 0, 0 follows the primary screen again.
  virtual void SetSize(int w, int h);
  virtual int PixelsPerInch() const;
  virtual void SetPixelsPerInch(int ppi);

  virtual TCursor Cursor() const;
  virtual void SetCursor(TCursor cursor);

  virtual int FormCount() const;
  virtual TCustomForm* Forms(int i) const;
  // The visible form whose window is active, or else the last visible one; null when none.
  virtual TCustomForm* ActiveForm() const;
  virtual void AddForm(TCustomForm* form);
  virtual void RemoveForm(TCustomForm* form);

 private:
  int width_ = 0, height_ = 0;
  int ppi_ = 96;
  TCursor cursor_ = crDefault;
  bool overridden_ = false;
  std::vector<TCustomForm*> forms_;
};

extern TScreen* Screen;
// Installs screen as Screen; returns the one installed before. Null puts this copy's own back.
TScreen* InstallScreen(TScreen* screen);
