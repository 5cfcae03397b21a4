// Program images: handles and slot reuse, making, copying and freeing images, the page
// selections, and the per-image settings (palette entries, blending, fonts).
#include "tests/screen/screen_support.h"

#include "runtime/screen/frame_handshake.h"

#include <gtest/gtest.h>

// Handle -1 is what a failed image_new returns, and 0 selects the WritePage. So
// set_write_page(-1), and image_free on -1 or on any handle with no image, must give error 258 and
// leave every record alone, while set_write_page(0) selects page 0's slot.
TEST(ImageHandles, ZeroAndMinusOneNeverNameAnImage) {
  screen_fresh();
  set_write_page(-1);
  EXPECT_EQ(error_take(), 258);
  set_write_page(0);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(WritePage.slot, PageTable.slots[0]);
  // INT32_MIN is included because its negation does not fit in int32_t; it must still give only
  // error 258.
  for (int32_t handle : {-1, -2000, INT32_MIN}) {
    image_free(handle, true);
    EXPECT_EQ(error_take(), 258) << handle;
  }
}

// Image handles are negated slot numbers handed out downward, so three fresh images get a, a - 1
// and a - 2. Freed slots are reused most recently freed first (b before a), and a new slot, c - 1,
// follows only once both are taken again.
TEST(ImageHandles, ConsecutiveImagesAndTheMostRecentlyFreedSlotIsReusedFirst) {
  screen_fresh();
  int32_t a = image_new(10, 10, 13, true);
  int32_t b = image_new(10, 10, 13, true);
  int32_t c = image_new(10, 10, 13, true);
  EXPECT_EQ(b, a - 1);
  EXPECT_EQ(c, b - 1);
  image_free(a, true);
  image_free(b, true);
  EXPECT_EQ(image_new(10, 10, 13, true), b);
  EXPECT_EQ(image_new(10, 10, 13, true), a);
  EXPECT_EQ(image_new(10, 10, 13, true), c - 1);
  EXPECT_EQ(error_take(), 0);
}

// The blend tables are compared with their state before screen_fresh rather than with null, since
// start-up must leave them as it found them.
TEST(ImageHandles, StartUpIconsFollowThePagesAndBuildNoBlendTables) {
  bool tables_before = ChannelBlendTable != nullptr;
  screen_fresh();
  int32_t last_page = PageTable.slots[PageTable.length - 1];
  const int32_t sizes[2] = {16, 32};
  for (int i = 0; i < 2; ++i) {
    // The two window icons take the slots right after the last page: 16 x 16 first, then 32 x 32,
    // each with 4 bytes per pixel.
    ASSERT_EQ(WindowIconImages[i], last_page + 1 + i);
    const ImageRecord* r = image_record(WindowIconImages[i]);
    EXPECT_EQ(r->width, sizes[i]);
    EXPECT_EQ(r->height, sizes[i]);
    EXPECT_EQ(r->bytes_per_pixel, 4);
    const auto* p = reinterpret_cast<const uint32_t*>(image_data(r));
    int n = sizes[i];
    // Pixels are indexed row-major, so for n = 16 the middle is p[8 * 16 + 8], which is p[136].
    EXPECT_EQ(p[(n / 2) * n + n / 2], 0xFFFFD700u) << "the star's middle";
    EXPECT_EQ(p[0], 0u) << "a transparent corner";
  }
  EXPECT_EQ(ChannelBlendTable != nullptr, tables_before) << "start-up must not build them";
  // The first blended write builds them.
  int32_t deep = image_new(2, 2, 32, true);
  set_write_page(deep);
  // Alpha 0x80 is one of the averaging cases in the pixel tests, giving red 0x7F over a zero
  // pixel; alpha 0x40 is the kind that goes through the channel table, so the table must exist
  // after these writes.
  pixel_write(0, 0, 0x80FF0000u);
  pixel_write(1, 0, 0x40FF0000u);
  EXPECT_EQ(error_take(), 0);
  EXPECT_NE(ChannelBlendTable, nullptr);
  const auto* p = reinterpret_cast<const uint32_t*>(image_data(image_record(-deep)));
  EXPECT_EQ(p[0], 0x807F0000u);
  // Only the colour bits are checked for the alpha 0x40 write: red 255 at alpha 64 gives 0x40, as
  // in the blend-table test.
  EXPECT_EQ(p[1] & 0xFFFFFF, 0x400000u);
}

