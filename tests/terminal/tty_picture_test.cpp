// Graphics pages on a terminal: half blocks, two frame pixels a cell, scaled to fit, only
// the changed cells written again.
#include "runtime/terminal/tty_picture.h"
#include "tests/terminal/emulated_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using terminal_testing::EmulatedTerminal;

// Top half red, bottom half blue, a white pixel column at the left.
std::vector<uint32_t> picture(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[size_t(y) * size_t(width) + size_t(x)] =
          x == 0 ? 0xFFFFFFFF : y < height / 2 ? 0xFFFF0000 : 0xFF0000FF;
  return pixels;
}

TEST(TtyPicture, HalfBlocksTwoPixelsACell) {
  EmulatedTerminal t(25, 80);
  TtyPicture p;
  tty_picture_reset(p, 80, 25);
  const std::vector<uint32_t> pixels = picture(8, 8);
  std::string out;
  tty_picture_from_pixels(p, pixels.data(), 8, 8, out);
  t.feed(out);
  // 8 x 8 pixels in an 80 x 25 terminal: scaled up to 50 rows of half blocks, 50 columns.
  EXPECT_EQ(p.rows, 25);
  EXPECT_EQ(p.columns, 50);
  EXPECT_EQ(t.cell(0, 10).chars[0], 0x2580u);
  EXPECT_EQ(t.colour(0, 10, false), 0xFF0000u);
  EXPECT_EQ(t.colour(24, 10, true), 0x0000FFu);
  EXPECT_EQ(t.colour(5, 0, false), 0xFFFFFFu);
  // Row 12 holds pixel rows 3 and 4 (scaled): red above, blue below.
  EXPECT_EQ(t.colour(12, 10, false), 0xFF0000u);
  EXPECT_EQ(t.colour(12, 10, true), 0x0000FFu);
}

TEST(TtyPicture, ALargeFrameIsScaledDownToFit) {
  TtyPicture p;
  tty_picture_reset(p, 80, 25);
  const std::vector<uint32_t> pixels = picture(640, 400);
  std::string out;
  tty_picture_from_pixels(p, pixels.data(), 640, 400, out);
  EXPECT_LE(p.columns, 80);
  EXPECT_LE(p.rows, 25);
  EXPECT_EQ(p.columns, 80);  // 640 x 400 keeps its shape: 80 columns, 25 rows
  EXPECT_EQ(p.rows, 25);
}

TEST(TtyPicture, OnlyChangedCellsAreWrittenAgain) {
  EmulatedTerminal t(25, 80);
  TtyPicture p;
  tty_picture_reset(p, 80, 25);
  std::vector<uint32_t> pixels = picture(160, 50);
  std::string out;
  tty_picture_from_pixels(p, pixels.data(), 160, 50, out);
  t.feed(out);
  out.clear();
  tty_picture_from_pixels(p, pixels.data(), 160, 50, out);
  EXPECT_EQ(out, "");
  pixels[2 * 160 + 100] = 0xFF00FF00;  // a green pixel
  tty_picture_from_pixels(p, pixels.data(), 160, 50, out);
  t.feed(out);
  EXPECT_LT(out.size(), 80u) << out;
  bool green = false;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      green = green || t.colour(r, c, false) == 0x00FF00u || t.colour(r, c, true) == 0x00FF00u;
  EXPECT_TRUE(green);
}

}  // namespace
