// SCREEN: the start-up screen, mode changes with the previous text geometry, page
// selections, and arguments that are refused before anything changes.
#include "tests/screen/screen_support.h"

#include "runtime/screen/frame_handshake.h"

#include <gtest/gtest.h>

namespace {

// For graphics modes, columns and rows hold the page's pixel width and height, as the mode tests
// expect 640 x 350 and the like.
struct Shape {
  int mode, columns, rows, font;
};

// Reads page 0's record whatever page is being written.
Shape shape_of_page0() {
  const ImageRecord* r = page_record(0);
  return {r->mode, r->width, r->height, r->font};
}

void expect_shape(const Shape& want, const std::string& what) {
  Shape got = shape_of_page0();
  EXPECT_EQ(got.mode, want.mode) << what;
  EXPECT_EQ(got.columns, want.columns) << what;
  EXPECT_EQ(got.rows, want.rows) << what;
  EXPECT_EQ(got.font, want.font) << what;
}

}  // namespace

// Page n starts at 0xB8000 + n * 4096. An 80 x 25 page uses 4000 of those bytes.
TEST(ScreenStartup, MakesEightTextPagesInVideoMemoryWithPageZeroSelected) {
  screen_fresh();
  expect_shape({0, 80, 25, 16}, "start-up");
  ASSERT_GE(PageTable.length, 8);
  for (int page = 0; page < 8; ++page) {
    const ImageRecord* r = page_record(page);
    EXPECT_EQ(image_data(r), DosMemory + 0xB8000 + page * 4096) << "page " << page;
    EXPECT_TRUE(r->flags & IMAGE_SCREEN_PAGE) << "page " << page;
    EXPECT_EQ(r->view_top, 1);
    EXPECT_EQ(r->view_bottom, 24);
    EXPECT_EQ(r->cursor_column, 1);
    EXPECT_EQ(r->cursor_row, 1);
    EXPECT_EQ(r->foreground, 7u);
    EXPECT_EQ(r->cursor_start, 4);
    EXPECT_EQ(r->cursor_stop, 4);
    // All pages show page 0's palette.
    EXPECT_EQ(image_palette(r), image_palette(page_record(0)));
  }
  EXPECT_EQ(PageTable.slots[0], 2) << "the first real image is slot 2";
  EXPECT_EQ(WritePage.slot, PageTable.slots[0]);
  EXPECT_EQ(ReadPage.slot, PageTable.slots[0]);
  EXPECT_EQ(load_acquire(DisplayPage.slot), PageTable.slots[0]);
  EXPECT_EQ(DefaultScreenUntouched, 1);
  // The scan covers 64 KiB from 0xB8000, past the eight 4096-byte pages, and expects spaces in
  // attribute 7 throughout.
  for (size_t i = 0; i < 65536; i += 2) {
    ASSERT_EQ(DosMemory[0xB8000 + i], ' ') << i;
    ASSERT_EQ(DosMemory[0xB8000 + i + 1], 7) << i;
  }
  EXPECT_EQ(image_palette(page_record(0))[1], 0xFF0000AAu);
  EXPECT_EQ(image_palette(page_record(0))[16], 0u) << "text mode loads colours 0 to 15 only";
}

// SCREEN 0 on the start-up text screen must keep the text and the colours set by COLOR 14, 1.
TEST(ScreenSet, ModeZeroOnTheTextScreenChangesNothing) {
  screen_fresh();
  print("kept", false);
  colour_set(14, 1, 0, 3);
  screen_set(0, 0, 0, 0, 1);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(row_text(WritePage.record, 1), "kept");
  EXPECT_EQ(WritePage.record->foreground, 14u);
  EXPECT_EQ(WritePage.record->background, 1u);
  EXPECT_EQ(DefaultScreenUntouched, 1) << "SCREEN 0 alone keeps the screen untouched";
}