// A record pointer taken before the table grows must still reach the same record afterwards, and
// the WritePage's record pointer must be unchanged.
TEST(ImageTable, GrowsInStepsWithoutMovingRecords) {
  screen_fresh();
  ImageRecord* page0 = WritePage.record;
  ImageRecord* first = image_record(-image_new(1, 1, 13, true));
  first->foreground = 42;
  int32_t last = 0;
  // IMAGE_TABLE_STEP + 10 further images force growth past the first step, and capacity ends at
  // exactly two steps.
  for (int i = 0; i < IMAGE_TABLE_STEP + 10; ++i) last = image_new(1, 1, 13, true);
  EXPECT_EQ(ImageTable.capacity, 2 * IMAGE_TABLE_STEP);
  // The last image takes the highest slot in use, so its handle is -(slot_count - 1).
  EXPECT_EQ(-last, ImageTable.slot_count - 1);
  EXPECT_EQ(first->foreground, 42u) << "records stay where they were";
  EXPECT_EQ(WritePage.record, page0);
  EXPECT_EQ(image_record(-last)->in_use, 1);
  // image_free_all frees every program image but leaves the pages in use.
  image_free_all();
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(image_record(-last)->in_use, 0);
  EXPECT_EQ(page0->in_use, 1) << "pages are not images of the program";
}

// image_slot_release returns 1 only for a slot that is in range and held. Slot 0, capacity (one
// past the end), a negative slot and a second release of the same slot all return 0.
TEST(ImageTable, SlotReleaseRefusesSlotsThatHoldNothing) {
  screen_fresh();
  EXPECT_EQ(image_slot_release(0), 0);
  EXPECT_EQ(image_slot_release(ImageTable.capacity), 0);
  EXPECT_EQ(image_slot_release(-3), 0);
  int32_t slot = image_slot_acquire();
  EXPECT_EQ(image_slot_release(slot), 1);
  EXPECT_EQ(image_slot_release(slot), 0);
}

// Filling the table to capacity makes the next acquire need new memory, and the armed fault makes
// that allocation fail. The process must then print "Out of memory" and exit with code 0, which
// EXPECT_EXIT checks in a child process.
TEST(ImageTable, ExhaustedMemoryForTheTableEndsTheProcess) {
  EXPECT_EXIT(
      {
        screen_fresh();
        while (ImageTable.slot_count < ImageTable.capacity) image_slot_acquire();
        fault_arm(ImageMemoryFault, 1);
        image_slot_acquire();
      },
      testing::ExitedWithCode(0), "Out of memory");
}

// Each case has a zero or negative size or a mode that image_new refuses (3, 14, 33). All of them
// give 0 and error 5 and use no slot; the first passes no mode (given false) and still fails on
// its zero width.
TEST(ImageNew, RefusesBadSizesAndModes) {
  struct Case {
    int width, height, mode;
    bool given;
  } cases[] = {{0, 10, 0, false}, {10, 0, 13, true}, {-5, 5, 13, true},
               {5, 5, 3, true},   {5, 5, 14, true},  {5, 5, 33, true}};
  for (const Case& c : cases) {
    screen_fresh();
    int32_t slots = ImageTable.slot_count;
    EXPECT_EQ(image_new(c.width, c.height, c.mode, c.given), 0) << c.width << "x" << c.height << " mode " << c.mode;
    EXPECT_EQ(error_take(), 5);
    EXPECT_EQ(ImageTable.slot_count, slots);
  }
}

// The count given to fault_arm picks which allocation fails; for mode 13, 1 is the palette and 2
// the pixels, as the case names say. The last two cases arm nothing and fail on size alone. In
// each case image_new returns -1 with no error and gives the slot back, so the next image gets
// handle -slots.
TEST(ImageNew, MemoryThatCannotBeObtainedGivesMinusOneWithoutError) {
  struct Case {
    const char* what;
    int width, height, mode, failing;  // the allocation that fails; 0: none
  } cases[] = {
      {"palette", 10, 10, 13, 1},
      {"pixels", 10, 10, 13, 2},
      {"blend tables or pixels of a 32-bit image", 10, 10, 32, 1},
      {"wider than a record can describe", 70000, 2, 13, 0},
      {"text beyond the cursor's reach", 40000, 2, 0, 0},
  };
  for (const Case& c : cases) {
    screen_fresh();
    int32_t slots = ImageTable.slot_count;
    fault_arm(ImageMemoryFault, c.failing);
    EXPECT_EQ(image_new(c.width, c.height, c.mode, true), -1) << c.what;
    fault_disarm(ImageMemoryFault);
    EXPECT_EQ(error_take(), 0) << c.what;
    // The slot went back: the next image takes the same one.
    int32_t next = image_new(1, 1, 13, true);
    EXPECT_EQ(next, -slots) << c.what;
  }
}

