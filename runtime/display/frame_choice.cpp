// The renderer's side of the frame ring: which slot to present and which slots it no longer
// needs. The choice is a pure function of the slots' states and orders; frame_take makes it
// on the live ring, where produce_frame may take a ready slot at any moment.
#include "runtime/display/renderer.h"
#include "runtime/util/shared_word.h"

// THREADING: produce_frame (MainLoopThread) takes READY and FREE slots and publishes them;
// the renderer (window thread) alone moves slots into and out of FRAME_SHOWN. So a SHOWN
// slot's order and pixels are stable, and a READY slot's are not: between reading its order
// and changing its state, produce_frame may take it, fill it and publish it again with a
// newer order. The renderer therefore first moves a ready slot to SHOWN by compare-and-swap
// (acquire: its pixels are complete), then reads its order, and only then decides: an older
// frame is freed, a newer one (published while we chose) is presented instead. At most two
// slots are SHOWN at a time, and only inside frame_take, so produce_frame always finds a
// slot to take.

FrameChoice frame_choose(const int32_t states[FRAME_SLOT_COUNT],
                         const int64_t orders[FRAME_SLOT_COUNT]) {
  FrameChoice c = {-1, -1, 0};
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    if (states[i] == FRAME_SHOWN) c.shown = i;
  int64_t floor = c.shown >= 0 ? orders[c.shown] : 0;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    if (states[i] == FRAME_READY && orders[i] > floor) {
      c.chosen = i;
      floor = orders[i];
    }
  }
  if (c.chosen == -1) c.chosen = c.shown;
  if (c.chosen == c.shown) return c;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    if (i == c.chosen) continue;
    if ((states[i] == FRAME_READY || states[i] == FRAME_SHOWN) && orders[i] < orders[c.chosen])
      c.frees |= 1 << i;
  }
  return c;
}

namespace {

// After the chosen slot is ours: free what is older, and move to anything newer that was
// published meanwhile.
void frame_older_release(SoftwareFrame ring[FRAME_SLOT_COUNT], FrameChoice& c) {
  int64_t chosen_order = load_acquire(ring[c.chosen].order);
  // Shown slots first: nobody else moves them, and a freed one leaves produce_frame a slot.
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    if (i == c.chosen || load_acquire(ring[i].state) != FRAME_SHOWN) continue;
    if (load_acquire(ring[i].order) < chosen_order && compare_exchange(ring[i].state, FRAME_SHOWN,
                                                                       FRAME_FREE))
      c.frees |= 1 << i;
  }
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    if (i == c.chosen) continue;
    // Lost to produce_frame, which has taken it: it is the producer's now.
    if (!compare_exchange(ring[i].state, FRAME_READY, FRAME_SHOWN)) continue;
    int64_t order = load_acquire(ring[i].order);
    if (order < chosen_order) {
      compare_exchange(ring[i].state, FRAME_SHOWN, FRAME_FREE);
      c.frees |= 1 << i;
    } else {
      compare_exchange(ring[c.chosen].state, FRAME_SHOWN, FRAME_FREE);
      c.frees = (c.frees | 1 << c.chosen) & ~(1 << i);
      c.chosen = i;
      chosen_order = order;
    }
  }
}

}  // namespace

FrameChoice frame_take(SoftwareFrame ring[FRAME_SLOT_COUNT]) {
  int32_t states[FRAME_SLOT_COUNT];
  int64_t orders[FRAME_SLOT_COUNT];
  FrameChoice c = {-1, -1, 0};
  // A lost race means produce_frame took the slot we wanted; with three slots it cannot
  // win every time, but a bound keeps a stalled pass from spinning.
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
      states[i] = load_acquire(ring[i].state);
      orders[i] = load_acquire(ring[i].order);
    }
    c = frame_choose(states, orders);
    c.frees = 0;
    if (c.chosen == c.shown) return c;
    if (!compare_exchange(ring[c.chosen].state, FRAME_READY, FRAME_SHOWN)) continue;
    frame_older_release(ring, c);
    return c;
  }
  c.chosen = c.shown;
  c.frees = 0;
  return c;
}

bool frame_newer_ready(const SoftwareFrame ring[FRAME_SLOT_COUNT]) {
  int64_t shown = 0;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    if (load_acquire(ring[i].state) == FRAME_SHOWN) shown = load_acquire(ring[i].order);
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    if (load_acquire(ring[i].state) == FRAME_READY && load_acquire(ring[i].order) > shown)
      return true;
  return false;
}