TEST(ScreenSet, PreviousTextGeometryCarriesAcrossGraphicsModes) {
  struct Step {
    const char* what;
    int kind;  // 0 SCREEN mode, 1 WIDTH columns (0 = not given), rows
    int a, b;
    Shape after;
  };
  // Each step's shape depends on the one before it. SCREEN 9 after 43 rows uses font 8, and SCREEN
  // 0 then gives 640 / 8 = 80 columns and 350 / 8 = 43 rows. SCREEN 0 after SCREEN 12's 640 x 480
  // gives 80 x 25, and after SCREEN 13 it goes back to the 40 x 25 page with font 17.
  const Step steps[] = {
      {"WIDTH 80, 43", 1, 80, 43, {0, 80, 43, 14}},
      {"SCREEN 9 after 80x43 picks font 8", 0, 9, 0, {9, 640, 350, 8}},
      {"SCREEN 0 keeps 640/8 x 350/8", 0, 0, 0, {0, 80, 43, 8}},
      {"SCREEN 12", 0, 12, 0, {12, 640, 480, 16}},
      {"SCREEN 0 after 80x30 is 80x25", 0, 0, 0, {0, 80, 25, 16}},
      {"WIDTH 40", 1, 40, 0, {0, 40, 25, 17}},
      {"SCREEN 13", 0, 13, 0, {13, 320, 200, 8}},
      {"SCREEN 0 after 40x25", 0, 0, 0, {0, 40, 25, 17}},
      {"WIDTH 80, 50", 1, 80, 50, {0, 80, 50, 8}},
      {"SCREEN 12 after 80x50", 0, 12, 0, {12, 640, 480, 16}},
      {"SCREEN 0 after 80x30 again", 0, 0, 0, {0, 80, 25, 16}},
  };
  screen_fresh();
  for (const Step& s : steps) {
    // WIDTH's flags mark which arguments were given, 1 for columns and 2 for rows. WIDTH 40 passes
    // 1, and WIDTH 80, 43 passes 3.
    if (s.kind == 0)
      screen_set(s.a, 0, 0, 0, 1);
    else
      width_set(0, s.a, s.b, (s.a ? 1 : 0) | (s.b ? 2 : 0));
    ASSERT_EQ(error_take(), 0) << s.what;
    expect_shape(s.after, s.what);
  }
}

// Each mode sets its own default foreground, for example 3 for mode 1 and 15 for mode 12. Only
// page 0 exists afterwards, and it is both written and shown.
TEST(ScreenSet, GraphicsModesMakeTheirPageShapes) {
  struct Case {
    int mode, width, height, font;
    uint32_t foreground;
  } cases[] = {
      {1, 320, 200, 8, 3},   {2, 640, 200, 8, 1},   {7, 320, 200, 8, 15},
      {8, 640, 200, 8, 15},  {9, 640, 350, 14, 15}, {10, 640, 350, 14, 3},
      {11, 640, 480, 16, 1}, {12, 640, 480, 16, 15}, {13, 320, 200, 8, 15},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    ASSERT_EQ(error_take(), 0) << "mode " << c.mode;
    const ImageRecord* r = WritePage.record;
    EXPECT_EQ(r->mode, c.mode);
    EXPECT_EQ(r->width, c.width) << "mode " << c.mode;
    EXPECT_EQ(r->height, c.height) << "mode " << c.mode;
    EXPECT_EQ(r->font, c.font) << "mode " << c.mode;
    EXPECT_EQ(r->foreground, c.foreground) << "mode " << c.mode;
    EXPECT_EQ(r->is_text, 0);
    EXPECT_EQ(PageTable.length, 1) << "graphics pages are made on demand";
    EXPECT_EQ(load_acquire(DisplayPage.slot), WritePage.slot);
  }
}

// The byte set to 9 beforehand shows that the mode 13 pixels at 0xA0000 are cleared.
TEST(ScreenSet, ModeThirteenLivesInVideoMemoryAndIsCleared) {
  screen_fresh();
  DosMemory[0xA0000 + 100] = 9;
  screen_set(13, 0, 0, 0, 1);
  EXPECT_EQ(image_data(WritePage.record), DosMemory + 0xA0000);
  EXPECT_EQ(DosMemory[0xA0000 + 100], 0);
  EXPECT_EQ(image_palette(WritePage.record)[200], DefaultPalette256[200]);
}

