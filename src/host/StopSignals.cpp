/*
 * Turns the first stop signal into a flag that the host polls, so the session can close in
 * ordinary code rather than in a handler. InstallStopSignals comes first, PendingStopSignal is
 * read from the loop, and ExitBySignal comes last, after files are closed, because it runs no
 * destructors.
 */
#include "host/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace trv {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_pending = 0;

void SetDefault(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

extern "C" void OnStopSignal(int sig) {
  if (g_pending == 0) g_pending = sig;
  for (const int s : kStopSignals) SetDefault(s);  // sigaction is async-signal-safe
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Blocking all three during the handler keeps a second one from cutting in between its test and
  // its store.
  for (const int s : kStopSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (const int s : kStopSignals) {
    // A signal ignored from the start (nohup; a background job's SIGINT) stays ignored.
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

int PendingStopSignal() { return g_pending; }

std::string StopSignalName(int sig) {
  switch (sig) {
    case SIGTERM:
      return "SIGTERM (polecenie zakończenia)";
    case SIGINT:
      return "SIGINT (Ctrl+C)";
    case SIGHUP:
      return "SIGHUP (zamknięty terminal)";
    default:
      return "sygnał " + std::to_string(sig);
  }
}

void ExitBySignal(int sig) {
  // The order matters: with the default action back and the signal unblocked, raise ends the
  // process. The fallback status for SIGTERM (15) is 143.
  SetDefault(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // in case the signal is blocked or ignored after all
}

}  // namespace trv
