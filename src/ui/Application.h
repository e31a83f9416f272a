// TApplication: the application object: the Qt application, the event loop and modal loops, the
// clock and the timers, the message boxes and the error display.
//
// Two copies of this layer run in one process (the module and the host each link their own),
// and the host hands its application object to the module, which installs it in place of its
// own (InstallApplication). Therefore every shared service is a virtual member: whichever copy
// calls it, the installed object's code runs, on its clock, its timers and its message boxes.
//
// Life: constructing one creates no QApplication (the layer's global Application starts as such
// a dormant object). Initialize(argc, argv) creates the QApplication, on the offscreen platform
// when there is no display (argc and argv must stay valid as long as it lives). Finalize
// destroys the owned components (forms created with the application as owner), then the
// QApplication; the destructor does the same.
//
// Qt's own texts (the buttons of its dialogs, an edit's context menu) are Polish: Initialize
// installs Qt's Polish translations (Debian's qt6-translations-l10n) into the QApplication it
// creates; without them installed Qt's English texts remain.
//
// Clock: local time stamps (Now) and a monotonic reading for spans (Monotonic), from the real
// clock (system time, Qt timers) unless UseVirtualClock switches to a virtual one, in which
// time moves only when told to (VirtualClock.h). Switch before any timer exists (a switch with
// timers registered throws std::logic_error). Clock() is one object for the
// application's whole life, so it can be installed once as trv::Now()'s clock; Initialize,
// UseVirtualClock and InstallApplication install it.
//
// Modal loops: RunModal runs until the form's ModalResult is set and its close is accepted. On
// the real clock it waits for events. On the virtual clock, whenever the loop is idle it calls
// the idle hook (if any; a hook returning true has acted and gets called again before time
// moves) and then moves the time to the next due timer. With no timer running and no hook that
// acts, nothing can ever happen: the loop then ends with mrAbort and ModalStalls() counts it.
// Run() loops the same way until Terminate() (or, on the virtual clock, until nothing is left to
// do).
//
// Message boxes: shown with Qt, or recorded when SetRecordMessageBoxes(true): then each box is
// stored (RecordedMessages) and answered at once with the next queued answer
// (QueueMessageAnswer), or else with its default answer (its first button).
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "ui/Component.h"
#include "ui/MessageBoxes.h"
#include "ui/ModalResult.h"

class QApplication;
class QCoreApplication;
class TCustomForm;

namespace trv {
// Installs Qt's Polish translations into app; false when they are not installed.
bool InstallPolishTranslations(QCoreApplication* app);
class ClockService;
class TimerClient;
class VirtualClock;
}  // namespace trv

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  const char* ClassName() const override { return "TApplication"; }

  virtual void Initialize(int& argc, char** argv);
  virtual bool Initialized() const;
  virtual void Finalize();

  virtual std::string Title() const;
  virtual void SetTitle(const std::string& title);

  virtual void ProcessMessages();
  virtual void Run();
  virtual void Terminate();
  virtual bool Terminated() const;
  virtual TModalResult RunModal(TCustomForm* form);
  // Called when a modal loop on the virtual clock is idle; returns whether it did anything.
  using IdleHook = std::function<bool()>;
  virtual void SetIdleHook(IdleHook hook);
  virtual int ModalStalls() const;

  virtual trv::TDateTime Now() const;
  virtual trv::TDateTime Monotonic() const;
  virtual const trv::Clock& Clock() const;
  // followZone: the virtual clock's local time follows the time zone's rules (VirtualClock.h).
  virtual trv::VirtualClock* UseVirtualClock(trv::TDateTime start, bool followZone = false);
  virtual void UseRealClock();
  // The virtual clock, or null on the real one.
  virtual trv::VirtualClock* VirtualTime() const;
  virtual int AddTimer(trv::TimerClient* client);
  virtual void RemoveTimer(int id);
  virtual void SetTimer(int id, int intervalMs);

  virtual int MessageBox(const std::string& text, const std::string& caption, int flags);
  virtual int ShowMessageBox(const TMessageRequest& request);
  // Shows the error's message (what()) in an error box with the application's title; a message
  // that does not end in a full stop or other punctuation gets one.
  virtual void ShowException(const std::exception& error);
  virtual void SetRecordMessageBoxes(bool record);
  virtual bool RecordsMessageBoxes() const;
  virtual const std::vector<TMessageRecord>& RecordedMessages() const;
  virtual void ClearRecordedMessages();
  virtual void QueueMessageAnswer(int answer);

 private:
  class ClockForwarder : public trv::Clock {
   public:
    explicit ClockForwarder(const TApplication* app) : app_(app) {}
    trv::TDateTime Now() const override { return app_->Now(); }
    trv::TDateTime Monotonic() const override { return app_->Monotonic(); }

   private:
    const TApplication* app_;
  };
  // One step of a loop; false when the virtual clock has nothing left to do.
  bool Step(TCustomForm* form);
  void InstallOwnClockIfCurrent();

  QApplication* qapp_ = nullptr;
  std::string title_;
  bool terminated_ = false;
  IdleHook idleHook_;
  int stalls_ = 0;
  std::unique_ptr<trv::ClockService> clock_;
  trv::VirtualClock* virtual_ = nullptr;
  ClockForwarder forwarder_{this};
  bool record_ = false;
  std::vector<TMessageRecord> recorded_;
  std::deque<int> answers_;
};

// The application object in use. Starts as this copy's own dormant one.
extern TApplication* Application;
// Installs application as Application (and its clock as trv::Now()'s clock); returns the one
// installed before. Null puts this copy's own application back.
TApplication* InstallApplication(TApplication* application);
