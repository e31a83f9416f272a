/*
 * Runs the application's event and modal loops over one replaceable clock. Run and RunModal both
 * advance through Step, which handles Qt events and, on the virtual clock, then tries the idle
 * hook and lets the next timer fire. clock_ owns the clock in use, while virtual_ points to that
 * same object or is null on the real clock, so the two must change together. Message boxes go
 * either to Qt or into a record answered from a queue.
 */
#include "ui/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <stdexcept>

#include "ui/Exception.h"
#include "ui/Form.h"
#include "ui/Offscreen.h"
#include "ui/QtMessageBox.h"
#include "ui/QtText.h"
#include "ui/RealClock.h"
#include "ui/VirtualClock.h"

namespace trv {

bool InstallPolishTranslations(QCoreApplication* app) {
  auto* translator = new QTranslator(app);
  if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), "qt", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace trv

TApplication::TApplication() : TComponent(nullptr), clock_(std::make_unique<trv::RealClock>()) {}

TApplication::~TApplication() {
  Finalize();
  // forwarder_ dies with this object, so it must not remain the current clock; a clock installed
  // by another application object stays.
  if (&trv::CurrentClock() == &forwarder_) trv::InstallClock(nullptr);
}

void TApplication::Initialize(int& argc, char** argv) {
  // An application object created elsewhere is used as it is; qapp_ then stays null, and Finalize
  // neither deletes it nor replaces the clock.
  if (!QCoreApplication::instance()) {
    // Qt picks its platform while QApplication is constructed, so the variable must be set first;
    // a platform already chosen in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    qapp_ = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    trv::InstallPolishTranslations(qapp_);
  }
  InstallOwnClockIfCurrent();
}

bool TApplication::Initialized() const { return QCoreApplication::instance() != nullptr; }

// Components go before QApplication because widgets need it alive. The second round of events
// carries out postponed deletions, and the clock is replaced while Qt still exists. A second call,
// as from the destructor, finds qapp_ null and skips the Qt part.
void TApplication::Finalize() {
  if (qapp_) QCoreApplication::sendPostedEvents();
  DestroyComponents();
  if (qapp_) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock_ = std::make_unique<trv::RealClock>();
    virtual_ = nullptr;
    delete qapp_;
    qapp_ = nullptr;
  }
}

std::string TApplication::Title() const {
  if (!title_.empty() || !QCoreApplication::instance()) return title_;
  return trv::FromQString(QCoreApplication::applicationName());
}

void TApplication::SetTitle(const std::string& title) { title_ = title; }

void TApplication::ProcessMessages() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Run() {
  while (!terminated_)
    if (!Step(nullptr)) break;
}

void TApplication::Terminate() { terminated_ = true; }

bool TApplication::Terminated() const { return terminated_; }

void TApplication::SetIdleHook(IdleHook hook) { idleHook_ = std::move(hook); }

int TApplication::ModalStalls() const { return stalls_; }

TModalResult TApplication::RunModal(TCustomForm* form) {
  if (!form) return mrNone;
  // The token outlives the form and tells whether it still exists, since an event or close handler
  // may destroy it.
  auto token = form->LifeToken();
  for (;;) {
    if (!TControl::Alive(token)) return mrCancel;
    if (form->ModalResult() != mrNone) {
      // Saved because closing may destroy the form or reset its result. If the close is refused,
      // the loop goes on.
      TModalResult result = form->ModalResult();
      bool closes = form->CloseModal();
      if (!TControl::Alive(token)) return result;
      if (closes) return form->ModalResult() != mrNone ? form->ModalResult() : result;
      continue;
    }
    if (terminated_) {
      form->SetModalResult(mrCancel);
      continue;
    }
    // Only a form that still exists and has no answer counts as stalled; the next round picks up
    // mrAbort and closes the form through CloseModal.
    if (!Step(form) && TControl::Alive(token) && form->ModalResult() == mrNone) {
      ++stalls_;
      qWarning("modal run ended: no timer runs on the virtual clock and the idle hook did nothing");
      form->SetModalResult(mrAbort);
    }
  }
}

