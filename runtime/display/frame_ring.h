// The frame ring: three slots through which MainLoopThread hands finished pictures of the
// display page to the renderer on the window thread, without a lock.
#pragma once

#include <atomic>
#include <cstdint>

// THREADING: a slot's state word is its only hand-over and changes only by compare-and-swap.
// produce_frame (MainLoopThread only) moves a slot FREE -> WRITING and READY -> WRITING,
// then WRITING -> READY (publish, release: pixels, width and height are complete before) or
// WRITING -> FREE (discard). The
// renderer (window thread) moves READY -> SHOWN (acquire: it reads the pixels only after it
// has seen READY) and READY or SHOWN -> FREE. Only the slot's current owner touches its
// pixels, width, height and capacity: produce_frame while WRITING, the renderer while SHOWN,
// nobody else while READY.
enum : int32_t { FRAME_FREE = 1, FRAME_WRITING = 2, FRAME_READY = 3, FRAME_SHOWN = 4 };

// The pixel rows (first to last; none when first > last) in which a frame may differ from
// the earlier frame of order `order`. Order 0: an unused entry.
struct FrameRowsSince {
  int64_t order;
  int32_t first, last;
};
// How many earlier frames a frame can say its changed rows against: enough for the frames a
// renderer may skip while the ring turns.
constexpr int32_t FRAME_HISTORY = 4;

struct SoftwareFrame {
  std::atomic<int32_t> state;  // FRAME_*
  std::atomic<int64_t> order;  // NextFrameOrder when taken; compared as signed
  uint32_t* pixels;            // width x height, rows top down, 0xAARRGGBB
  int32_t width;
  int32_t height;
  int32_t capacity;            // bytes of pixels; grown, never shrunk
  // The rows this frame may differ in from each of a few frames before it, newest first;
  // none known for a frame drawn whole. Written with the pixels, read by the renderer.
  FrameRowsSince since[FRAME_HISTORY];
  // The order of the frame the pixels still hold, 0 when they hold none whole. The
  // producer's own: it stays across takes, so that a new frame copies from the previous one
  // only the rows in which the two differ.
  int64_t content_order;
};

constexpr int32_t FRAME_SLOT_COUNT = 3;
extern SoftwareFrame FrameRing[FRAME_SLOT_COUNT];

// ---- Changed rows (pure; frame_history.cpp) ---------------------------------------------
// A new frame drawn from the newest frame `base`, differing from it in rows first..last:
// every entry widens by those rows and `base` becomes the newest entry; the oldest goes.
void frame_history_advance(FrameRowsSince history[FRAME_HISTORY], int64_t base, int32_t first,
                           int32_t last);
// The entry for frame `order`; null when the history does not reach back to it.
const FrameRowsSince* frame_history_find(const FrameRowsSince history[FRAME_HISTORY],
                                         int64_t order);
void frame_history_clear(FrameRowsSince history[FRAME_HISTORY]);