// With given false, image_new ignores the mode argument and copies from the WritePage, here the
// text page 0. The image gets the text kind, colours 14 on 1 and font 16, and it owns its data
// without being a screen page.
TEST(ImageNew, WithoutModeCopiesTheWritePagesKindColoursAndFont) {
  screen_fresh();
  colour_set(14, 1, 0, 3);
  int32_t h = image_new(20, 5, 0, false);
  ASSERT_LT(h, -1);
  const ImageRecord* r = image_record(-h);
  EXPECT_EQ(r->is_text, 1);
  EXPECT_EQ(r->mode, 0);
  EXPECT_EQ(r->foreground, 14u);
  EXPECT_EQ(r->background, 1u);
  EXPECT_EQ(r->font, 16);
  // view_bottom is one less than the number of text rows, 5 here.
  EXPECT_EQ(r->view_bottom, 4);
  EXPECT_FALSE(r->flags & IMAGE_SCREEN_PAGE);
  EXPECT_TRUE(r->flags & IMAGE_DATA_OWNED);
  // Each text cell is two bytes, character then attribute, and a new text image starts as spaces
  // (0x20) with attribute 0x07.
  for (int i = 0; i < 20 * 5; ++i) {
    ASSERT_EQ(image_data(r)[2 * i], 0x20) << i;
    ASSERT_EQ(image_data(r)[2 * i + 1], 0x07) << i;
  }
}

TEST(ImageNew, PerModeInitialState) {
  struct Case {
    int mode;
    uint8_t bytes, bits;
    uint32_t mask, foreground, background;
    // view_bottom is one less than the rows a 64-pixel height holds in the mode's font: 64 / 8 = 8
    // rows gives 7, while 64 / 14 and 64 / 16 both give 4 rows and so 3.
    int font, view_bottom;  // for 64 x 64
  } cases[] = {
      {1, 1, 2, 3, 3, 0, 8, 7},          {2, 1, 1, 1, 1, 0, 8, 7},
      {9, 1, 4, 15, 15, 0, 14, 3},       {10, 1, 2, 3, 3, 0, 14, 3},
      {11, 1, 1, 1, 1, 0, 16, 3},        {13, 1, 8, 255, 15, 0, 8, 7},
      {32, 4, 32, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 16, 3},
      {256, 1, 8, 255, 15, 0, 16, 3},
  };
  screen_fresh();
  for (const Case& c : cases) {
    int32_t h = image_new(64, 64, c.mode, true);
    ASSERT_LT(h, -1) << c.mode;
    const ImageRecord* r = image_record(-h);
    EXPECT_EQ(r->bytes_per_pixel, c.bytes) << c.mode;
    EXPECT_EQ(r->bits_per_pixel, c.bits) << c.mode;
    EXPECT_EQ(r->colour_mask, c.mask) << c.mode;
    EXPECT_EQ(r->foreground, c.foreground) << c.mode;
    EXPECT_EQ(r->draw_colour, c.foreground) << c.mode;
    EXPECT_EQ(r->background, c.background) << c.mode;
    EXPECT_EQ(r->font, c.font) << c.mode;
    EXPECT_EQ(r->view_bottom, c.view_bottom) << c.mode;
    EXPECT_EQ(r->print_mode, 3) << c.mode;
    // last_x starts at the middle of the 64-pixel width, and view_x2 at its last column, 63.
    EXPECT_FLOAT_EQ(r->last_x, 32.0f) << c.mode;
    EXPECT_EQ(r->view_x2, 63) << c.mode;
    EXPECT_DOUBLE_EQ(r->draw_scale, 1.0) << c.mode;
    // Only mode 32 has no palette; its transparent colour starts at 0, where the palette modes
    // start at -1.
    EXPECT_EQ(image_palette(r) == nullptr, c.mode == 32) << c.mode;
    EXPECT_EQ(r->transparent_colour, c.mode == 32 ? 0 : -1) << c.mode;
  }
}

