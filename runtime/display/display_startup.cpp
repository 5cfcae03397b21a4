// The display's steps of start-up, run before any worker thread exists. The frame ring, the
// renderer's OpenGL state cache, the hardware-image lists and the mouse queue arrive with
// frame production and presentation; until then these are the places they fill.
#include "runtime/display/display.h"

void renderer_state_reset() {
  // RENDERER: every cached OpenGL state entry back to "not yet set" (-1) or 0.
}

void frame_ring_reset() {
  // FRAME RING: each of the three slots FRAME_FREE, its other fields 0.
}

void display_lists_create() {
  // HARDWARE IMAGES: the HardwareImage list, then the HGC list (items of their records).
}

void mouse_queue_reset() {
  // MOUSE: the first MouseQueue entry cleared except its position fields.
}