namespace {

// With no window manager (the offscreen platform) nothing keeps a modal form's window active when
// another window comes and goes; a window manager would, and keys must reach the modal form.
void KeepModalActive(TCustomForm* form) {
  if (!form || !trv::OffscreenPlatform()) return;
  QWidget* window = form->Widget()->window();
  if (window->isVisible() && QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

}  // namespace

bool TApplication::Step(TCustomForm* form) {
  bool hasQt = QCoreApplication::instance() != nullptr;
  if (!virtual_) {
    if (!hasQt) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    return true;
  }
  auto token = form ? form->LifeToken() : std::weak_ptr<int>();
  // Checked after the events and again after the hook, since either may end the application,
  // answer the form or destroy it; virtual time must then stand still.
  auto settled = [&] {
    return terminated_ || (form && (!TControl::Alive(token) || form->ModalResult() != mrNone));
  };
  if (hasQt) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    KeepModalActive(form);
  }
  if (settled()) return true;
  if (idleHook_) {
    bool acted = false;
    // The copy keeps the function alive if the hook replaces itself through SetIdleHook while
    // running.
    IdleHook hook = idleHook_;
    RunGuarded([&] { acted = hook(); });
    if (acted || settled()) return true;
  }
  return virtual_->FireNext();
}

trv::TDateTime TApplication::Now() const { return clock_->Now(); }

trv::TDateTime TApplication::Monotonic() const { return clock_->Monotonic(); }

const trv::Clock& TApplication::Clock() const { return forwarder_; }

trv::VirtualClock* TApplication::UseVirtualClock(trv::TDateTime start, bool followZone) {
  if (clock_->TimerCount() > 0) throw std::logic_error("the clock cannot change while timers exist");
  auto clock = std::make_unique<trv::VirtualClock>(start, followZone);
  virtual_ = clock.get();
  clock_ = std::move(clock);
  InstallOwnClockIfCurrent();
  return virtual_;
}

void TApplication::UseRealClock() {
  if (!virtual_) return;
  if (clock_->TimerCount() > 0) throw std::logic_error("the clock cannot change while timers exist");
  clock_ = std::make_unique<trv::RealClock>();
  virtual_ = nullptr;
}

trv::VirtualClock* TApplication::VirtualTime() const { return virtual_; }

int TApplication::AddTimer(trv::TimerClient* client) { return clock_->AddTimer(client); }

void TApplication::RemoveTimer(int id) { clock_->RemoveTimer(id); }

void TApplication::SetTimer(int id, int intervalMs) { clock_->SetTimer(id, intervalMs); }

void TApplication::InstallOwnClockIfCurrent() {
  if (Application == this) trv::InstallClock(&forwarder_);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  return ShowMessageBox(MessageRequestFromFlags(text, caption, flags));
}

int TApplication::ShowMessageBox(const TMessageRequest& request) {
  TMsgDlgButtons buttons = request.buttons.Bits() ? request.buttons : TMsgDlgButtons(mbOK);
  // Without a QApplication no box can be shown, so the request is recorded and answered even when
  // recording is off.
  if (record_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
    int answer = DefaultMessageAnswer(buttons);
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    recorded_.push_back({request.text, request.caption, request.type, buttons, answer});
    return answer;
  }
  std::unique_ptr<QMessageBox> box = trv::MakeMessageBox(request);
  return trv::AnswerOf(box->exec(), buttons);
}

void TApplication::ShowException(const std::exception& error) {
  std::string message = error.what();
  // The cast matters for bytes above 127, such as Polish letters: where char is signed, 179 would
  // read as -77, fall below '.' (46) and get no full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  MessageBox(message, Title(), MB_OK | MB_ICONERROR);
}

void TApplication::SetRecordMessageBoxes(bool record) { record_ = record; }

bool TApplication::RecordsMessageBoxes() const { return record_; }

const std::vector<TMessageRecord>& TApplication::RecordedMessages() const { return recorded_; }

// Queued answers go too, so queue new ones after this call.
void TApplication::ClearRecordedMessages() {
  recorded_.clear();
  answers_.clear();
}

void TApplication::QueueMessageAnswer(int answer) { answers_.push_back(answer); }