// Copying the WritePage (handle 0) makes an ordinary image. It has its own cells and palette with
// equal content, owns both, is not a screen page and has lock_id 0.
TEST(ImageCopy, CopiesPixelsAndPaletteIntoAnOrdinaryImage) {
  screen_fresh();
  print("copied text", false);
  int32_t h = image_copy(0, 0, 0);
  ASSERT_LT(h, -1);
  const ImageRecord* r = image_record(-h);
  EXPECT_EQ(row_text(r, 1), "copied text");
  EXPECT_NE(image_data(r), image_data(page_record(0)));
  EXPECT_NE(image_palette(r), image_palette(page_record(0)));
  // Entry 4 is compared by value to show that the palette's content came along although its
  // storage differs.
  EXPECT_EQ(image_palette(r)[4], image_palette(page_record(0))[4]);
  EXPECT_EQ(r->flags, IMAGE_DATA_OWNED | IMAGE_PALETTE_OWNED);
  EXPECT_EQ(r->lock_id, 0u);
  image_free(h, true);
  EXPECT_EQ(error_take(), 0);
}

// A target mode other than the source's is refused with -1 and error 5, and slot_count is
// unchanged.
TEST(ImageCopy, ConversionsAreRefused) {
  struct Case {
    const char* what;
    int mode, target;
  } cases[] = {
      {"32-bit to hardware image: no hardware images yet", 32, 33},
      {"palette image to 32-bit", 13, 32},
  };
  for (const Case& c : cases) {
    screen_fresh();
    int32_t h = image_new(4, 4, c.mode, true);
    int32_t slots = ImageTable.slot_count;
    EXPECT_EQ(image_copy(h, c.target, 1), -1) << c.what;
    EXPECT_EQ(error_take(), 5) << c.what;
    EXPECT_EQ(ImageTable.slot_count, slots) << c.what;
  }
  screen_fresh();
  int32_t h = image_new(4, 4, 13, true);
  EXPECT_LT(image_copy(h, 13, 1), -1) << "the same mode is a plain copy";
  // A handle naming no image gives -1 with error 258, as image_free does.
  EXPECT_EQ(image_copy(-777, 0, 0), -1);
  EXPECT_EQ(error_take(), 258);
}

// failing 1 and 2 make the copy's first or second allocation fail. -1 comes back with no error,
// and the slot is released, so the next image still gets h - 1.
TEST(ImageCopy, MemoryThatCannotBeObtainedGivesMinusOne) {
  for (int failing : {1, 2}) {
    screen_fresh();
    int32_t h = image_new(4, 4, 13, true);
    fault_arm(ImageMemoryFault, failing);
    EXPECT_EQ(image_copy(h, 0, 0), -1) << failing;
    fault_disarm(ImageMemoryFault);
    EXPECT_EQ(error_take(), 0);
    EXPECT_EQ(image_new(4, 4, 13, true), h - 1) << "the slot went back";
  }
}

// image_free(0, false) frees the image the WritePage is on. WritePage and ReadPage then both move
// to the DisplayPage's slot, read through load_acquire, so the following print lands on page 0.
TEST(ImageFree, FreeingTheWritePageSendsOutputToTheDisplayPage) {
  screen_fresh();
  int32_t h = image_new(30, 5, 0, true);
  set_write_page(h);
  set_read_page(h);
  image_free(0, false);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(WritePage.slot, load_acquire(DisplayPage.slot));
  EXPECT_EQ(ReadPage.slot, load_acquire(DisplayPage.slot));
  EXPECT_EQ(image_record(-h)->in_use, 0);
  print("drawn", false);
  EXPECT_EQ(row_text(page_record(0), 1), "drawn");
}

// A page is refused with error 5 whether it is named by page number, by the negated slot of a page
// or through the WritePage, and page 2 stays in use.
TEST(ImageFree, PagesCannotBeFreed) {
  screen_fresh();
  image_free(1, true);
  EXPECT_EQ(error_take(), 5) << "a page number";
  image_free(-PageTable.slots[2], true);
  EXPECT_EQ(error_take(), 5) << "a page's image handle";
  image_free(0, false);
  EXPECT_EQ(error_take(), 5) << "the WritePage, a page";
  EXPECT_EQ(page_record(2)->in_use, 1);
}

