// MainLoopThread: the run-time's pacemaker. About every 16 ms it checks for a request to end
// the program, advances the BIOS tick count and marks the emulated vertical retrace; every
// second pass is a frame opportunity. It returns when the program must end; what ending
// means (stopping the other threads, closing the files) is the frame's business.
//
// THREADING: the requests it polls (MainLoopPause, ExitRequest, CloseRequest,
// ChildProcessWait) are stored by other threads with release order and read here with
// acquire order; its own answers (MainLoopPause 2, ChildProcessWait -1) go through
// compare-and-swap so that a concurrent change by the requester is never overwritten.
#include "runtime/display/display.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <atomic>

namespace {

// A statement that needs the loop parked sets 1 and waits for 2; it releases the loop by
// storing any other value.
void main_loop_pause_serve() {
  if (!compare_exchange(MainLoopPause, 1, 2)) return;
  while (load_acquire(MainLoopPause) == 2) platform_sleep_ms(1);
}

// The low three bytes of the tick count, lowest first; the byte at 0x46F is not written.
// Byte-wise relaxed stores: a reader takes the bytes one at a time, exactly as a program
// reading the real BIOS data area could see the count change between two bytes.
void bios_tick_bytes_store(uint32_t ticks) {
  for (size_t i = 0; i < 3; ++i) {
    store_relaxed(std::atomic_ref<uint8_t>(DosMemory[BIOS_TICK_COUNT + i]), ticks >> (8 * i));
  }
}

// On the passes without a frame: the run-time's Scroll, Caps and Num Lock states follow the
// desktop's, so a lock key toggled while another window had the focus is not lost.
void lock_keys_sync() {
  PlatformKeyState keys = platform_key_state();
  lock_keys_follow(keys.scroll_lock_on, keys.caps_lock_on, keys.num_lock_on);
}

}  // namespace

uint32_t bios_ticks_from_time_of_day(uint32_t ms_since_midnight) {
  return uint32_t(double(ms_since_midnight % 86400000u) * 0.0182);
}

void main_loop() {
  thread_owner_set_main_loop();
  int32_t toggle = 0;
  for (;;) {
    main_loop_pause_serve();
    int32_t exit_request = load_acquire(ExitRequest);
    if ((exit_request & EXIT_REQUEST_SIGNAL) != 0) break;
    if (exit_request != 0 && load_acquire(ExitTrapEnabled) == 0) break;
    bios_tick_bytes_store(bios_ticks_from_time_of_day(time_of_day_ms()));

    // SHELL waits for a child process: show one last frame, then only keep time.
    bool last_frame_before_child = false;
    int32_t child_wait = load_acquire(ChildProcessWait);
    if (child_wait == -1) {
      platform_sleep_ms(64);
      continue;
    }
    if (child_wait != 0) last_frame_before_child = compare_exchange(ChildProcessWait, child_wait, -1);

    if (!last_frame_before_child) {
      platform_sleep_ms(15);
      store_release(VerticalRetracePending, 1);
      store_release(InVerticalRetrace, 1);
      platform_sleep_ms(1);
      if (load_acquire(CloseRequest) != 0) break;
      toggle ^= 1;
    }

    if (last_frame_before_child || toggle == 1) {
      // Called whatever AutoDisplay says, so that a hold is answered with automatic
      // display off too; produce_frame looks at AutoDisplay itself, after the hold.
      produce_frame();
      fetch_add_release(FrameCounter, 1);
    }
    store_release(InVerticalRetrace, 0);
    if (load_acquire(ChildProcessWait) != 0 || toggle == 1) continue;

    lock_keys_sync();
  }
  // Every way out: a statement waiting for the loop to park is answered, and the loop
  // reads as parked to the shutdown that follows.
  store_release(MainLoopPause, 2);
}