// Flag 4 means an active page was given and flag 8 a visual page. Without flag 8 the shown page
// follows the active one.
TEST(ScreenSet, ActiveAndVisualPagesSelectWhatIsWrittenAndShown) {
  screen_fresh();
  int32_t page0 = PageTable.slots[0], page1 = PageTable.slots[1];
  screen_set(0, 0, 1, 0, 4);  // SCREEN , , 1
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(WritePage.slot, page1);
  EXPECT_EQ(ReadPage.slot, page1);
  EXPECT_EQ(load_acquire(DisplayPage.slot), page1) << "the visual page follows the active one";
  screen_set(0, 0, 1, 0, 4 | 8);  // SCREEN , , 1, 0
  EXPECT_EQ(WritePage.slot, page1);
  EXPECT_EQ(load_acquire(DisplayPage.slot), page0);
  EXPECT_EQ(ActivePageNumber, 1);
  EXPECT_EQ(DefaultScreenUntouched, 0);
}

// Only page 1's own fields are reset: foreground 7, window rows 1 to 24, and a cursor row beyond
// the window back to 1. PreviousFrameValid is also cleared.
TEST(ScreenSet, SwitchingPagesResetsColoursAndWindowOfTheWritePage) {
  screen_fresh();
  ImageRecord* p1 = page_record(1);
  p1->foreground = 14;
  p1->view_top = 3;
  p1->view_bottom = 5;
  p1->cursor_row = 25;
  PreviousFrameValid = 1;
  screen_set(0, 0, 1, 0, 4);
  EXPECT_EQ(p1->foreground, 7u);
  EXPECT_EQ(p1->view_top, 1);
  EXPECT_EQ(p1->view_bottom, 24);
  EXPECT_EQ(p1->cursor_row, 1) << "a cursor beyond the window goes to row 1";
  EXPECT_EQ(PreviousFrameValid, 0);
}

// Asking for page 5 in a graphics mode grows the table to six entries but leaves 1 to 4 as 0. Page
// 5 owns no palette, so a change to entry 3 through page 0 shows through it.
TEST(ScreenSet, GraphicsPagesAreMadeOnDemandAndSharePageZerosPalette) {
  screen_fresh();
  screen_set(12, 0, 0, 0, 1);
  int32_t slot = page_get(5);
  ASSERT_NE(slot, 0);
  EXPECT_EQ(PageTable.length, 6);
  for (int page = 1; page < 5; ++page) EXPECT_EQ(PageTable.slots[page], 0) << page;
  palette_set_entry(3, 0xFF123456u, 0, true);
  EXPECT_EQ(image_palette(image_record(slot))[3], 0xFF123456u);
  EXPECT_TRUE(image_record(slot)->flags & IMAGE_SCREEN_PAGE);
  EXPECT_FALSE(image_record(slot)->flags & IMAGE_PALETTE_OWNED);
}

// Modes 3, 6, 14 and 32 and negative page numbers give error 5. Image handles that name no image
// give 258. In every case page 0 must stay in mode 0 with its text, written and shown as before.
TEST(ScreenSet, RefusedArgumentsLeaveTheScreenAsItWas) {
  struct Case {
    const char* what;
    int mode, active, visual, flags, error;
  } cases[] = {
      {"mode 3", 3, 0, 0, 1, 5},        {"mode 6", 6, 0, 0, 1, 5},
      {"mode 14", 14, 0, 0, 1, 5},      {"mode 32", 32, 0, 0, 1, 5},
      {"negative active page", 0, -1, 0, 4, 5},
      {"negative visual page", 0, 0, -2, 8, 5},
      {"mode change with a negative page", 12, -1, 0, 5, 5},
      {"image handle never used", -500, 0, 0, 1, 258},
      {"handle -1 names nothing", -1, 0, 0, 1, 258},
  };
  for (const Case& c : cases) {
    screen_fresh();
    print("text", false);
    int32_t write = WritePage.slot, shown = load_acquire(DisplayPage.slot);
    screen_set(c.mode, 0, c.active, c.visual, c.flags);
    EXPECT_EQ(error_take(), c.error) << c.what;
    EXPECT_EQ(WritePage.slot, write) << c.what;
    EXPECT_EQ(load_acquire(DisplayPage.slot), shown) << c.what;
    EXPECT_EQ(page_record(0)->mode, 0) << c.what;
    EXPECT_EQ(row_text(WritePage.record, 1), "text") << c.what;
  }
}

