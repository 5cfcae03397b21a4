// produce_frame and the frame ring: which slot a frame goes into, when a page counts as
// unchanged, the handshakes with statements, and the ways a frame can fail to be made.
#include "tests/display/frame_support.h"

#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* NO_SLOT_ALERT = "Software frame buffer: Failed to find available frame";
constexpr const char* NO_BASE_ALERT =
    "Text Screen Update: Failed to locate previous frame's data for comparison";

// A graphics image of the mode put on display: mode 12 (16 colours), 10 (four blinking
// attributes) or 32 (direct colour).
ImageRecord* graphics_page_show(int32_t width, int32_t height, int32_t mode) {
  // The slot is stored before the record, both with release stores, and the returned record is the
  // page now on display.
  int32_t slot = image_create(width, height, mode);
  ImageRecord* r = image_record(slot);
  store_release(DisplayPage.slot, slot);
  store_release(DisplayPage.record, r);
  return r;
}

// The three page kinds that most tests repeat their checks over; kind_name only labels failure
// messages.
enum PageKind { TEXT_PAGE, PALETTE_PAGE, DIRECT_PAGE };
const char* kind_name(PageKind k) {
  return k == TEXT_PAGE ? "text page" : k == PALETTE_PAGE ? "palette page" : "32-bit page";
}

// Each kind gets one known non-blank value that later tests read back: "Frame" at the top left of
// a text page, index 4 at pixel 5 of a 32 by 16 mode 12 page, or a direct colour at pixel 5 of a
// mode 32 page.
ImageRecord* page_of_kind(PageKind k) {
  switch (k) {
    case TEXT_PAGE: {
      ImageRecord* r = text_page_show(20, 5, 16);
      text_put(r, 0, 0, "Frame", 0x1E);
      return r;
    }
    case PALETTE_PAGE: {
      ImageRecord* r = graphics_page_show(32, 16, 12);
      // On a 32-wide page, byte 5 is pixel (5, 0), which the allocation test compares with palette
      // entry 4.
      image_data(r)[5] = 4;
      return r;
    }
    case DIRECT_PAGE: {
      ImageRecord* r = graphics_page_show(32, 16, 32);
      reinterpret_cast<uint32_t*>(image_data(r))[5] = 0xFF336699u;
      return r;
    }
  }
  // Reached only for a value outside the three enumerators.
  return nullptr;
}

// A visible change to the page, different on every call.
void page_touch(PageKind k, ImageRecord* r, int32_t n) {
  // Text gets character 'a' + n % 26 at column n % width of row 2, so n = 11 on a 20-wide page
  // puts 'l' in cell 2 * 20 + 11. Graphics pages are indexed n % 512, which covers the whole 32 by
  // 16 page. The palette value 1 + n % 15 is never 0, and the direct colour keeps its top byte
  // set.
  if (k == TEXT_PAGE)
    cell_put(r, n % r->width, 2, uint8_t('a' + n % 26), 0x07);
  else if (k == PALETTE_PAGE)
    image_data(r)[n % 512] = uint8_t(1 + n % 15);
  else
    reinterpret_cast<uint32_t*>(image_data(r))[n % 512] = 0xFF000000u | uint32_t(n);
}

// The pixel at x, y of the newest finished frame.
uint32_t newest_pixel(int32_t x, int32_t y) {
  // A negative slot means there is no finished frame, so 0 is returned instead of reading the
  // ring; y is widened to size_t before the multiply.
  int32_t slot = frame_previous_find();
  if (slot < 0) return 0;
  const SoftwareFrame& f = FrameRing[slot];
  return f.pixels[size_t(y) * f.width + x];
}

