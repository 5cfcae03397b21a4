// The built-in colour tables: the standard VGA 256-colour power-on palette, the standard
// EGA 64-colour palette and the mode-10 blink colours. Entries are 0xAARRGGBB with the
// alpha byte 0xFF. The VGA palette is built at compile time from its 6-bit components.
#include "runtime/screen/screen.h"

#include <array>

namespace {

// 6-bit component to 8 bits: the nearest integer to v * 255 / 63.
constexpr uint32_t expand6(uint32_t v) { return (v * 255 * 2 + 63) / (63 * 2); }

constexpr uint32_t rgb6(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | expand6(r) << 16 | expand6(g) << 8 | expand6(b);
}

// The 16 text colours: (red, green, blue) in 6 bits; colour 6 is brown, not dark yellow.
constexpr uint8_t TEXT_COLOURS[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};

constexpr uint8_t GREY_RAMP[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                   0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// Nine hue wheels of 24 colours: high, medium and low intensity, each at high, medium and
// low saturation, given by five levels s0 < s1 < s2 < s3 < s4.
constexpr uint8_t WHEEL_LEVELS[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F},
    {0x2D, 0x31, 0x36, 0x3A, 0x3F}, {0x00, 0x07, 0x0E, 0x15, 0x1C},
    {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10},
    {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};

// The walk round a wheel as level numbers (red, green, blue): blue to magenta to red to
// yellow to green to cyan and back towards blue.
constexpr uint8_t WHEEL_WALK[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

constexpr std::array<uint32_t, 256> vga_palette() {
  std::array<uint32_t, 256> p{};
  for (int i = 0; i < 16; ++i)
    p[i] = rgb6(TEXT_COLOURS[i][0], TEXT_COLOURS[i][1], TEXT_COLOURS[i][2]);
  for (int i = 0; i < 16; ++i) p[16 + i] = rgb6(GREY_RAMP[i], GREY_RAMP[i], GREY_RAMP[i]);
  for (int w = 0; w < 9; ++w)
    for (int k = 0; k < 24; ++k) {
      const uint8_t* s = WHEEL_LEVELS[w];
      p[32 + 24 * w + k] = rgb6(s[WHEEL_WALK[k][0]], s[WHEEL_WALK[k][1]], s[WHEEL_WALK[k][2]]);
    }
  for (int i = 248; i < 256; ++i) p[i] = 0xFF000000u;
  return p;
}

// EGA: index bits 0, 1, 2 add 0xAA to blue, green, red; bits 3, 4, 5 add 0x55.
constexpr std::array<uint32_t, 64> ega_palette() {
  std::array<uint32_t, 64> p{};
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t b = (i & 1 ? 0xAA : 0) + (i & 8 ? 0x55 : 0);
    uint32_t g = (i & 2 ? 0xAA : 0) + (i & 16 ? 0x55 : 0);
    uint32_t r = (i & 4 ? 0xAA : 0) + (i & 32 ? 0x55 : 0);
    p[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
  return p;
}

}  // namespace

constexpr std::array<uint32_t, 256> DefaultPalette256 = vga_palette();
constexpr std::array<uint32_t, 64> DefaultPalette64 = ega_palette();

// Mode 10's four attributes blink between pseudo-colours; phase 0 and phase 1.
constexpr uint32_t Screen10BlinkColours[2][9] = {
    {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF808080u, 0xFF808080u, 0xFF808080u,
     0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
    {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u, 0xFFFFFFFFu,
     0xFF000000u, 0xFF808080u, 0xFFFFFFFFu},
};

static_assert(DefaultPalette256[6] == 0xFFAA5500u && DefaultPalette256[9] == 0xFF5555FFu);
static_assert(DefaultPalette256[15] == 0xFFFFFFFFu && DefaultPalette256[17] == 0xFF141414u);
static_assert(DefaultPalette256[23] == 0xFF616161u && DefaultPalette256[28] == 0xFFB6B6B6u);
static_assert(DefaultPalette64[20] == 0xFFAA5500u && DefaultPalette64[63] == 0xFFFFFFFFu);
