// The frame ring: three slots through which MainLoopThread hands finished pictures of the
// display page to the renderer on the window thread, without a lock.
#pragma once

#include <atomic>
#include <cstdint>

// THREADING: a slot's state word is its only hand-over and changes only by compare-and-swap.
// produce_frame (MainLoopThread, or the program thread while AutoDisplay is 0; never both at
// once) moves a slot FREE -> WRITING and READY -> WRITING, then WRITING -> READY (publish,
// release: pixels, width and height are complete before) or WRITING -> FREE (discard). The
// renderer (window thread) moves READY -> SHOWN (acquire: it reads the pixels only after it
// has seen READY) and READY or SHOWN -> FREE. Only the slot's current owner touches its
// pixels, width, height and capacity: produce_frame while WRITING, the renderer while SHOWN,
// nobody else while READY.
enum : int32_t { FRAME_FREE = 1, FRAME_WRITING = 2, FRAME_READY = 3, FRAME_SHOWN = 4 };

struct SoftwareFrame {
  std::atomic<int32_t> state;  // FRAME_*
  std::atomic<int64_t> order;  // NextFrameOrder when taken; compared as signed
  uint32_t* pixels;            // width x height, rows top down, 0xAARRGGBB
  int32_t width;
  int32_t height;
  int32_t capacity;            // bytes of pixels; grown, never shrunk
};

constexpr int32_t FRAME_SLOT_COUNT = 3;
extern SoftwareFrame FrameRing[FRAME_SLOT_COUNT];
