// Screen pages: PCOPY between pages and images, and the page table.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

// page_copy copies all 4000 bytes of an 80 x 25 text page, two bytes per cell, so the colours come
// along: 14 on 1 gives attribute 0x1E. Copying a page onto itself gives no error.
TEST(PageCopy, CopiesEveryCellFromPageToPage) {
  screen_fresh();
  colour_set(14, 1, 0, 3);
  print("on page zero", false);
  page_copy(0, 1);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(std::memcmp(image_data(page_record(0)), image_data(page_record(1)), 4000), 0);
  EXPECT_EQ(attribute_at(page_record(1), 1, 1), 0x1E);
  page_copy(0, 0);
  EXPECT_EQ(error_take(), 0) << "the same page does nothing";
}

// In mode 13, page 3 does not exist yet; page_copy makes it. It also copies into an image of the
// same 320 x 200 shape, so byte 77 travels from page 0 through the image to page 3.
TEST(PageCopy, CreatesPagesOnDemandAndCopiesIntoImagesOfTheSameShape) {
  screen_fresh();
  screen_set(13, 0, 0, 0, 1);
  image_data(WritePage.record)[77] = 9;
  int32_t image = image_new(320, 200, 13, true);
  page_copy(0, image);
  page_copy(image, 3);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(image_data(image_record(-image))[77], 9);
  EXPECT_EQ(image_data(page_record(3))[77], 9);
}

// Source and target must match in width, height and kind, and the target's colour mask may not be
// narrower than the source's; a 4-bit source onto an 8-bit target is accepted.
TEST(PageCopy, DifferentShapesOrANarrowerMaskAreRefused) {
  struct Case {
    const char* what;
    int source_width, source_height, source_mode;
    int target_width, target_height, target_mode;
  } cases[] = {
      {"40-column text onto 80-column", 40, 25, 0, 80, 25, 0},
      {"different heights", 80, 24, 0, 80, 25, 0},
      {"8-bit onto 4-bit", 10, 10, 13, 10, 10, 12},
      {"palette onto 32-bit", 10, 10, 13, 10, 10, 32},
  };
  for (const Case& c : cases) {
    screen_fresh();
    int32_t from = image_new(c.source_width, c.source_height, c.source_mode, true);
    int32_t to = image_new(c.target_width, c.target_height, c.target_mode, true);
    page_copy(from, to);
    EXPECT_EQ(error_take(), 5) << c.what;
  }
  screen_fresh();
  int32_t narrow = image_new(10, 10, 12, true);
  int32_t wide = image_new(10, 10, 13, true);
  page_copy(narrow, wide);
  EXPECT_EQ(error_take(), 0) << "4-bit onto 8-bit fits";
  page_copy(-999, 0);
  EXPECT_EQ(error_take(), 5) << "a bad image handle is error 5 here, not 258";
}

// page_get makes text pages past the first eight as text images that own their data and are marked
// as screen pages. Asking again returns the same slot, the table grows to 13 entries, and a
// negative page gives 0.
TEST(PageGet, TextPagesBeyondTheEighthAreOrdinaryTextImages) {
  screen_fresh();
  int32_t slot = page_get(12);
  ASSERT_NE(slot, 0);
  const ImageRecord* r = image_record(slot);
  EXPECT_EQ(r->is_text, 1);
  EXPECT_EQ(r->width, 80);
  EXPECT_TRUE(r->flags & IMAGE_DATA_OWNED);
  EXPECT_TRUE(r->flags & IMAGE_SCREEN_PAGE);
  EXPECT_EQ(page_get(12), slot) << "made once";
  EXPECT_EQ(PageTable.length, 13);
  EXPECT_EQ(page_get(-1), 0);
}

// With the first image allocation failing, this screen_set gives error 7. The WritePage stays
// unchanged and page 9 gets no slot.
TEST(PageGet, PageWhoseMemoryCannotBeObtainedIsNotSelected) {
  screen_fresh();
  int32_t write = WritePage.slot;
  fault_arm(ImageMemoryFault, 1);
  screen_set(0, 0, 9, 0, 4);
  fault_disarm(ImageMemoryFault);
  EXPECT_EQ(error_take(), 7);
  EXPECT_EQ(WritePage.slot, write);
  EXPECT_EQ(PageTable.slots[9], 0);
}