// Every kind must give the same counts: the first frame takes order 1, four unchanged calls take
// orders 2 to 5 while only the first slot stays ready, and NextFrameOrder ends one past the last
// order handed out.
TEST(ProduceFrame, AnUnchangedPageIsDiscardedAndStillAdvancesTheLatestOrder) {
  for (PageKind kind : {TEXT_PAGE, PALETTE_PAGE, DIRECT_PAGE}) {
    display_fresh();
    page_of_kind(kind);
    produce_frame();
    ASSERT_EQ(slots_in(FRAME_READY), 1) << kind_name(kind);
    ASSERT_EQ(load_acquire(LatestFrameOrder), 1);
    const int32_t first = newest_ready();
    // i is the order each discarded call should still have published in LatestFrameOrder.
    for (int64_t i = 2; i <= 5; ++i) {
      produce_frame();
      EXPECT_EQ(load_acquire(LatestFrameOrder), i) << kind_name(kind);
      EXPECT_EQ(slots_in(FRAME_WRITING), 0) << kind_name(kind);
      EXPECT_EQ(slots_in(FRAME_READY), 1) << kind_name(kind);
      EXPECT_EQ(newest_ready(), first) << "the first frame stays the one to show";
      EXPECT_EQ(load_acquire(FrameRing[first].order), 1);
    }
    EXPECT_EQ(load_acquire(NextFrameOrder), 6);
    EXPECT_EQ(load_acquire(FramePassDone), 1);
    EXPECT_TRUE(alerts_shown().empty());
  }
}

TEST(ProduceFrame, WithoutARendererTheOldestReadyFrameIsOverwritten) {
  struct Case {
    const char* name;
    bool renderer_holds_one;  // the renderer shows the first frame and keeps it
  } cases[] = {{"nobody takes frames", false}, {"one frame stays shown", true}};
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = page_of_kind(TEXT_PAGE);
    produce_frame();
    // -1 marks that no frame is held, which skips the checks after the loop.
    int32_t shown = c.renderer_holds_one ? renderer_take() : -1;
    for (int32_t n = 0; n < 12; ++n) {
      // The slot the frame must go into: a free one (the last), else the oldest ready one.
      int32_t expected = -1;
      for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
        if (slot_state(i) == FRAME_READY &&
            (expected < 0 ||
             load_acquire(FrameRing[i].order) < load_acquire(FrameRing[expected].order)))
          expected = i;
      for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
        if (slot_state(i) == FRAME_FREE) expected = i;
      page_touch(TEXT_PAGE, r, n);
      produce_frame();
      EXPECT_EQ(newest_ready(), expected) << c.name << ", frame " << n;
      // Whichever slot was chosen, it carries the newest order.
      EXPECT_EQ(load_acquire(FrameRing[expected].order), load_acquire(LatestFrameOrder));
      EXPECT_EQ(slots_in(FRAME_WRITING), 0) << c.name;
    }
    // A held frame keeps state FRAME_SHOWN and order 1 through all twelve overwrites.
    if (shown >= 0) {
      EXPECT_EQ(slot_state(shown), FRAME_SHOWN) << "a shown frame is never taken";
      EXPECT_EQ(load_acquire(FrameRing[shown].order), 1);
    }
    EXPECT_TRUE(alerts_shown().empty()) << c.name;
    // The newest frame shows the page as it is now.
    std::vector<testkit::FrameCell> cells = slot_cells(newest_ready(), 16);
    EXPECT_EQ(cells[2 * 20 + 11].code, 'l') << c.name;
  }
}

TEST(ProduceFrame, WithEverySlotBusyItAlertsAndTriesAgainNextTime) {
  display_fresh();
  page_of_kind(TEXT_PAGE);
  // With all three slots shown, no slot is free or ready.
  for (SoftwareFrame& slot : FrameRing) store_release(slot.state, FRAME_SHOWN);
  produce_frame();
  // The failed attempt raises exactly one alert and uses no order: NextFrameOrder keeps its
  // starting 1 and LatestFrameOrder its starting 0.
  EXPECT_EQ(alerts_shown(), std::vector<std::string>{NO_SLOT_ALERT});
  EXPECT_EQ(slots_in(FRAME_SHOWN), 3) << "no slot was touched";
  EXPECT_EQ(load_acquire(NextFrameOrder), 1);
  EXPECT_EQ(load_acquire(LatestFrameOrder), 0);

  // Once slot 1 is freed, the retry fills it with order 1 and raises no second alert.
  compare_exchange(FrameRing[1].state, FRAME_SHOWN, FRAME_FREE);  // the renderer lets one go
  produce_frame();
  EXPECT_EQ(alerts_shown().size(), 1u);
  EXPECT_EQ(slot_state(1), FRAME_READY);
  EXPECT_EQ(load_acquire(LatestFrameOrder), 1);
}

