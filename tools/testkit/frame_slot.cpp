/*
 * Turns one ring slot into a finished black frame by hand: reserves its buffer, zeroes the pixels,
 * clears its row history, stores the order, then publishes the state and the newest order, in that
 * sequence.
 */
#include "tools/testkit/frame_slot.h"

#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/util/shared_word.h"

#include <cstring>

namespace testkit {

uint32_t* frame_slot_place(int32_t slot, int32_t width, int32_t height, int64_t order,
                           int32_t state) {
  SoftwareFrame& frame = FrameRing[slot];
  if (!frame_buffer_reserve(frame, width, height)) return nullptr;
  std::memset(frame.pixels, 0, size_t(width) * size_t(height) * 4);
  frame.content_order = 0;
  frame_history_clear(frame.since);  // drawn whole: no rows known against another frame
  store_relaxed(frame.order, order);
  store_release(frame.state, state);
  store_release(LatestFrameOrder, order);
  return frame.pixels;
}

}  // namespace testkit
