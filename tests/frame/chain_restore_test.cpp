// CHAIN reception, the screen: screens made by a sender restored page by page (text in
// several pages, program images of 32 and 8 bits, a classic graphics mode), and files no
// sender makes: page numbers and sizes out of reach, values that SCREEN and WIDTH refuse,
// stored records whose settings do not fit the page, which must never send later output
// outside the page.
#include "tests/frame/chain_support.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace chain_test;

namespace {

// The one hand-over file name every test here writes and announces on the command line.
constexpr char NAME[] = "chain512.tmp";

// Everything of one page that the reception must bring over.
struct PageState {
  // The page's raw bytes, width × height × bytes per pixel, copied out of its record so they can
  // be compared after the screen is reset.
  std::vector<uint8_t> data;
  int16_t cursor_column, cursor_row;
  uint32_t foreground, background;
  int32_t font;
};

PageState page_state(int32_t page) {
  const ImageRecord* r = page_record(page);
  const uint8_t* data = image_data(r);
  return {std::vector<uint8_t>(data, data + size_t(r->width) * r->height * r->bytes_per_pixel),
          r->cursor_column, r->cursor_row, r->foreground, r->background, r->font};
}

// Searches PageTable for the page whose slot matches and returns its number, or -1 when no page
// holds that slot.
int32_t page_number_of(int32_t slot) {
  for (int32_t page = 0; page < PageTable.length; ++page)
    if (PageTable.slots[page] == slot) return page;
  return -1;
}

// Reads a little-endian 32-bit word at byte `at`, taking the highest byte first and shifting it
// up: bytes 01 00 00 00 give 1.
int32_t word_at(const std::string& bytes, size_t at) {
  uint32_t w = 0;
  for (int i = 3; i >= 0; --i) w = w << 8 | uint8_t(bytes[at + size_t(i)]);
  return int32_t(w);
}

TEST_F(ChainFolder, FortyColumnScreenWithFourPagesComesBackCellForCellWithItsCursorsAndPages) {
  width_set(0, 40, 25, 3);
  for (int32_t page = 0; page < 4; ++page) {
    screen_set(0, 0, page, page, 12);
    colour_set(9 + page, 1 + page, 0, 3);
    // Page p gets p + 1 full lines, then a run of 5 + 3p letters with no line end, so each page's
    // cursor ends at its own row and column.
    for (int32_t line = 0; line <= page; ++line) print("page " + std::to_string(page) + " line", true);
    print(std::string(size_t(5 + page * 3), char('A' + page)), false);
  }
  screen_set(0, 0, 2, 1, 12);  // writing to page 2, showing page 1
  std::vector<PageState> sent;
  // All 8 pages are recorded, including the four that were never written, so the restore must also
  // bring those back unchanged.
  for (int32_t page = 0; page < 8; ++page) sent.push_back(page_state(page));
  write(NAME, testkit::chain_file_bytes(folder.string()));

  // The receiver starts from a fresh screen, so everything checked below can only have come from
  // the file.
  screen_fresh();
  ASSERT_EQ(receive(announcing(NAME)), 0);
  const ImageRecord* first = page_record(0);
  EXPECT_EQ(first->width, 40);
  EXPECT_EQ(first->height, 25);
  EXPECT_EQ(first->font, 17);
  for (int32_t page = 0; page < 8; ++page) {
    PageState got = page_state(page);
    EXPECT_EQ(got.data, sent[size_t(page)].data) << "cells of page " << page;
    EXPECT_EQ(got.cursor_column, sent[size_t(page)].cursor_column) << "page " << page;
    EXPECT_EQ(got.cursor_row, sent[size_t(page)].cursor_row) << "page " << page;
  }
  EXPECT_EQ(row_text(page_record(3), 4), "page 3 line");
  // Page 3 was given colours 12 on 4, and background × 16 + foreground = 4 × 16 + 12 = 0x4C.
  EXPECT_EQ(attribute_at(page_record(3), 1, 4), 0x4C);  // light red on red
  // Screen_set at the start made page 2 the one written and page 1 the one shown; the read page
  // follows the written page.
  EXPECT_EQ(page_number_of(WritePage.slot), 2);
  EXPECT_EQ(page_number_of(ReadPage.slot), 2);
  EXPECT_EQ(page_number_of(load_acquire(DisplayPage.slot)), 1);
  // A reception that succeeds deletes the hand-over file.
  EXPECT_FALSE(exists(NAME));
}

TEST_F(ChainFolder, ImageAndGraphicsScreensComeBackWithTheirPixelsAndPaletteSection) {
  struct Case {
    const char* label;
    int32_t mode;   // of the program image made the screen, or the SCREEN mode
    bool image;
    int32_t width, height;
    bool palette_section;
  } cases[] = {
      {"32-bit program image", 32, true, 24, 10, false},
      {"8-bit program image", 256, true, 20, 12, true},
      {"SCREEN 13", 13, false, 320, 200, true},
  };
  for (const Case& c : cases) {
    screen_fresh();
    if (c.image)
      screen_set(image_new(c.width, c.height, c.mode, true), 0, 0, 0, 1);
    else
      screen_set(c.mode, 0, 0, 0, 1);
    ASSERT_EQ(error_take(), 0) << c.label;
    blend_disable(0, false);
    for (int32_t y = 0; y < c.height; ++y)
      for (int32_t x = 0; x < c.width; ++x) pixel_write(x, y, uint32_t(0x80000000u | (x * 7 + y * 13)));
    // Entry 5 is given alpha 0 so the receiver's forcing of alpha can be seen below.
    if (c.palette_section) palette_set_entry(5, 0x00123456, 0, true);  // alpha 0 in the sender
    PageState sent = page_state(0);
    std::vector<uint32_t> palette;
    if (c.palette_section) palette.assign(image_palette(page_record(0)), image_palette(page_record(0)) + 256);
    std::string bytes = testkit::chain_file_bytes("");
    // The end of the file: the pages shown, the palette when page 0 has one, the end tag, 0.
    size_t tail = c.palette_section ? 4 + 1024 + 8 : 8;
    // The pages-shown section is 12 bytes (its tag and two page numbers) and ends right where the
    // tail begins.
    EXPECT_EQ(word_at(bytes, bytes.size() - tail - 12), CHAIN_TAG_PAGES_SHOWN) << c.label;
    EXPECT_EQ(word_at(bytes, bytes.size() - tail), c.palette_section ? CHAIN_TAG_PALETTE : CHAIN_TAG_END)
        << c.label;
    write(NAME, bytes);

    screen_fresh();
    ASSERT_EQ(receive(announcing(NAME)), 0) << c.label;
    const ImageRecord* first = page_record(0);
    EXPECT_EQ(first->mode, c.mode) << c.label;
    EXPECT_EQ(first->width, c.width) << c.label;
    EXPECT_EQ(ScreenIsImage, c.image ? 1 : 0) << c.label;
    EXPECT_EQ(page_state(0).data, sent.data) << c.label;
    if (c.palette_section) {
      const uint32_t* got = image_palette(first);
      // Each received entry comes back with alpha 0xFF, so the sender's 0x00123456 in entry 5
      // arrives as 0xFF123456.
      for (int i = 0; i < 256; ++i) EXPECT_EQ(got[i], palette[size_t(i)] | 0xFF000000u) << c.label << " entry " << i;
      EXPECT_EQ(got[5], 0xFF123456u) << c.label;
    } else {
      // The 32-bit image has no palette, so none may appear after the restore.
      EXPECT_EQ(image_palette(first), nullptr) << c.label;
    }
  }
}

TEST_F(ChainFolder, EightBitScreenWithoutPaletteSectionKeepsTheDefaultColours) {
  screen_set(image_new(16, 8, 256, true), 0, 0, 0, 1);
  palette_set_entry(5, 0xFF123456, 0, true);
  pixel_write(3, 3, 77);
  std::string bytes = testkit::chain_file_bytes("");
  // Cut the palette section: the pages shown are followed by the end tag at once.
  size_t palette_at = bytes.size() - (4 + 1024 + 8);
  ASSERT_EQ(word_at(bytes, palette_at), CHAIN_TAG_PALETTE);
  // Erasing the tag and its 1024 entry bytes leaves the end tag directly after the pages-shown
  // section, as a file with no palette section would have it.
  bytes.erase(palette_at, 4 + 1024);
  write(NAME, bytes);

  screen_fresh();
  ASSERT_EQ(receive(announcing(NAME)), 0);
  const ImageRecord* first = page_record(0);
  EXPECT_EQ(first->mode, 256);
  // On this 16-pixel-wide, 1-byte-per-pixel screen, pixel (3, 3) sits at offset 3 × 16 + 3 = 51.
  EXPECT_EQ(image_data(first)[3 * 16 + 3], 77);
  // Without a palette section, entry 5 is the default colour rather than the sender's 0xFF123456.
  EXPECT_EQ(image_palette(first)[5], DefaultPalette256[5]);
}

// A file whose screen part is `screen`, then a page-shown section that selects page 1,
// which shows whether the restore went on.
std::string file_with(const std::vector<int32_t>& screen) {
  std::string bytes = testkit::chain_head("");
  for (int32_t w : screen) testkit::chain_word_append(bytes, w);
  // The trailing section shows page 1. The display is on page 1 afterwards only if the restore
  // read that far, which is what went_on checks.
  for (int32_t w : std::vector<int32_t>{CHAIN_TAG_PAGES_SHOWN, 1, 1, CHAIN_TAG_END, 0}) testkit::chain_word_append(bytes, w);
  return bytes;
}

}  // namespace