// Entries 0 to 255 are stored only into an image with a palette; index 256, index -1, or any index
// on a 32-bit image gives error 5.
TEST(PaletteEntry, StoresIntoImagesWithAPalette) {
  screen_fresh();
  int32_t h = image_new(4, 4, 13, true);
  palette_set_entry(255, 0xFF010203u, h, true);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(image_palette(image_record(-h))[255], 0xFF010203u);
  struct Case {
    int index;
    int mode;
  } refused[] = {{256, 13}, {-1, 13}, {0, 32}};
  for (const Case& c : refused) {
    int32_t image = image_new(4, 4, c.mode, true);
    palette_set_entry(c.index, 1, image, true);
    EXPECT_EQ(error_take(), 5) << c.index << " mode " << c.mode;
  }
}

// On an image that is not 32-bit, blend_disable is accepted without error while blend_enable gives
// error 5; the default text WritePage is refused as well.
TEST(Blending, EnableOnlyOn32BitImagesDisableIgnoresOthers) {
  screen_fresh();
  int32_t deep = image_new(2, 2, 32, true);
  int32_t flat = image_new(2, 2, 13, true);
  blend_disable(deep, true);
  EXPECT_EQ(image_record(-deep)->blend_disabled, 1);
  blend_enable(deep, true);
  EXPECT_EQ(image_record(-deep)->blend_disabled, 0);
  blend_disable(flat, true);
  EXPECT_EQ(error_take(), 0);
  blend_enable(flat, true);
  EXPECT_EQ(error_take(), 5);
  blend_enable(0, false);
  EXPECT_EQ(error_take(), 5) << "the text WritePage";
}

// Selecting font 16 on a 64-pixel image gives 64 / 16 = 4 text rows, so view_bottom becomes 3, and
// the cursor row, 5 before, is reset to 1.
TEST(Fonts, SelectionAndMetrics) {
  screen_fresh();
  int32_t h = image_new(64, 64, 13, true);
  ImageRecord* r = image_record(-h);
  r->cursor_row = 5;
  font_select(16, h, true);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(r->font, 16);
  EXPECT_EQ(r->cursor_row, 1);
  EXPECT_EQ(r->view_bottom, 3);
  // font_select takes 9, yet font_width and font_height below reject it. Only 8, 14 and 16 have
  // metrics, all 8 pixels wide; any other number gives 0 with error 258.
  font_select(9, h, true);
  EXPECT_EQ(error_take(), 0) << "font_select accepts the wide fonts";
  struct Case {
    int font;
    int width, height, error;
  } metrics[] = {{8, 8, 8, 0}, {14, 8, 14, 0}, {16, 8, 16, 0}, {9, 0, 0, 258},
                 {15, 0, 0, 258}, {17, 0, 0, 258}, {12, 0, 0, 258}, {32, 0, 0, 258}};
  for (const Case& c : metrics) {
    EXPECT_EQ(font_width(c.font, true), c.width) << c.font;
    EXPECT_EQ(error_take(), c.error) << c.font;
    EXPECT_EQ(font_height(c.font, true), c.height) << c.font;
    EXPECT_EQ(error_take(), c.error) << c.font;
  }
  // With false the handle is ignored and the WritePage's font is used, 16 on the default text
  // page.
  EXPECT_EQ(font_height(0, false), 16) << "the WritePage's font";
  // font_select takes none of these numbers; each gives error 258.
  for (int bad : {0, 7, 10, 18, 32, 48, -1}) {
    font_select(bad, 0, false);
    EXPECT_EQ(error_take(), 258) << bad;
  }
}

// On a text screen page, a font change applies to all eight pages at once. It keeps the cursor row
// and clears PreviousFrameValid.
TEST(Fonts, TextScreenPagesChangeTogetherKeepingTheCursor) {
  screen_fresh();
  WritePage.record->cursor_row = 7;
  PreviousFrameValid = 1;
  font_select(8, 0, false);
  EXPECT_EQ(error_take(), 0);
  for (int page = 0; page < 8; ++page) EXPECT_EQ(page_record(page)->font, 8) << page;
  EXPECT_EQ(WritePage.record->cursor_row, 7);
  EXPECT_EQ(PreviousFrameValid, 0);
}
