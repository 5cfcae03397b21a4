// Colour choice: the terminal's depth from its environment, and the nearest colour at each
// depth for the palettes' colours.
#include "runtime/terminal/tty_colour.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TtyColour, DepthFromTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourDepth depth;
  } cases[] = {
      {"truecolor", "xterm", ColourDepth::TRUE_COLOUR},
      {"24bit", nullptr, ColourDepth::TRUE_COLOUR},
      {nullptr, "xterm-256color", ColourDepth::XTERM_256},
      {"", "screen-256color", ColourDepth::XTERM_256},
      {nullptr, "xterm", ColourDepth::ANSI_16},
      {nullptr, nullptr, ColourDepth::ANSI_16},
      {"yes", "linux", ColourDepth::ANSI_16},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colour_depth_of(c.colorterm, c.term), c.depth)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
}

TEST(TtyColour, NearestColours) {
  struct Case {
    uint32_t argb;
    int32_t nearest_256, nearest_16;
  } cases[] = {
      {0xFF000000, 16, 0},    // black
      {0xFFFFFFFF, 231, 15},  // white
      {0xFFAAAAAA, 248, 7},   // light grey: the grey ramp is nearer than the cube
      {0xFF555555, 240, 8},   // dark grey
      {0xFF0000AA, 19, 4},    // blue
      {0xFFAA5500, 130, 3},   // brown
      {0xFF55FFFF, 87, 14},   // light cyan
      {0xFFFF5555, 203, 9},   // light red
      {0x00FF0000, 196, 1},   // the alpha byte does not matter; red is nearer than light red
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colour_nearest_256(c.argb), c.nearest_256) << std::hex << c.argb;
    EXPECT_EQ(colour_nearest_16(c.argb), c.nearest_16) << std::hex << c.argb;
  }
}

TEST(TtyColour, SequencesForEachDepth) {
  struct Case {
    ColourDepth depth;
    const char* sequence;
  } cases[] = {
      {ColourDepth::TRUE_COLOUR, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {ColourDepth::XTERM_256, "\x1b[38;5;227;48;5;19m"},
      {ColourDepth::ANSI_16, "\x1b[93;44m"},
  };
  for (const Case& c : cases) {
    char out[COLOUR_SGR_MAX];
    const int32_t n = colour_sgr(0xFFFFFF55, 0xFF0000AA, c.depth, out);
    EXPECT_EQ(std::string(out, size_t(n)), c.sequence);
  }
  char out[COLOUR_SGR_MAX];
  EXPECT_LE(colour_sgr(0xFFFFFFFF, 0xFFFFFFFF, ColourDepth::TRUE_COLOUR, out), COLOUR_SGR_MAX);
}

}  // namespace
