// The built-in colour tables: the VGA power-on palette, the EGA palette and the mode-10
// blink colours.
#include "runtime/screen/screen.h"

#include <gtest/gtest.h>

// Each entry holds 0xFF in its top byte above the RGB value, so the cases list RGB only, and
// entries 248 to 255 are black. The second loop checks that top byte on all 256 entries.
TEST(DefaultPalette256, StandardVgaColours) {
  struct Case {
    int index;
    uint32_t rgb;
  } cases[] = {
      {0, 0x000000}, {1, 0x0000AA}, {6, 0xAA5500}, {7, 0xAAAAAA}, {8, 0x555555},
      {9, 0x5555FF}, {14, 0xFFFF55}, {15, 0xFFFFFF},
      {16, 0x000000}, {17, 0x141414}, {18, 0x202020}, {19, 0x2D2D2D}, {22, 0x515151},
      {24, 0x717171}, {28, 0xB6B6B6}, {30, 0xE3E3E3}, {31, 0xFFFFFF},
      {32, 0x0000FF}, {33, 0x4100FF}, {36, 0xFF00FF}, {40, 0xFF0000}, {44, 0xFFFF00},
      {48, 0x00FF00}, {52, 0x00FFFF}, {55, 0x0041FF},
      {56, 0x7D7DFF}, {80, 0xB6B6FF}, {104, 0x000071}, {128, 0x393971}, {152, 0x515171},
      {176, 0x000041}, {200, 0x202041}, {224, 0x2D2D41}, {247, 0x2D3141},
      {248, 0x000000}, {255, 0x000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultPalette256[size_t(c.index)], 0xFF000000u | c.rgb) << "entry " << c.index;
  for (uint32_t colour : DefaultPalette256) EXPECT_EQ(colour >> 24, 0xFFu);
}

// Only sampled indices of the 64-entry table are checked, not in order, each as 0xFF above its RGB
// value.
TEST(DefaultPalette64, StandardEgaColours) {
  struct Case {
    int index;
    uint32_t rgb;
  } cases[] = {{0, 0x000000}, {1, 0x0000AA}, {2, 0x00AA00}, {4, 0xAA0000}, {8, 0x000055},
               {20, 0xAA5500}, {7, 0xAAAAAA}, {56, 0x555555}, {57, 0x5555FF}, {63, 0xFFFFFF}};
  for (const Case& c : cases)
    EXPECT_EQ(DefaultPalette64[size_t(c.index)], 0xFF000000u | c.rgb) << "entry " << c.index;
}

// Screen10BlinkColours[phase][i] holds nine colours for each of two phases. phase0 and phase1 give
// the RGB values, and each stored value has 0xFF in its top byte.
TEST(Screen10BlinkColours, TwoPhasesOfNinePseudoColours) {
  const uint32_t phase0[9] = {0, 0, 0, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  const uint32_t phase1[9] = {0, 0x808080, 0xFFFFFF, 0, 0x808080, 0xFFFFFF, 0, 0x808080, 0xFFFFFF};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Screen10BlinkColours[0][i], 0xFF000000u | phase0[i]) << i;
    EXPECT_EQ(Screen10BlinkColours[1][i], 0xFF000000u | phase1[i]) << i;
  }
}
