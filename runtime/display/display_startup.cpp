// The display's steps of start-up, run before any worker thread exists. The renderer's
// state cache and its lists start with the renderer (gl_state.cpp, hardware_images.cpp);
// the mouse queue's with the queue (mouse_queue.cpp).
#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/util/shared_word.h"

#include <cstdlib>

void frame_ring_reset() {
  for (SoftwareFrame& slot : FrameRing) {
    std::free(slot.pixels);
    slot.pixels = nullptr;
    slot.width = slot.height = slot.capacity = 0;
    slot.content_order = 0;
    frame_history_clear(slot.since);
    store_relaxed(slot.order, 0);  // no other thread exists yet
    store_relaxed(slot.state, FRAME_FREE);
  }
  store_relaxed(NextFrameOrder, 1);
  store_relaxed(LatestFrameOrder, 0);
  frame_copies_reset();
}
