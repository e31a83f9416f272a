// Stop signals: SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a closed terminal or a logout)
// ask trv-host to end the running session as a second Esc does, so that its closing log
// entries, the callback and the results record are not lost, and then to exit by the same
// signal. The handler only records which signal came, in an async-signal-safe flag that the
// host's loop reads (PendingStopSignal); it also puts the default action back for all three, so
// a second signal ends the process at once.
#pragma once

#include <string>

namespace trv {

// Installs the handler for SIGTERM, SIGINT and SIGHUP, except for one that is ignored already.
void InstallStopSignals();
// The first stop signal received, or 0.
int PendingStopSignal();
// How trv-host names a stop signal to a person: "SIGTERM (polecenie zakończenia)".
std::string StopSignalName(int sig);
// Ends the process by sig as if the handler had never been installed (the parent sees the
// signal, and a shell's status 128 + sig).
[[noreturn]] void ExitBySignal(int sig);

}  // namespace trv
