// The producer's side of the frame ring: which slot to write, taking it, publishing or
// discarding it, and growing its pixel buffer. THREADING in frame_ring.h: a state changes
// only by compare-and-swap, so the renderer and the producer never both own a slot.
#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/platform/window_events.h"
#include "runtime/util/shared_word.h"

#include <climits>
#include <cstdlib>

FaultCountdown FrameMemoryFault;

void* frame_memory_allocate(size_t bytes) {
  if (fault_next(FrameMemoryFault)) return nullptr;
  return std::malloc(bytes);
}

int32_t frame_slot_choose(const int32_t states[FRAME_SLOT_COUNT],
                          const int64_t orders[FRAME_SLOT_COUNT]) {
  int32_t chosen = -1;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    if (states[i] == FRAME_READY && (chosen < 0 || orders[i] < orders[chosen])) chosen = i;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    if (states[i] == FRAME_FREE) chosen = i;
  return chosen;
}

int32_t frame_previous_choose(const int32_t states[FRAME_SLOT_COUNT],
                              const int64_t orders[FRAME_SLOT_COUNT]) {
  int32_t chosen = -1;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    bool finished = states[i] == FRAME_READY || states[i] == FRAME_SHOWN;
    if (finished && (chosen < 0 || orders[i] > orders[chosen])) chosen = i;
  }
  return chosen;
}

namespace {

void ring_read(int32_t states[FRAME_SLOT_COUNT], int64_t orders[FRAME_SLOT_COUNT]) {
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    states[i] = load_acquire(FrameRing[i].state);
    orders[i] = load_acquire(FrameRing[i].order);
  }
}

}  // namespace

int32_t frame_slot_take() {
  // The renderer may move a slot between our look and our claim; the claim then fails and
  // we look again. It only ever frees or shows slots, so this ends within a few rounds.
  for (;;) {
    int32_t states[FRAME_SLOT_COUNT];
    int64_t orders[FRAME_SLOT_COUNT];
    ring_read(states, orders);
    int32_t slot = frame_slot_choose(states, orders);
    if (slot < 0) return -1;
    if (!compare_exchange(FrameRing[slot].state, states[slot], FRAME_WRITING)) continue;
    // Only this thread writes NextFrameOrder.
    int64_t order = load_relaxed(NextFrameOrder);
    store_release(NextFrameOrder, order + 1);
    store_release(FrameRing[slot].order, order);
    return slot;
  }
}

int32_t frame_previous_find() {
  int32_t states[FRAME_SLOT_COUNT];
  int64_t orders[FRAME_SLOT_COUNT];
  ring_read(states, orders);
  return frame_previous_choose(states, orders);
}

void frame_slot_publish(int32_t slot) {
  int64_t order = load_relaxed(FrameRing[slot].order);  // this thread stamped it
  compare_exchange(FrameRing[slot].state, FRAME_WRITING, FRAME_READY);
  store_release(LatestFrameOrder, order);
  // The window presents it now rather than at its next timer tick.
  platform_window_wake();
}

void frame_slot_discard(int32_t slot) {
  int64_t order = load_relaxed(FrameRing[slot].order);
  if (compare_exchange(FrameRing[slot].state, FRAME_WRITING, FRAME_FREE))
    store_release(LatestFrameOrder, order);
}

bool frame_buffer_reserve(SoftwareFrame& slot, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  int64_t bytes = int64_t(width) * height * 4;
  if (bytes > INT32_MAX) return false;
  if (bytes > slot.capacity) {
    // Grown to exactly the new size; the old pixels are not needed (the frame is redrawn
    // or copied from the previous one).
    std::free(slot.pixels);
    slot.content_order = 0;
    slot.pixels = static_cast<uint32_t*>(frame_memory_allocate(size_t(bytes)));
    slot.capacity = slot.pixels ? int32_t(bytes) : 0;
    if (!slot.pixels) {
      slot.width = slot.height = 0;
      return false;
    }
  }
  slot.width = width;
  slot.height = height;
  return true;
}
