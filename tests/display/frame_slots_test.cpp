// The producer's decisions about the frame ring, as pure functions over the slots' states
// and orders: which slot the next frame goes into, and which finished frame is the newest.
#include "runtime/display/frame_production.h"

#include <gtest/gtest.h>

namespace {

// Short names for the slot states, so each case's ring reads as a row of letters.
constexpr int32_t F = FRAME_FREE, W = FRAME_WRITING, R = FRAME_READY, S = FRAME_SHOWN;

// Shared by both slot tests: a ring's states and orders and the slot index expected back, or -1
// for none.
struct RingCase {
  const char* name;
  int32_t states[FRAME_SLOT_COUNT];
  int64_t orders[FRAME_SLOT_COUNT];
  int32_t expected;
};

// A free slot always wins over a ready one, and among free slots the highest index wins: {R, F, R}
// gives 1, and all free gives 2. With no free slot, the ready slot with the smallest order is
// taken: {R, R, S} with orders {-2, 1, 0} gives 0, because -2 compares below 1. Shown and writing
// slots are never chosen, and a ring with neither free nor ready slots gives -1.
TEST(FrameSlotChoice, OldestReadyUnlessAFreeSlotExistsAndThenTheLastFree) {
  const RingCase cases[] = {
      {"all free: the last free wins", {F, F, F}, {0, 0, 0}, 2},
      {"free slots 0 and 1: the last of them", {F, F, R}, {0, 0, 7}, 1},
      {"a free slot beats any ready one", {R, F, R}, {1, 0, 2}, 1},
      {"all ready: the smallest order", {R, R, R}, {5, 3, 4}, 1},
      {"orders compare as signed numbers", {R, R, S}, {-2, 1, 0}, 0},
      {"ready next to the shown frame", {S, R, R}, {6, 8, 7}, 2},
      {"the only ready slot beside two shown", {S, R, S}, {4, 9, 5}, 1},
      {"shown and writing slots are never taken", {S, W, F}, {3, 4, 0}, 2},
      {"nothing free or ready", {S, S, W}, {1, 2, 3}, -1},
      {"all shown", {S, S, S}, {1, 2, 3}, -1},
  };
  for (const RingCase& c : cases)
    EXPECT_EQ(frame_slot_choose(c.states, c.orders), c.expected) << c.name;
}

// Only READY and SHOWN slots count, and the largest order among them wins. {F, R, F} with orders
// {9, 2, 8} gives 1, because the old orders that free slots keep are ignored. Likewise {R, R, W}
// gives 1, although the writing slot's order 10 is the largest.
TEST(FrameSlotChoice, PreviousFrameIsTheNewestReadyOrShown) {
  const RingCase cases[] = {
      {"none finished", {F, W, F}, {0, 5, 0}, -1},
      {"a shown frame newer than a ready one", {R, S, F}, {1, 2, 0}, 1},
      {"a ready frame newer than the shown one", {S, R, W}, {4, 5, 6}, 1},
      {"the writing slot does not count even when newest", {R, R, W}, {7, 9, 10}, 1},
      {"free slots keep old orders that do not count", {F, R, F}, {9, 2, 8}, 1},
  };
  for (const RingCase& c : cases)
    EXPECT_EQ(frame_previous_choose(c.states, c.orders), c.expected) << c.name;
}

// The page counts as unchanged only when nothing forces a full frame, the previous frame may
// serve, a frame exists, and it holds the same bytes. The tall 2x4 frame still matches the 4x2
// page, so bytes are compared by count and content rather than by shape; the 2x2 frame has half
// the bytes and differs.
TEST(FrameUnchanged, DirectPagesCompareWithTheNewestFrame) {
  // page and same are separate arrays with equal contents, so a match must come from comparing the
  // bytes, not from sharing a buffer.
  uint32_t page[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint32_t same[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint32_t other[8] = {1, 2, 3, 4, 5, 6, 7, 9};
  SoftwareFrame wide{}, other_frame{}, small{};
  wide.pixels = same, wide.width = 4, wide.height = 2;
  other_frame.pixels = other, other_frame.width = 4, other_frame.height = 2;
  small.pixels = same, small.width = 2, small.height = 2;
  SoftwareFrame tall{};  // another shape of the same number of bytes
  tall.pixels = same, tall.width = 2, tall.height = 4;
  const auto* bytes = reinterpret_cast<const uint8_t*>(page);
  struct Case {
    const char* name;
    DirectPageCompare compare;
    bool unchanged;
  } cases[] = {
      {"same pixels, nothing forced", {0, 1, &wide, bytes, 4, 2}, true},
      {"same byte count in another shape", {0, 1, &tall, bytes, 4, 2}, true},
      {"a full frame is forced", {1, 1, &wide, bytes, 4, 2}, false},
      {"the previous frame may not serve", {0, 0, &wide, bytes, 4, 2}, false},
      {"no previous frame", {0, 1, nullptr, bytes, 4, 2}, false},
      {"one pixel differs", {0, 1, &other_frame, bytes, 4, 2}, false},
      {"the size differs", {0, 1, &small, bytes, 4, 2}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(direct_page_unchanged(c.compare), c.unchanged) << c.name;
}

// Unchanged only when nothing is forced, the previous frame is valid, and both pixels and palette
// are equal; each false case turns exactly one of those four against it.
TEST(FrameUnchanged, PalettePagesNeedPixelsPaletteAndAValidBase) {
  struct Case {
    PalettePageCompare compare;
    bool unchanged;
  } cases[] = {
      {{0, 1, true, true}, true},   {{1, 1, true, true}, false}, {{0, 0, true, true}, false},
      {{0, 1, false, true}, false}, {{0, 1, true, false}, false},
  };
  for (const Case& c : cases) {
    const PalettePageCompare& p = c.compare;
    // The cases have no names, so a failure prints the four inputs instead.
    EXPECT_EQ(palette_page_unchanged(p), c.unchanged)
        << "force " << p.force_full_frame << " valid " << p.previous_frame_valid << " pixels "
        << p.pixels_equal << " palette " << p.palette_equal;
  }
}

}  // namespace