TEST_F(ChainFolder, PageNumbersAndSizesNoRecordCanHoldEndTheRestoreWithoutAnError) {
  std::vector<int32_t> empty_page_255 = {CHAIN_TAG_PAGE, 255};
  // 1000 words of 0x07410741 give 4000 bytes, the 80 × 25 cells of two bytes each, every cell 'A'
  // on attribute 7; an all-zero record follows.
  empty_page_255.resize(2 + 4000 / 4, 0x07410741);  // "AA" in grey
  empty_page_255.resize(empty_page_255.size() + IMAGE_RECORD_SIZE / 4, 0);
  struct Case {
    const char* label;
    std::vector<int32_t> screen;
    bool went_on;
    int32_t width;  // of page 0 afterwards
  } cases[] = {
      {"page 255", empty_page_255, true, 80},
      {"page 256", {CHAIN_TAG_PAGE, 256}, false, 80},
      {"shown pages 256 and 1", {CHAIN_TAG_PAGES_SHOWN, 256, 1}, false, 80},
      {"shown pages 0 and 256", {CHAIN_TAG_PAGES_SHOWN, 0, 256}, false, 80},
      {"text 40 x 65,536", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 40, 65536}, false, 80},
      {"text 40 x 25", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 40, 25}, true, 40},
      {"text 65,536 columns", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 65536, 25}, false, 80},
      {"image 65,535 x 1", {CHAIN_TAG_IMAGE_SCREEN, 32, 65535, 1}, true, 65535},
      {"image 65,536 x 1", {CHAIN_TAG_IMAGE_SCREEN, 32, 65536, 1}, false, 80},
      {"image 1 x 100,000", {CHAIN_TAG_IMAGE_SCREEN, 32, 1, 100000}, false, 80},
      {"a mode that would be an image handle", {CHAIN_TAG_DOS_SCREEN, -2}, false, 80},
  };
  for (const Case& c : cases) {
    screen_fresh();
    write(NAME, file_with(c.screen));
    EXPECT_EQ(receive(announcing(NAME)), 0) << c.label;
    // A case that went_on reached the trailing section; the others stopped at their bad value and
    // still raised no error.
    EXPECT_EQ(page_number_of(load_acquire(DisplayPage.slot)) == 1, c.went_on) << c.label;
    EXPECT_EQ(page_record(0)->width, c.width) << c.label;
    // The file is deleted even when the restore stopped early.
    EXPECT_FALSE(exists(NAME)) << c.label;
  }
  // Page 255 was made and given its cells.
  screen_fresh();
  write(NAME, file_with(empty_page_255));
  ASSERT_EQ(receive(announcing(NAME)), 0);
  // Pages 0 through 255 now exist, 256 in all.
  ASSERT_EQ(PageTable.length, 256);
  // Row 25, the last of the 25 rows, holds the 80 'A' cells the file carried.
  EXPECT_EQ(row_text(page_record(255), 25), std::string(80, 'A'));
}

