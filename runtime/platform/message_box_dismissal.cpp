// Taking every message box down when the process is being ended: a word that says so and a
// pipe that wakes the threads waiting in a box. The pipe is written once and never read, so
// it stays readable: a thread that starts waiting after the dismissal sees it at once.
//
// THREADING: Dismissed goes 0 -> 1 once (platform_message_boxes_dismiss: any thread, or a
// signal handler; compare-exchange, so only the first writes to the pipe), and is read
// (acquire) by the threads that show boxes, which also poll the pipe while they wait. The
// pipe is made before main() and stays open until the process ends.
#include "runtime/platform/message_box_internal.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<int32_t> Dismissed{0};
static_assert(std::atomic<int32_t>::is_always_lock_free, "stored from a signal handler");

// Read end, write end; -1 when it could not be made (then only the word is there, and a
// thread already waiting in a box stays until the box is answered).
int DismissalPipe[2] = {-1, -1};

bool dismissal_pipe_make() { return pipe2(DismissalPipe, O_CLOEXEC | O_NONBLOCK) == 0; }
const bool DismissalPipeMade = dismissal_pipe_make();

}  // namespace

void platform_message_boxes_dismiss() {
  if (!compare_exchange(Dismissed, 0, 1)) return;
  if (!DismissalPipeMade) return;
  int saved = errno;  // the interrupted code may be about to look at its own errno
  char wake = 1;
  while (write(DismissalPipe[1], &wake, 1) < 0 && errno == EINTR) {
  }
  errno = saved;
}

bool message_boxes_dismissed() { return load_acquire(Dismissed) != 0; }
bool platform_message_boxes_dismissed() { return message_boxes_dismissed(); }

int32_t message_box_dismissed_answer(uint32_t type) { return message_box_is_yes_no(type) ? IDNO : IDOK; }

bool message_box_wait_readable(int fd) {
  for (;;) {
    if (message_boxes_dismissed()) return false;
    pollfd waits[2] = {{fd, POLLIN, 0}, {DismissalPipe[0], POLLIN, 0}};
    int n = poll(waits, DismissalPipeMade ? 2 : 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return true;  // the read that follows finds out what is wrong
    // Only the dismissal writes to the pipe.
    if (waits[1].revents != 0) return false;
    if (waits[0].revents != 0) return true;
  }
}
