// The display's steps of start-up, run before any worker thread exists. The renderer's
// OpenGL state cache, the hardware-image lists and the mouse queue arrive with presentation;
// until then these are the places they fill.
#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/util/shared_word.h"

#include <cstdlib>

void renderer_state_reset() {
  // RENDERER: every cached OpenGL state entry back to "not yet set" (-1) or 0.
}

void frame_ring_reset() {
  for (SoftwareFrame& slot : FrameRing) {
    std::free(slot.pixels);
    slot.pixels = nullptr;
    slot.width = slot.height = slot.capacity = 0;
    store_relaxed(slot.order, 0);  // no other thread exists yet
    store_relaxed(slot.state, FRAME_FREE);
  }
  store_relaxed(NextFrameOrder, 1);
  store_relaxed(LatestFrameOrder, 0);
  frame_copies_reset();
}

void display_lists_create() {
  // HARDWARE IMAGES: the HardwareImage list, then the HGC list (items of their records).
}

void mouse_queue_reset() {
  // MOUSE: the first MouseQueue entry cleared except its position fields.
}