// Values that fit the fields but that SCREEN or WIDTH refuse are the statement's error, as
// if a sender had asked for them: reported at the first line, the file kept for a look.
TEST_F(ChainFolder, ValuesTheStatementsRefuseRaiseTheirErrorAndKeepTheFile) {
  struct Case {
    const char* label;
    std::vector<int32_t> screen;
    int32_t error;
  } cases[] = {
      {"text 0 x 25", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 0, 25}, 5},
      {"text 80 x 0", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 80, 0}, 5},
      {"text -40 columns", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, -40, 25}, 5},
      {"text 40 x -65,536", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 40, -65536}, 5},
      {"text 32,768 columns, beyond WIDTH", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 32768, 25}, 5},
      {"SCREEN 5", {CHAIN_TAG_DOS_SCREEN, 5}, 5},
      {"page -1", {CHAIN_TAG_PAGE, -1}, 5},
      {"page -2^31", {CHAIN_TAG_PAGE, INT32_MIN}, 5},
      {"shown pages -1 and 0", {CHAIN_TAG_PAGES_SHOWN, -1, 0}, 5},
      {"shown pages 0 and -1", {CHAIN_TAG_PAGES_SHOWN, 0, -1}, 5},
      {"image mode 32, 0 x 10", {CHAIN_TAG_IMAGE_SCREEN, 32, 0, 10}, 5},
      {"image 0 x 0", {CHAIN_TAG_IMAGE_SCREEN, 32, 0, 0}, 5},
      {"image 10 x -10", {CHAIN_TAG_IMAGE_SCREEN, 256, 10, -10}, 5},
      {"image of mode 5", {CHAIN_TAG_IMAGE_SCREEN, 5, 10, 10}, 5},
  };
  for (const Case& c : cases) {
    file_close(0, 0);  // a pending error leaves the file open, until the process ends
    screen_fresh();
    print("still here", false);
    write(NAME, file_with(c.screen));
    // The announcement follows "a " on the command line, so its removal can be seen.
    EXPECT_EQ(receive("a " + announcing(NAME)), c.error) << c.label;
    // Unlike a successful reception, a refused value leaves the file in place.
    EXPECT_TRUE(exists(NAME)) << c.label;
    // The announcement is taken off the command line even on error, leaving only "a".
    EXPECT_EQ(command_line_text(), "a") << c.label;
    // The error stops the restore before the trailing section can show page 1.
    EXPECT_NE(page_number_of(load_acquire(DisplayPage.slot)), 1) << c.label << ": the restore ended";
    EXPECT_EQ(page_record(0)->width, 80) << c.label;
    // The screen printed before reception is left as it was.
    EXPECT_EQ(row_text(page_record(0), 1), "still here") << c.label;
  }
}

