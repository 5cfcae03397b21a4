// How long the picture of the page on display stays the same while nobody writes the page:
// what the main loop may sleep through while the program sleeps. Text blinks (blinking
// characters, and the cursor in a frame) at every flip of the blink phase; a SCREEN 10
// page's palette turns every 512 ms; nothing else on a page changes by itself.
//
// THREADING: main-loop thread, only while ProgramAsleep reads 1 (acquire): the program
// thread wrote the page before it said so and writes nothing until it wakes, so the page is
// read here as it stands.
#include "runtime/display/display.h"
#include "runtime/display/page_view.h"
#include "runtime/screen/screen.h"

#include <algorithm>

namespace {

constexpr int32_t BLINK_FLIP_FRAMES_MAX = 8;  // the phase flips every eight opportunities
constexpr int64_t PALETTE_TURN_MS = 512;

// True when a cell of the page blinks: its attribute has bit 7.
bool page_has_blinking_cell(const ImageRecord* page) {
  const uint8_t* cells = image_data(page);
  if (cells == nullptr || page->width <= 0 || page->height <= 0) return false;
  const size_t bytes = size_t(page->width) * size_t(page->height) * 2;
  uint8_t chunk[1024];
  for (size_t at = 0; at < bytes; at += sizeof chunk) {
    const size_t n = std::min(sizeof chunk, bytes - at);
    page_bytes_copy(chunk, cells + at, n);
    for (size_t i = 1; i < n; i += 2)
      if ((chunk[i] & 0x80) != 0) return true;
  }
  return false;
}

}  // namespace

int32_t blink_flip_frames(int32_t frame_counter) {
  const int32_t shown = text_blink_phase(frame_counter - 1);
  for (int32_t m = 0; m < BLINK_FLIP_FRAMES_MAX; ++m)
    if (text_blink_phase(frame_counter + m) != shown) return m;
  return BLINK_FLIP_FRAMES_MAX;
}

DisplayStill display_still(const ImageRecord* page, bool cursor_drawn, int32_t frame_counter,
                           int64_t now_ms) {
  if (page == nullptr) return {DISPLAY_STILL_FOR_EVER, -1};
  if (!page->is_text) {
    if (page->mode != 10) return {DISPLAY_STILL_FOR_EVER, -1};
    return {int32_t(PALETTE_TURN_MS - (now_ms & (PALETTE_TURN_MS - 1))), -1};
  }
  const bool blinks = (cursor_drawn && page_cursor_read(page).visible != 0) ||
                      page_has_blinking_cell(page);
  if (!blinks) return {DISPLAY_STILL_FOR_EVER, -1};
  const int32_t m = blink_flip_frames(frame_counter);
  return {(m + 1) * FRAME_PERIOD_MS, m};
}