TEST(ProduceFrame, AHeldFrameHoldProducesNothingAndIsAcknowledged) {
  display_fresh();
  page_of_kind(TEXT_PAGE);
  // Writing 1 asks for a hold; the producer answers with 2 on its first call and keeps 2 while
  // held, using no slot or order but still setting FramePassDone.
  store_release(FrameHold, 1);
  store_release(AutoDisplay, -1);  // even a requested frame waits for the hold
  produce_frame();
  EXPECT_EQ(load_acquire(FrameHold), 2) << "acknowledged within the one opportunity";
  produce_frame();
  EXPECT_EQ(load_acquire(FrameHold), 2);
  EXPECT_EQ(load_acquire(NextFrameOrder), 1) << "no slot taken while held";
  EXPECT_EQ(load_acquire(LatestFrameOrder), 0);
  EXPECT_EQ(slots_in(FRAME_FREE), 3);
  EXPECT_EQ(load_acquire(FramePassDone), 1);

  // Writing 0 ends the hold, and the next call makes a frame.
  store_release(FrameHold, 0);
  produce_frame();
  EXPECT_EQ(slots_in(FRAME_READY), 1) << "frames again after the release";
  EXPECT_EQ(load_acquire(AutoDisplay), 0) << "the requested frame ends the request";
}

TEST(ProduceFrame, ASixteenColourPaletteChangeRendersWithNoPixelChanged) {
  display_fresh();
  // This switches to a mode 12 page; error_take must report no error.
  screen_set(12, 0, 0, 0, 1);
  ASSERT_EQ(error_take(), 0);
  ImageRecord* r = load_acquire(DisplayPage.record);
  ASSERT_EQ(r->mode, 12);
  // Pixel (3, 2) gets index 1, so its frame colour must equal palette entry 1.
  image_data(r)[2 * r->width + 3] = 1;
  produce_frame();
  EXPECT_EQ(newest_pixel(3, 2), image_palette(r)[1]);
  produce_frame();
  // The second call sees nothing changed, so the ready frame still has order 1.
  const int64_t published = load_acquire(FrameRing[newest_ready()].order);
  EXPECT_EQ(published, 1) << "nothing changed: discarded";

  // Each case XORs its entry, so the value always differs from before. The test expects entries
  // among the sixteen colours to make a new frame, and entry 200 to leave the page counted as
  // unchanged.
  struct Case {
    const char* name;
    int32_t entry;
    bool renders;
  } cases[] = {{"an entry in use", 1, true},
               {"the background entry", 0, true},
               {"an entry beyond the sixteen colours", 200, false}};
  for (const Case& c : cases) {
    int64_t before = load_acquire(FrameRing[newest_ready()].order);
    image_palette(r)[c.entry] ^= 0x00123456u;
    produce_frame();
    int64_t after = load_acquire(FrameRing[newest_ready()].order);
    EXPECT_EQ(after != before, c.renders) << c.name;
    // Whether or not a frame was made, pixel (3, 2) must show the current entry 1.
    EXPECT_EQ(newest_pixel(3, 2), image_palette(r)[1]) << c.name;
  }
}

