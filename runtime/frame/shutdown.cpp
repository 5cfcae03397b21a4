// The shutdown sequence, on MainLoopThread once main_loop has returned: stop the other
// threads, wait until both have said so in ThreadsDone, close all files and end the process
// with exit code 0. The window stays as it is until the process is gone. Also the request
// that a signal to end makes.
#include "runtime/display/display.h"
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/input/input.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

void shutdown_sequence() {
  assert_on_main_loop_thread();
  // StopRequest before EventFlag: the program thread, woken at its next statement boundary
  // by EventFlag, must find the stop request already there.
  store_release(StopRequest, 1);
  store_release(EventFlag, 1);
  timer_wake();  // TimerThread may be asleep with no timer armed
  input_wait_wake();  // and the program thread in a key wait without a time limit
  // Bit 0: the program thread has parked; bit 1: TimerThread has ended. No time limit: a
  // statement that runs for a long time, or an error dialog left open, is waited for.
  while ((load_acquire(ThreadsDone) & THREADS_DONE_ALL) != THREADS_DONE_ALL) platform_sleep_ms(16);
  // The parked program thread touches nothing again, so what it kept between statements
  // can go back.
  input_copies_release();
  // CLOSE without arguments. After END the program thread has closed its files already;
  // after the close button or Ctrl+Break this is the close that closes them. While an error
  // is pending (a declined dialog) it does nothing and the operating system closes them.
  // What the files' buffers hold is written whatever ended the program.
  file_flush_all();
  file_close(0, 0);
  chain_exec_if_asked();
  platform_exit(0);
}

// The close button's road, with two differences a person asking from outside expects: no
// exit trap holds it back, and no message box left open keeps the program thread (or any
// other) from the shutdown, which waits for it without a time limit. A box taken down
// answers as if closed, so an error dialog declines and the program thread parks. Only
// lock-free atomic operations, a futex wake and a pipe write: safe in a signal handler.
void shutdown_signal_request() {
  fetch_or_release(ExitRequest, EXIT_REQUEST_SIGNAL);
  main_loop_wake();
  platform_message_boxes_dismiss();
}

void main_loop_thread() {
  main_loop();
  shutdown_sequence();
}
