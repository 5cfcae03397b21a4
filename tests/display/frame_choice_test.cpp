// The renderer's choice of frame from the ring and the slot states it leaves behind,
// without a window: a table of rings, each run through the pure choice and the live take.
#include "runtime/display/renderer.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One-letter names for the four slot states, so each ring in the table below reads as a row of
// letters.
constexpr int32_t F = FRAME_FREE, W = FRAME_WRITING, R = FRAME_READY, S = FRAME_SHOWN;

// Turns a ring's states into names joined by spaces, so a failed comparison prints words instead
// of numbers; the value itself indexes the names, and anything outside 1 to 4 prints "?".
std::string states_text(const int32_t states[FRAME_SLOT_COUNT]) {
  static const char* names[] = {"?", "FREE", "WRITING", "READY", "SHOWN"};
  std::string text;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
    text += std::string(i ? " " : "") + names[states[i] >= 1 && states[i] <= 4 ? states[i] : 0];
  return text;
}

// Each ring goes through the pure frame_choose and then through frame_take on real slots, and both
// must agree. In the case {S, W, R} with orders {4, 6, 5}, slot 2 (order 5) is newer than the
// shown slot 0 (order 4), so slot 2 is chosen and slot 0 freed, while the WRITING slot stays
// untouched although its order 6 is the largest.
TEST(FrameChoice, PresentsTheNewestReadyFrameAndFreesOlderOnes) {
  struct Case {
    const char* name;
    int32_t states[FRAME_SLOT_COUNT];
    int64_t orders[FRAME_SLOT_COUNT];
    // -1 in shown or chosen means no such slot.
    int32_t shown, chosen;
    int32_t after[FRAME_SLOT_COUNT];
  } cases[] = {
      {"empty ring: nothing to present", {F, F, F}, {0, 0, 0}, -1, -1, {F, F, F}},
      {"first frame", {R, F, F}, {1, 0, 0}, -1, 0, {S, F, F}},
      {"a newer frame replaces the shown one", {S, R, F}, {1, 2, 0}, 0, 1, {F, S, F}},
      {"three ready frames: the newest wins", {R, R, R}, {1, 3, 2}, -1, 1, {F, S, F}},
      {"two newer frames after the shown one", {S, R, R}, {4, 5, 6}, 0, 2, {F, F, S}},
      {"the slot being written is left alone", {S, W, R}, {4, 6, 5}, 0, 2, {F, W, S}},
      {"nothing newer: the shown frame again", {S, W, F}, {3, 4, 0}, 0, 0, {S, W, F}},
      {"a ready frame older than the shown one is not taken", {S, R, F}, {5, 3, 0}, 0, 0,
       {S, R, F}},
      {"of two shown slots the higher index counts", {S, S, R}, {2, 1, 3}, 1, 2, {F, F, S}},
      {"order 0 is no frame", {R, F, F}, {0, 0, 0}, -1, -1, {R, F, F}},
      {"orders are compared as signed numbers", {S, R, F}, {5, -7, 0}, 0, 0, {S, R, F}},
  };
  for (const Case& c : cases) {
    FrameChoice pure = frame_choose(c.states, c.orders);
    EXPECT_EQ(pure.shown, c.shown) << c.name;
    EXPECT_EQ(pure.chosen, c.chosen) << c.name;

    // Only state and order are set; every other field stays zeroed, so the take can rely on those
    // two words alone.
    SoftwareFrame ring[FRAME_SLOT_COUNT] = {};
    for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
      // Relaxed stores are enough here: the ring is built and read on this one thread.
      store_relaxed(ring[i].state, c.states[i]);
      store_relaxed(ring[i].order, c.orders[i]);
    }
    FrameChoice live = frame_take(ring);
    EXPECT_EQ(live.shown, c.shown) << c.name;
    EXPECT_EQ(live.chosen, c.chosen) << c.name;
    int32_t after[FRAME_SLOT_COUNT];
    for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) after[i] = load_relaxed(ring[i].state);
    EXPECT_EQ(states_text(after), states_text(c.after)) << c.name;
    // The pure choice names exactly the slots the live take freed.
    int32_t freed = 0;
    for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
      if (after[i] == F && c.states[i] != F) freed |= 1 << i;
    EXPECT_EQ(pure.frees, freed) << c.name;
    EXPECT_EQ(live.frees, freed) << c.name;
  }
}

}  // namespace