TEST(ProduceFrame, ScreenTenAlternatesItsFirstFourEntriesEvery512Ms) {
  display_fresh();
  ImageRecord* r = graphics_page_show(16, 8, 10);
  // Pixels 0 to 3 of row 0 use indexes 0 to 3, the entries that alternate.
  for (int32_t i = 0; i < 4; ++i) image_data(r)[i] = uint8_t(i);
  const uint32_t* palette = image_palette(r);
  bool seen[2] = {false, false};
  int32_t frames_at_flip = 0;
  int32_t last_phase = -1;
  // Frame after frame with nothing drawn, until both phases have been seen and checked.
  for (int32_t round = 0; round < 400 && !(seen[0] && seen[1]); ++round) {
    int64_t latest_before = load_acquire(LatestFrameOrder);
    // The phase is bit 9 of the millisecond clock. A round is judged only when that bit is the
    // same before and after produce_frame, so a flip during the call cannot blur the check.
    int32_t phase_before = (clock_ms() & 0x200) ? 1 : 0;
    int64_t ready_before = newest_ready() < 0 ? 0 : load_acquire(FrameRing[newest_ready()].order);
    produce_frame();
    int32_t phase_after = (clock_ms() & 0x200) ? 1 : 0;
    EXPECT_GT(load_acquire(LatestFrameOrder), latest_before);
    if (phase_before == phase_after) {
      for (int32_t i = 0; i < 4; ++i) {
        // Entries 4 to 7 hold the table index for entries 0 to 3, and the producer must have
        // loaded entry i from the current phase's row.
        EXPECT_EQ(palette[i], Screen10BlinkColours[phase_after][palette[4 + i]]) << i;
        EXPECT_EQ(newest_pixel(i, 0), palette[i]) << "colour " << i;
      }
      // If the phase differs from the last judged round, a newer ready frame must exist, although
      // nothing was drawn.
      if (last_phase >= 0 && last_phase != phase_after) {
        EXPECT_GT(load_acquire(FrameRing[newest_ready()].order), ready_before)
            << "a phase change renders a frame";
        ++frames_at_flip;
      }
      seen[phase_after] = true;
      last_phase = phase_after;
    }
    renderer_take();
    platform_sleep_ms(10);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_GE(frames_at_flip, 1);
}

// Either ForceFullFrame set to 1 or PreviousFrameValid set to 0 makes an unchanged graphics page
// render, while neither lets it be discarded. Every case must leave ForceFullFrame at 0 and
// PreviousFrameValid at 1.
TEST(ProduceFrame, AForcedFullFrameRendersAnUnchangedGraphicsPageAndIsCleared) {
  struct Case {
    PageKind kind;
    int32_t force_full, previous_valid;
    bool renders;
  } cases[] = {
      {PALETTE_PAGE, 1, 1, true}, {DIRECT_PAGE, 1, 1, true},  {PALETTE_PAGE, 0, 0, true},
      {DIRECT_PAGE, 0, 0, true},  {PALETTE_PAGE, 0, 1, false}, {DIRECT_PAGE, 0, 1, false},
  };
  for (const Case& c : cases) {
    display_fresh();
    page_of_kind(c.kind);
    produce_frame();
    int64_t before = load_acquire(FrameRing[newest_ready()].order);
    store_release(ForceFullFrame, c.force_full);
    store_release(PreviousFrameValid, c.previous_valid);
    produce_frame();
    int64_t after = load_acquire(FrameRing[newest_ready()].order);
    EXPECT_EQ(after != before, c.renders)
        << kind_name(c.kind) << " force " << c.force_full << " valid " << c.previous_valid;
    EXPECT_EQ(load_acquire(ForceFullFrame), 0);
    EXPECT_EQ(load_acquire(PreviousFrameValid), 1);
  }
}

TEST(ProduceFrame, AFailedAllocationEndsAsADiscardedFrameAndTheNextTriesAgain) {
  struct Case {
    PageKind kind;
    // The count of allocations depends on the kind: text and palette pages have two, direct pages
    // only the slot's pixels.
    int32_t failing;  // which allocation of the frame fails
  } cases[] = {
      {TEXT_PAGE, 1},     // the cell copy
      {TEXT_PAGE, 2},     // the slot's pixels
      {PALETTE_PAGE, 1},  // the pixel copy
      {PALETTE_PAGE, 2},  // the slot's pixels
      {DIRECT_PAGE, 1},   // the slot's pixels
  };
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = page_of_kind(c.kind);
    fault_arm(FrameMemoryFault, c.failing);
    produce_frame();
    EXPECT_EQ(slots_in(FRAME_READY), 0) << kind_name(c.kind) << " allocation " << c.failing;
    EXPECT_EQ(slots_in(FRAME_WRITING), 0);
    // The discarded frame consumed order 1 and left no slot ready or writing, and the second call
    // must then produce the full content.
    EXPECT_EQ(load_acquire(LatestFrameOrder), 1) << "a discarded frame still counts";
    produce_frame();
    ASSERT_EQ(slots_in(FRAME_READY), 1) << kind_name(c.kind) << " allocation " << c.failing;
    if (c.kind == TEXT_PAGE) {
      // Cell 1 is the 'r' of "Frame" placed by page_of_kind.
      EXPECT_EQ(slot_cells(newest_ready(), 16)[1].code, 'r');
    } else if (c.kind == PALETTE_PAGE) {
      EXPECT_EQ(newest_pixel(5, 0), image_palette(r)[4]);
    } else {
      EXPECT_EQ(newest_pixel(5, 0), 0xFF336699u);
    }
  }
}

