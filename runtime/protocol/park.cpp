// Parking: the program thread's last state. It says so in ThreadsDone, which the shutdown
// sequence waits for, and then never runs another statement.
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

void park_program_thread() {
  fetch_or_release(ThreadsDone, THREADS_DONE_PROGRAM);
  while (load_acquire(StopRequest) == 0) platform_sleep_ms(16);
  for (;;) platform_sleep_ms(16);
}