// With error 5 pending, SCREEN 12 changes nothing and the error is still there to take.
TEST(ScreenSet, DoesNothingWhileAnErrorIsPending) {
  screen_fresh();
  error_raise(5);
  screen_set(12, 0, 0, 0, 1);
  EXPECT_EQ(error_take(), 5);
  EXPECT_EQ(page_record(0)->mode, 0);
}

// fault_arm makes the `failing`-th image allocation fail. Error 7 is then expected, with the old
// page still written, shown and holding data, and WidthRequest reset. An 80 x 60 text page needs
// 9600 bytes, more than the 4096 each start-up page has.
TEST(ScreenSet, NewScreenWithoutMemoryKeepsTheOldOne) {
  struct Case {
    const char* what;
    int from, to;
    WidthRequestState request;
    int failing;  // the allocation that fails: 1 the first
  } cases[] = {
      {"graphics palette", 0, 12, {-1, -1, -1}, 1},
      {"graphics pixels", 0, 12, {-1, -1, -1}, 2},
      {"mode 13 palette", 0, 13, {-1, -1, -1}, 1},
      {"text page outside video memory", 12, 0, {80, 60, 8}, 2},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.from, 0, 0, 0, 1);
    ASSERT_EQ(error_take(), 0) << c.what;
    int32_t write = WritePage.slot;
    WidthRequest = c.request;
    fault_arm(ImageMemoryFault, c.failing);
    screen_set(c.to, 0, 0, 0, 1);
    fault_disarm(ImageMemoryFault);
    EXPECT_EQ(error_take(), 7) << c.what;
    EXPECT_EQ(WritePage.slot, write) << c.what;
    EXPECT_EQ(load_acquire(DisplayPage.slot), write) << c.what;
    EXPECT_EQ(WritePage.record->mode, c.from) << c.what;
    EXPECT_NE(image_data(WritePage.record), nullptr) << c.what;
    EXPECT_EQ(WidthRequest.columns, -1) << c.what << ": no request is left behind";
  }
}

// The handle from image_new is below -1, and its slot is -image. While it is the screen it cannot
// be freed (error 5). After SCREEN 0 it stays in use without IMAGE_SCREEN_PAGE and can be freed.
TEST(ScreenSet, ProgramImageBecomesTheScreenAndSurvivesTheNextMode) {
  screen_fresh();
  int32_t image = image_new(100, 50, 256, true);
  ASSERT_LT(image, -1);
  screen_set(image, 0, 0, 0, 1);
  ASSERT_EQ(error_take(), 0);
  EXPECT_EQ(ScreenIsImage, 1);
  EXPECT_EQ(PageTable.slots[0], -image);
  EXPECT_EQ(load_acquire(DisplayPage.slot), -image);
  image_free(image, true);
  EXPECT_EQ(error_take(), 5) << "a screen page cannot be freed";
  screen_set(0, 0, 0, 0, 1);
  ASSERT_EQ(error_take(), 0);
  EXPECT_EQ(ScreenIsImage, 0);
  const ImageRecord* r = image_record(-image);
  EXPECT_EQ(r->in_use, 1) << "the program's image survives";
  EXPECT_FALSE(r->flags & IMAGE_SCREEN_PAGE);
  image_free(image, true);
  EXPECT_EQ(error_take(), 0);
}

// Negating a page's slot forms its handle. SCREEN with page 3's handle is refused with error 5,
// and page 3 stays in use.
TEST(ScreenSet, AnotherPageCannotBecomeTheScreen) {
  screen_fresh();
  screen_set(-PageTable.slots[3], 0, 0, 0, 1);
  EXPECT_EQ(error_take(), 5);
  EXPECT_EQ(page_record(3)->in_use, 1);
}
