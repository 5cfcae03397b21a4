// The shutdown sequence, on MainLoopThread once main_loop has left its loop: stop the other
// threads, wait until both have said so in ThreadsDone, close all files and end the process
// with exit code 0. The window stays as it is until the process is gone.
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

void shutdown_sequence() {
  assert_on_main_loop_thread();
  // StopRequest before EventFlag: the program thread, woken at its next statement boundary
  // by EventFlag, must find the stop request already there.
  store_release(StopRequest, 1);
  store_release(EventFlag, 1);
  timer_wake();  // TimerThread may be asleep with no timer armed
  // Bit 0: the program thread has parked; bit 1: TimerThread has ended. No time limit: a
  // statement that runs for a long time, or an error dialog left open, is waited for.
  while ((load_acquire(ThreadsDone) & 3) != 3) platform_sleep_ms(16);
  // CLOSE without arguments. After END the program thread has closed its files already;
  // after the close button or Ctrl+Break this is the close that closes them. While an error
  // is pending (a declined dialog) it does nothing and the operating system closes them.
  file_close(0, 0);
  platform_exit(0);
}