TEST(ProduceFrame, APaletteChangeAfterAFailedFrameIsNotLost) {
  display_fresh();
  ImageRecord* r = page_of_kind(TEXT_PAGE);
  produce_frame();
  renderer_take();
  // A frame that fails after this change must not leave the page counted as unchanged for the next
  // call.
  image_palette(r)[0x0E] = 0xFF00FF00u;  // the yellow of "Frame" becomes green
  fault_arm(FrameMemoryFault, 1);        // the new slot's pixels cannot be had
  produce_frame();
  produce_frame();
  int32_t slot = newest_ready();
  ASSERT_GE(slot, 0);
  const SoftwareFrame& f = FrameRing[slot];
  bool green = false;
  // With font 16, cell 0 is 8 pixels by 16 rows, where the 'F' in entry 0x0E's colour is drawn.
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 8; ++x) green |= f.pixels[size_t(y) * f.width + x] == 0xFF00FF00u;
  EXPECT_TRUE(green);
}

// Each arrangement leaves nothing that can be drawn: the test expects every slot still free, order
// 1 consumed and no alert.
TEST(ProduceFrame, PagesThatGiveNoFrameAreDiscarded) {
  struct Case {
    const char* name;
    void (*arrange)();
  } cases[] = {
      {"no page on display", [] { store_release(DisplayPage.record, nullptr); }},
      {"a font without a fixed cell", [] { text_page_show(10, 2, 3); }},
      {"a frame too large for a slot",
       [] {
         ImageRecord* r = text_page_show(10, 2, 16);
         // Only the recorded size grows while the data stays 10 by 2, so the frame must be
         // rejected on size before any cell is read.
         r->width = 3000, r->height = 3000;  // only the size: no cell may be read
       }},
  };
  for (const Case& c : cases) {
    display_fresh();
    c.arrange();
    produce_frame();
    EXPECT_EQ(slots_in(FRAME_FREE), 3) << c.name;
    EXPECT_EQ(load_acquire(LatestFrameOrder), 1) << c.name;
    EXPECT_TRUE(alerts_shown().empty()) << c.name;
  }
  screen_fresh();
}

TEST(ProduceFrame, AMissingBaseFrameIsReportedAndTheFrameDrawnInFull) {
  display_fresh();
  ImageRecord* r = text_page_show(12, 2, 16);
  text_put(r, 0, 0, "Csillag", 0x0F);
  produce_frame();
  // The renderer let go of every frame; the producer still believes its last one serves.
  compare_exchange(FrameRing[newest_ready()].state, FRAME_READY, FRAME_FREE);
  text_put(r, 0, 1, "ok", 0x02);
  produce_frame();
  EXPECT_EQ(alerts_shown(), std::vector<std::string>{NO_BASE_ALERT});
  ASSERT_GE(newest_ready(), 0);
  std::vector<testkit::FrameCell> cells = slot_cells(newest_ready(), 16);
  std::string top, bottom;
  for (int32_t c = 0; c < 7; ++c) top += char(cells[c].code);
  // Row 1 begins at cell 12 on this 12-wide page.
  for (int32_t c = 0; c < 2; ++c) bottom += char(cells[12 + c].code);
  EXPECT_EQ(top, "Csillag");
  EXPECT_EQ(bottom, "ok");
  EXPECT_EQ(cells[0].attribute, 0x0F);
}

}  // namespace
