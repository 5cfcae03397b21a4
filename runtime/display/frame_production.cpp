// produce_frame: turns the display page into a frame for the window. For now it serves the
// handshakes that statements rely on (FrameHold, one-frame requests, FramePassDone); taking
// a slot of the frame ring and rendering the page join it with the frame ring.
#include "runtime/display/display.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

namespace {

// A statement that rebuilds the display page waits for this acknowledgement and produces
// nothing until it releases the hold (FrameHold back to 0).
void frame_hold_acknowledge() {
  if (compare_exchange(FrameHold, 1, 2)) platform_sleep_ms(0);
}

}  // namespace

void produce_frame() {
  assert_on_main_loop_thread();
  frame_hold_acknowledge();
  if (load_acquire(FrameHold) == 0) {
    // FRAME RING: take a slot, render the display page into it and publish or discard it
    // (advancing LatestFrameOrder either way). Arrives with the frame ring.
  }
  frame_hold_acknowledge();
  compare_exchange(AutoDisplay, -1, 0);
  store_release(FramePassDone, 1);
}
