// A full disk for tests, without privileges: WithFileSizeLimit runs a function in a child
// process whose files can grow to at most limit bytes (RLIMIT_FSIZE); a write past it is cut
// short and the next one fails with EFBIG. SIGXFSZ, which the kernel sends on such a write, is
// ignored in the child unless keepSignal says to leave its disposition as it is.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// The child's exit status (fn's return value), or 128 + the signal that ended it.
inline int WithFileSizeLimit(rlim_t limit, const std::function<int()>& fn, bool keepSignal = false) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const rlimit lim{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
    if (!keepSignal) ::signal(SIGXFSZ, SIG_IGN);
    ::_exit(fn());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test_support
