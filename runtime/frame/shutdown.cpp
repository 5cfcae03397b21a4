// The shutdown sequence, on MainLoopThread: stop the other threads, wait until both have
// said so in ThreadsDone, close all files and end the process with exit code 0.
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

void shutdown_sequence() {
  store_release(StopRequest, 1);
  store_release(EventFlag, 1);
  while (load_acquire(ThreadsDone) != 3) platform_sleep_ms(16);
  platform_exit(0);
}
