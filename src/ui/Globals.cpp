// This copy's own screen and application objects, in one file so that they are made in this
// order and destroyed the other way round: forms the application still owns at exit take
// themselves off a screen that still exists.
#include "ui/Application.h"
#include "ui/Screen.h"

namespace {
TScreen ownScreen;
TApplication ownApplication;
}  // namespace

TScreen* Screen = &ownScreen;
TApplication* Application = &ownApplication;

TScreen* InstallScreen(TScreen* screen) {
  TScreen* previous = Screen;
  Screen = screen ? screen : &ownScreen;
  return previous;
}

TApplication* InstallApplication(TApplication* application) {
  TApplication* previous = Application;
  Application = application ? application : &ownApplication;
  trv::InstallClock(&Application->Clock());
  return previous;
}
