// How long the picture of the page on display stays the same while the program sleeps: what
// the main loop may sleep through. A page that blinks must wake it at the very opportunity
// that shows the flip; a page that does not must let it sleep for good.
#include "tests/display/frame_support.h"

#include "runtime/display/page_view.h"

#include <gtest/gtest.h>

namespace {

TEST(BlinkFlipFrames, CountsTheOpportunitiesBeforeTheOneThatShowsTheOtherPhase) {
  // The last opportunity showed counter - 1; the next one shows counter.
  for (int32_t counter = 1; counter < 64; ++counter) {
    const int32_t m = blink_flip_frames(counter);
    ASSERT_GE(m, 0) << counter;
    ASSERT_LT(m, 8) << counter;
    const int32_t shown = text_blink_phase(counter - 1);
    for (int32_t k = 0; k < m; ++k)
      EXPECT_EQ(text_blink_phase(counter + k), shown) << "an earlier flip at " << counter + k;
    EXPECT_NE(text_blink_phase(counter + m), shown) << "no flip at " << counter + m;
  }
}

class DisplayStillTest : public testing::Test {
 protected:
  void SetUp() override { display_fresh(); }
};

TEST_F(DisplayStillTest, ATextPageWaitsForTheFlipOnlyWhenSomethingOnItBlinks) {
  struct Case {
    const char* name;
    bool cursor_visible;
    uint8_t attr;       // of one cell; 0x87 blinks
    bool cursor_drawn;  // the frames draw the cursor (a terminal shows its own)
    bool blinks;
  } cases[] = {
      {"nothing blinks", false, 0x07, true, false},
      {"the cursor shows in a window", true, 0x07, true, true},
      {"the cursor shows in a terminal", true, 0x07, false, false},
      {"a blinking cell", false, 0x87, true, true},
      {"a blinking cell in a terminal", false, 0x87, false, true},
  };
  for (const Case& c : cases) {
    ImageRecord* page = text_page_show(80, 25, 16);
    cursor_field_store(page->cursor_visible, c.cursor_visible ? 1 : 0);
    cell_put(page, 79, 24, 'A', c.attr);  // the very last cell: the whole page is looked at
    const int32_t counter = 13;
    const DisplayStill still = display_still(page, c.cursor_drawn, counter, 1000);
    if (c.blinks) {
      const int32_t m = blink_flip_frames(counter);
      EXPECT_EQ(still.flip_frames, m) << c.name;
      EXPECT_EQ(still.ms, (m + 1) * FRAME_PERIOD_MS) << c.name;
    } else {
      EXPECT_EQ(still.ms, DISPLAY_STILL_FOR_EVER) << c.name;
      EXPECT_EQ(still.flip_frames, -1) << c.name;
    }
  }
}

TEST_F(DisplayStillTest, OnlyScreenTenAmongGraphicsPagesChangesByItself) {
  struct Case {
    const char* name;
    uint16_t mode;
    int64_t now_ms;
    int32_t ms;
  } cases[] = {
      {"SCREEN 12", 12, 100, DISPLAY_STILL_FOR_EVER},
      {"SCREEN 13", 13, 100, DISPLAY_STILL_FOR_EVER},
      {"SCREEN 10, just after a turn", 10, 1024, 512},
      {"SCREEN 10, just before a turn", 10, 1535, 1},
      {"SCREEN 10, half way", 10, 256, 256},
  };
  for (const Case& c : cases) {
    ImageRecord page{};
    page.is_text = 0;
    page.mode = c.mode;
    const DisplayStill still = display_still(&page, true, 0, c.now_ms);
    EXPECT_EQ(still.ms, c.ms) << c.name;
    EXPECT_EQ(still.flip_frames, -1) << c.name;
  }
}

TEST_F(DisplayStillTest, NoPageStaysStill) {
  EXPECT_EQ(display_still(nullptr, true, 0, 0).ms, DISPLAY_STILL_FOR_EVER);
}

}  // namespace
