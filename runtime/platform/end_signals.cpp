// Requests to end the process from outside: SIGTERM (a service manager, kill), SIGINT (Ctrl+C
// in the terminal that started it) and SIGHUP (that terminal closed). The run-time turns
// them into its own orderly end; this file only catches them.
//
// THREADING: the handler is set before any worker thread starts and before the signals are
// caught; the signal handler, on whichever thread the system picks, reads it (acquire).
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

using EndHandler = void (*)();
std::atomic<EndHandler> EndSignalHandler{nullptr};
static_assert(std::atomic<EndHandler>::is_always_lock_free, "read in a signal handler");

void end_signal(int) {
  int saved = errno;  // the interrupted code may be about to look at its own errno
  if (EndHandler handler = load_acquire(EndSignalHandler)) handler();
  errno = saved;
}

}  // namespace

void platform_end_signals_catch(void (*handler)()) {
  store_release(EndSignalHandler, handler);
  struct sigaction action {};
  action.sa_handler = end_signal;
  sigemptyset(&action.sa_mask);
  // Restarted calls: no wait of the run-time has to expect EINTR because of these. Reset
  // after the first: a second signal of the same kind ends the process the default way.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // One that the starter set to be ignored stays ignored: nohup for SIGHUP, a shell for
    // SIGINT of a program it started in the background.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}
