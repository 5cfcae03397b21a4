// COLOR in every mode, the default colours of a mode, and the default palettes.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

namespace {

// Expected values after COLOR; any field left at -1 is skipped.
struct After {
  int64_t foreground, background;   // -1: not checked
  int palette_index;                // -1: no palette entry checked
  uint32_t palette_value;
};

}  // namespace

TEST(Colour, AcceptedValuesByMode) {
  struct Case {
    const char* what;
    int mode;
    int64_t foreground, background;
    int flags;
    After after;
  } cases[] = {
      {"text 31, 9 blinks bright white on blue", 0, 31, 9, 3, {31, 1, -1, 0}},
      {"text foreground only", 0, 14, 0, 1, {14, 0, -1, 0}},
      {"mode 1: the first value is the background colour", 1, 4, 0, 1, {3, -1, 0, 0xFFAA0000u}},
      {"mode 1: odd palette selects 3, 5, 7", 1, 0, 1, 2, {-1, -1, 3, 0xFFAAAAAAu}},
      {"mode 1: even palette selects 2, 4, 6", 1, 0, 2, 2, {-1, -1, 3, 0xFFAA5500u}},
      {"mode 2", 2, 1, 9, 3, {1, -1, 0, 0xFF5555FFu}},
      {"mode 7", 7, 12, 1, 3, {12, -1, 0, 0xFF0000AAu}},
      {"mode 9: background from the EGA palette", 9, 15, 63, 3, {15, -1, 0, 0xFFFFFFFFu}},
      {"mode 10: background is a blink index", 10, 3, 8, 3, {3, -1, 4, 8}},
      {"mode 11", 11, 1, 1, 3, {1, 1, -1, 0}},
      {"mode 12", 12, 15, 15, 3, {15, 15, -1, 0}},
      {"mode 13", 13, 255, 254, 3, {255, 254, -1, 0}},
  };
  // Each case switches to its mode from a fresh screen, so a palette entry changed by one case
  // cannot carry into the next.
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    colour_set(c.foreground, c.background, 0, c.flags);
    ASSERT_EQ(error_take(), 0) << c.what;
    const ImageRecord* r = WritePage.record;
    if (c.after.foreground >= 0) {
      EXPECT_EQ(r->foreground, uint32_t(c.after.foreground)) << c.what;
    }
    if (c.after.background >= 0) {
      EXPECT_EQ(r->background, uint32_t(c.after.background)) << c.what;
    }
    // In mode 1, COLOR writes palette entries rather than only the record's colours, so these
    // cases check an entry as well.
    if (c.after.palette_index >= 0) {
      EXPECT_EQ(image_palette(r)[c.after.palette_index], c.after.palette_value) << c.what;
    }
  }
}

TEST(Colour, ValuesOutsideTheModesRangeChangeNothing) {
  struct Case {
    const char* what;
    int mode;
    int64_t foreground, background, border;
    int flags;
  } cases[] = {
      {"text foreground 32", 0, 32, 0, 0, 1},     {"text background 16", 0, 7, 16, 0, 3},
      {"text negative", 0, -1, 0, 0, 1},          {"a border in text", 0, 7, 0, 1, 4},
      {"mode 12 foreground 16", 12, 16, 0, 0, 1}, {"mode 9 background 64", 9, 1, 64, 0, 3},
      {"mode 10 foreground 4", 10, 4, 0, 0, 1},   {"mode 10 background 9", 10, 1, 9, 0, 3},
      {"mode 11 background 2", 11, 0, 2, 0, 2},   {"mode 13 foreground 256", 13, 256, 0, 0, 1},
      {"mode 1 background 16", 1, 16, 0, 0, 1},   {"mode 2 foreground 2", 2, 2, 0, 0, 1},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    const ImageRecord* r = WritePage.record;
    // Snapshot before the refused call; palette entry 0 is included because mode 1's COLOR writes
    // it.
    uint32_t foreground = r->foreground, background = r->background, entry0 = image_palette(r)[0];
    colour_set(c.foreground, c.background, c.border, c.flags);
    EXPECT_EQ(error_take(), 5) << c.what;
    EXPECT_EQ(r->foreground, foreground) << c.what;
    EXPECT_EQ(r->background, background) << c.what;
    EXPECT_EQ(image_palette(r)[0], entry0) << c.what;
  }
}

TEST(Colour, NoArgumentDoesNothingAnd32BitTakesAnyColour) {
  screen_fresh();
  // Flags 0 means that no argument was given, so even 99, out of range everywhere, raises no
  // error.
  colour_set(99, 99, 99, 0);
  EXPECT_EQ(error_take(), 0);
  set_write_page(image_new(2, 2, 32, true));
  // A 32-bit image takes any 32-bit value as its foreground; the background given as -1 reads back
  // as 0xFFFFFFFF.
  colour_set(0x80123456, -1, 0, 3);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(WritePage.record->foreground, 0x80123456u);
  EXPECT_EQ(WritePage.record->background, 0xFFFFFFFFu);
}

TEST(Colour, ResetGivesEachModesDefaults) {
  struct Case {
    int mode;
    uint32_t foreground, background;
  } cases[] = {{0, 7, 0}, {1, 3, 0}, {2, 1, 0}, {7, 15, 0}, {10, 3, 0},
               {11, 1, 0}, {12, 15, 0}, {13, 15, 0}, {32, 0xFFFFFFFF, 0xFF000000}};
  for (const Case& c : cases) {
    screen_fresh();
    // The third argument picks the mode; 32 gives the 32-bit defaults in the last case.
    set_write_page(image_new(8, 8, c.mode, true));
    // Colours that differ from every default, so the reset is seen to write them; draw_colour must
    // follow the foreground.
    WritePage.record->foreground = 5;
    WritePage.record->background = 6;
    colour_reset();
    EXPECT_EQ(WritePage.record->foreground, c.foreground) << c.mode;
    EXPECT_EQ(WritePage.record->background, c.background) << c.mode;
    EXPECT_EQ(WritePage.record->draw_colour, c.foreground) << c.mode;
  }
}

TEST(DefaultPalette, EachModeLoadsItsEntries) {
  struct Case {
    int mode, index;
    uint32_t value;
  } cases[] = {
      {0, 6, 0xFFAA5500u},  {0, 16, 0},           {12, 15, 0xFFFFFFFFu},
      {1, 1, 0xFF00AAAAu},  {1, 2, 0xFFAA00AAu},  {1, 3, 0xFFAAAAAAu},  {1, 4, 0},
      {2, 0, 0x00000000u},  {2, 1, 0x00FFFFFFu},  {11, 1, 0x00FFFFFFu},
      {9, 6, 0xFFAA5500u},  {9, 8, 0xFF555555u},  {9, 15, 0xFFFFFFFFu},
      {10, 4, 0},           {10, 5, 4},           {10, 7, 8},           {10, 0, 0},
      {13, 255, 0xFF000000u}, {13, 40, 0xFFFF0000u}, {256, 100, DefaultPalette256[100]},
  };
  // A single fresh screen for all cases; each image_new adds a new image, and its record is looked
  // up by the negated handle.
  screen_fresh();
  for (const Case& c : cases) {
    int32_t h = image_new(2, 2, c.mode, true);
    EXPECT_EQ(image_palette(image_record(-h))[c.index], c.value) << "mode " << c.mode << " entry " << c.index;
  }
}