TEST_F(ChainFolder, FilesWithoutScreenSectionsRestoreNothing) {
  struct Case {
    const char* label;
    std::vector<int32_t> screen;
  } cases[] = {
      {"only the end tag", {CHAIN_TAG_END}},
      {"nothing at all", {}},
      {"an unknown tag first", {300, CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 40, 25}},
      {"the text size without its screen tag", {CHAIN_TAG_TEXT_SIZE, 40, 25}},
  };
  for (const Case& c : cases) {
    screen_fresh();
    print("still here", false);
    std::string bytes = testkit::chain_head("");
    for (int32_t w : c.screen) testkit::chain_word_append(bytes, w);
    write(NAME, bytes);
    EXPECT_EQ(receive(announcing(NAME)), 0) << c.label;
    EXPECT_EQ(page_record(0)->width, 80) << c.label;
    EXPECT_EQ(row_text(page_record(0), 1), "still here") << c.label;
    // Printing the 10 characters of "still here" without a line end leaves the cursor at column
    // 11, counting from 1.
    EXPECT_EQ(WritePage.record->cursor_column, 11) << c.label;
  }
}

TEST_F(ChainFolder, StoredRecordSettingsAreBroughtIntoTheRangeOfThePage) {
  // One record field of the WritePage's stored record is changed; the rest of the file is a
  // sender's. Values are those a crafted file could hold.
  struct Field {
    size_t offset;
    size_t width;  // bytes
  };
  // Each entry gives a field's byte offset in ImageRecord and its size in bytes, so one field of
  // the stored record can be patched alone.
  constexpr Field WIDTH = {offsetof(ImageRecord, width), 2}, FONT = {offsetof(ImageRecord, font), 4},
                  COLUMN = {offsetof(ImageRecord, cursor_column), 2},
                  ROW = {offsetof(ImageRecord, cursor_row), 2}, TOP = {offsetof(ImageRecord, view_top), 2},
                  BOTTOM = {offsetof(ImageRecord, view_bottom), 2},
                  FOREGROUND = {offsetof(ImageRecord, foreground), 4},
                  BACKGROUND = {offsetof(ImageRecord, background), 4},
                  DATA = {offsetof(ImageRecord, data), 4}, FLAGS = {offsetof(ImageRecord, flags), 4},
                  NEWLINE = {offsetof(ImageRecord, pending_newline), 1},
                  PRINT_MODE = {offsetof(ImageRecord, print_mode), 1},
                  VIEW_X2 = {offsetof(ImageRecord, view_x2), 4}, MODE = {offsetof(ImageRecord, mode), 2},
                  BYTES_PER_PIXEL = {offsetof(ImageRecord, bytes_per_pixel), 1},
                  CURSOR_STOP = {offsetof(ImageRecord, cursor_stop), 1};
  struct Case {
    const char* label;
    int32_t mode;  // the sender's screen: 0 text 80 x 25, 13 graphics
    Field field;
    int64_t stored;
    int64_t expected;  // the field afterwards
  } cases[] = {
      {"cursor column 0", 0, COLUMN, 0, 1},
      {"cursor column 500", 0, COLUMN, 500, 80},
      {"cursor column -300", 0, COLUMN, -300, 1},
      {"cursor row 26", 0, ROW, 26, 25},
      {"cursor row 25", 0, ROW, 25, 25},
      {"cursor row on graphics beyond 25 rows", 13, ROW, 26, 25},
      {"window top 0", 0, TOP, 0, 1},
      {"window bottom 26", 0, BOTTOM, 26, 24},
      {"window top below bottom", 0, TOP, 25, 1},
      {"window bottom 25 (VIEW PRINT)", 0, BOTTOM, 25, 25},
      {"text foreground beyond blink", 0, FOREGROUND, 0xFFFF, 31},
      {"text background 200", 0, BACKGROUND, 200, 200 & 7},
      {"graphics foreground beyond the mask", 13, FOREGROUND, 0x1FF, 0xFF},
      {"font 40 (no font)", 0, FONT, 40, 16},
      {"font 5 (no font)", 0, FONT, 5, 16},
      {"font -1", 0, FONT, -1, 16},
      {"font 14 (built-in)", 0, FONT, 14, 14},
      {"width 200", 0, WIDTH, 200, 80},
      {"mode 13 on text", 0, MODE, 13, 0},
      {"bytes per pixel 4 on text", 0, BYTES_PER_PIXEL, 4, 2},
      {"flags cleared", 0, FLAGS, 0, -1},   // -1: the receiver's own value
      {"data address", 0, DATA, 0x1234, -1},
      {"pending new line 9", 0, NEWLINE, 9, 0},
      {"print mode 0", 13, PRINT_MODE, 0, 3},
      {"cursor stop 200", 0, CURSOR_STOP, 200, 200 & 31},
      {"graphics viewport beyond the page", 13, VIEW_X2, 5000, 319},
  };
  for (const Case& c : cases) {
    screen_fresh();
    if (c.mode != 0) screen_set(c.mode, 0, 0, 0, 1);
    print("sender", true);
    std::string bytes = testkit::chain_file_bytes("");
    // The WritePage (page 0) is the last page written: its record ends just before the
    // pages-shown section, the palette section, the end tag and the terminator.
    size_t record_at = bytes.size() - (12 + 4 + 1024 + 8) - IMAGE_RECORD_SIZE;
    // Before the record come the page's cells and, 8 bytes before those, the page tag and page
    // number; finding the tag there confirms record_at. On 80 × 25 text the cells are 4000 bytes.
    ASSERT_EQ(word_at(bytes, record_at - 8 - size_t(page_record(0)->width) * page_record(0)->height *
                                              page_record(0)->bytes_per_pixel),
              CHAIN_TAG_PAGE);
    uint64_t value = uint64_t(c.stored);
    // Stores the low bytes of the value in little-endian order; -300 in 2 bytes becomes D4 FE.
    for (size_t i = 0; i < c.field.width; ++i)
      bytes[record_at + c.field.offset + i] = char((value >> (8 * i)) & 0xFF);
    write(NAME, bytes);

    screen_fresh();
    // The receiver's own record is taken before reception, for the cases where the field must keep
    // the receiver's value.
    ImageRecord own = *page_record(0);
    ASSERT_EQ(receive(announcing(NAME)), 0) << c.label;
    ImageRecord* r = page_record(0);
    // A graphics sender makes the receiver set a new screen, so the receiver's value is whatever
    // that new record holds.
    if (c.mode != 0) own = *r;  // a new screen: compare with what it is now
    int64_t got = 0;
    std::memcpy(&got, reinterpret_cast<const uint8_t*>(r) + c.field.offset, c.field.width);
    // 2-byte fields are sign-extended so negative expectations compare correctly.
    if (c.field.width == 2) got = int16_t(got);
    if (c.expected == -1) {
      EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(r) + c.field.offset,
                            reinterpret_cast<const uint8_t*>(&own) + c.field.offset, c.field.width),
                0)
          << c.label;
    } else {
      EXPECT_EQ(got, c.expected) << c.label;
    }
    // Output afterwards stays inside page 0: pages 1 to 7 and the memory around keep
    // their bytes.
    std::vector<uint8_t> before(DosMemory, DosMemory + DOS_MEMORY_SIZE);
    const uint8_t* cells = image_data(r);
    // Every third line is printed without a line end, so output both wraps and scrolls.
    for (int i = 0; i < 40; ++i) print("output after the hand-over, long enough to wrap the line", i % 3 != 0);
    cls(0, 0, 0);
    print("x", false);
    // When the page's cells lie outside emulated memory, the range is empty and no byte of that
    // memory may change.
    size_t own_start = cells >= DosMemory && cells < DosMemory + DOS_MEMORY_SIZE ? size_t(cells - DosMemory) : 0;
    size_t own_end = own_start ? own_start + size_t(r->width) * r->height * r->bytes_per_pixel : 0;
    for (size_t i = 0; i < DOS_MEMORY_SIZE; ++i) {
      if (i >= own_start && i < own_end) continue;
      if (DosMemory[i] != before[i]) {
        ADD_FAILURE() << c.label << ": output wrote emulated memory at " << i;
        // Only the first stray write is reported, so a bad case gives one failure, not thousands.
        break;
      }
    }
  }
}

