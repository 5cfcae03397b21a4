// The rows a frame says it changed: the history the producer keeps of them, what a text
// frame says after an echoed character or a blink, and that a slot holding an older frame
// becomes the new frame by copying only those rows from the previous one.
#include "tests/display/frame_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FrameRows, TheHistoryWidensEveryEntryByTheNewRowsAndForgetsTheOldest) {
  struct Step {
    int64_t base;
    int32_t first, last;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int64_t asked;
    bool found;
    int32_t first, last;
  } cases[] = {
      {"the frame drawn from", {{7, 16, 31}}, 7, true, 16, 31},
      {"two frames back: both frames' rows", {{7, 16, 31}, {8, 64, 79}}, 7, true, 16, 79},
      {"nothing drawn since: no rows", {{7, 1, 0}, {8, 1, 0}}, 7, true, 1, 0},
      {"an empty entry takes the rows drawn after it", {{7, 1, 0}, {8, 32, 47}}, 7, true, 32, 47},
      {"the newest entry keeps only its own rows", {{7, 0, 15}, {8, 32, 47}}, 8, true, 32, 47},
      {"older than the history reaches", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
       1, false, 0, 0},
      {"a frame never drawn from", {{7, 0, 15}}, 6, false, 0, 0},
      {"order 0 is no frame", {{7, 0, 15}}, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    FrameRowsSince history[FRAME_HISTORY];
    frame_history_clear(history);
    for (const Step& s : c.steps) frame_history_advance(history, s.base, s.first, s.last);
    const FrameRowsSince* found = frame_history_find(history, c.asked);
    ASSERT_EQ(found != nullptr, c.found) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->first, c.first) << c.name;
    EXPECT_EQ(found->last, c.last) << c.name;
  }
}

// The rows the newest frame says it changed against the frame before it, in text rows.
struct TextRows {
  int32_t first, last;
};
TextRows text_rows_against_previous(int32_t slot, int64_t previous) {
  const FrameRowsSince* since = frame_history_find(FrameRing[slot].since, previous);
  if (since == nullptr) return {-1, -1};
  if (since->first > since->last) return {0, -1};
  return {since->first / 16, since->last / 16};
}

TEST(FrameRows, AnEchoedCharacterOrABlinkSaysAtMostTwoRows) {
  struct Case {
    const char* name;
    const char* text;  // printed after the first frame
    int32_t column;    // where the cursor stands before it (1-based), on row 3
    int32_t counter;   // FrameCounter for the second frame (the first is at 0)
    int32_t first, last;
  } cases[] = {
      {"a character: its cell and the cursor's next cell, one row", "x", 5, 0, 2, 2},
      {"the row's last column: the cursor's cell on the next row waits for the blink", "x", 80,
       0, 2, 2},
      {"a character as the blink flips: still its one row", "x", 5, 8, 2, 2},
      {"the blink phase flips: only the cursor's row", "", 5, 8, 2, 2},
      {"nothing changed at all: no frame", "", 5, 0, -2, -2},
  };
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = load_acquire(DisplayPage.record);
    r->cursor_visible = 1;
    r->cursor_row = 3;
    r->cursor_column = c.column;
    produce_frame();
    const int32_t before = renderer_take();
    ASSERT_GE(before, 0) << c.name;
    const int64_t before_order = load_acquire(FrameRing[before].order);
    if (*c.text) print(c.text, false);
    store_release(FrameCounter, c.counter);
    produce_frame();
    const int32_t after = newest_ready();
    if (c.first == -2) {
      EXPECT_LT(after, 0) << c.name;
      continue;
    }
    ASSERT_GE(after, 0) << c.name;
    const TextRows rows = text_rows_against_previous(after, before_order);
    EXPECT_EQ(rows.first, c.first) << c.name;
    EXPECT_EQ(rows.last, c.last) << c.name;
  }
}

// Whatever slot the producer lands in and whatever older frame it holds, the new frame shows
// the page: the rows copied from the previous frame are exactly the ones the slot lacks.
TEST(FrameRows, ASlotHoldingAnOlderFrameBecomesTheNewFrameWhole) {
  struct Case {
    const char* name;
    int32_t take_every;  // the renderer takes a frame after every n-th one; 0 never
  } cases[] = {{"the renderer never takes: slots are overwritten in turn", 0},
               {"the renderer takes every frame", 1},
               {"the renderer takes every third frame", 3}};
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = load_acquire(DisplayPage.record);
    produce_frame();
    for (int32_t step = 1; step <= 12; ++step) {
      // A different row each time, far apart, so a row not copied would show the old text.
      const int32_t row = (step * 7) % 25;
      text_put(r, 0, row, "step " + std::to_string(step), uint8_t(0x0E | (step % 7) << 4));
      produce_frame();
      const int32_t slot = newest_ready();
      ASSERT_GE(slot, 0) << c.name << " step " << step;
      const std::vector<testkit::FrameCell> cells = slot_cells(slot, 16);
      ASSERT_EQ(cells.size(), 2000u);
      for (int32_t i = 0; i < 2000; ++i) {
        const uint8_t* cell = image_data(r) + size_t(i) * 2;
        ASSERT_EQ(cells[size_t(i)].code, cell[0])
            << c.name << " step " << step << " cell " << i;
        if (cell[0] != ' ') {
          ASSERT_EQ(cells[size_t(i)].attribute, cell[1])
              << c.name << " step " << step << " cell " << i;
        }
      }
      if (c.take_every > 0 && step % c.take_every == 0) renderer_take();
    }
  }
}

}  // namespace
