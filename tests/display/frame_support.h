// Helpers for the frame production tests: a fresh screen and frame ring, text pages of any
// size and font put on display, a stand-in for the renderer's side of the ring, and the
// frame a slot holds as cells.
#pragma once

#include "tests/screen/screen_support.h"

#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/display/frame_ring.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen_internal.h"
#include "tools/testkit/frame_cells.h"
#include "tools/testkit/testkit.h"

#include <string>
#include <vector>

// SCREEN 0 as start-up leaves it, an empty frame ring, automatic display on, no hold, the
// blink phase 0, and message boxes answered in-process and recorded.
inline void display_fresh() {
  screen_fresh();
  frame_ring_reset();
  store_release(FrameHold, 0);
  store_release(AutoDisplay, 1);
  store_release(PreviousFrameValid, 0);
  store_release(ForceFullFrame, 0);
  store_release(FrameCounter, 0);
  store_release(FramePassDone, 0);
  fault_disarm(FrameMemoryFault);
  testkit::message_boxes_answer(1);
  testkit::message_boxes_clear();
}

// A columns x rows text page in `font`, blank light grey on black, put on display.
inline ImageRecord* text_page_show(int32_t columns, int32_t rows, int32_t font) {
  int32_t slot = image_create(columns, rows, 0);
  ImageRecord* r = image_record(slot);
  image_font_set(r, font);
  store_release(DisplayPage.slot, slot);
  store_release(DisplayPage.record, r);
  return r;
}

inline void cell_put(ImageRecord* r, int32_t column, int32_t row, uint8_t code, uint8_t attr) {
  uint8_t* cell = image_data(r) + (size_t(row) * r->width + column) * 2;  // 0-based
  cell[0] = code;
  cell[1] = attr;
}

// Text into a row from a column (0-based), in one attribute.
inline void text_put(ImageRecord* r, int32_t column, int32_t row, const std::string& text,
                     uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    cell_put(r, column + int32_t(i), row, uint8_t(text[i]), attr);
}

inline int32_t slot_state(int32_t slot) { return load_acquire(FrameRing[slot].state); }

// How many slots are in a state.
inline int32_t slots_in(int32_t state) {
  int32_t n = 0;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) n += slot_state(i) == state;
  return n;
}

// The newest READY slot, or -1.
inline int32_t newest_ready() {
  int32_t best = -1;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    if (slot_state(i) == FRAME_READY &&
        (best < 0 || load_acquire(FrameRing[i].order) > load_acquire(FrameRing[best].order)))
      best = i;
  return best;
}

// What the renderer does on a repaint: the newest READY slot becomes SHOWN (acquire: its
// pixels are read only after), then every other READY or SHOWN slot goes back to FREE, all
// by compare-and-swap. Returns the shown slot, or -1 when nothing was ready.
inline int32_t renderer_take() {
  int32_t shown = newest_ready();
  if (shown < 0 || !compare_exchange(FrameRing[shown].state, FRAME_READY, FRAME_SHOWN))
    return -1;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    if (i == shown) continue;
    if (!compare_exchange(FrameRing[i].state, FRAME_READY, FRAME_FREE))
      compare_exchange(FrameRing[i].state, FRAME_SHOWN, FRAME_FREE);
  }
  return shown;
}

// The cells a slot's frame shows, read back through the font's glyphs.
inline std::vector<testkit::FrameCell> slot_cells(int32_t slot, int32_t font,
                                                  const uint32_t* palette = nullptr) {
  const SoftwareFrame& f = FrameRing[slot];
  return testkit::frame_cells_decode(f.pixels, f.width, f.height, font, palette);
}

// The alerts shown so far, texts only.
inline std::vector<std::string> alerts_shown() {
  std::vector<std::string> texts;
  for (const testkit::ShownBox& b : testkit::message_boxes_shown()) texts.push_back(b.text);
  return texts;
}