TEST_F(ChainFolder, GraphicsStateThatIsNoNumberKeepsTheReceiversOwn) {
  screen_set(12, 0, 0, 0, 1);
  std::string bytes = testkit::chain_file_bytes("");
  size_t record_at = bytes.size() - (12 + 4 + 1024 + 8) - IMAGE_RECORD_SIZE;
  float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Each of these fields gets a value that is no usable number for it: NaN, infinity, a zero
  // scale, or a coordinate mode of 7.
  std::memcpy(&bytes[record_at + offsetof(ImageRecord, last_x)], &nan, 4);
  std::memcpy(&bytes[record_at + offsetof(ImageRecord, window_scale_x)], &inf, 4);
  float zero = 0.0f;
  std::memcpy(&bytes[record_at + offsetof(ImageRecord, window_scale_y)], &zero, 4);
  double huge = std::numeric_limits<double>::infinity();
  std::memcpy(&bytes[record_at + offsetof(ImageRecord, draw_scale)], &huge, 8);
  bytes[record_at + offsetof(ImageRecord, coord_mode)] = 7;
  write(NAME, bytes);

  screen_fresh();
  ASSERT_EQ(receive(announcing(NAME)), 0);
  const ImageRecord* r = page_record(0);
  EXPECT_EQ(r->mode, 12);
  // Every patched field must come back as the receiver's own SCREEN 12 value instead of the stored
  // one.
  EXPECT_EQ(r->last_x, 320.0f);
  EXPECT_EQ(r->window_scale_x, 1.0f);
  EXPECT_EQ(r->window_scale_y, 1.0f);
  EXPECT_EQ(r->draw_scale, 1.0);
  EXPECT_EQ(r->coord_mode, 0);
}
