// Nearest colours by squared distance in RGB: crude beside a perceptual measure, but the
// palettes the run-time uses (the VGA and EGA ones) sit close to the cube's levels, where
// any measure agrees.
#include "runtime/terminal/tty_colour.h"

#include <cstdlib>
#include <cstring>

namespace {

// The six levels a channel takes in the 256-colour cube, by cube coordinate 0 to 5.
constexpr int32_t CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

// The ANSI colours in their own order, at the values the PC's 16 colours have.
constexpr uint32_t ANSI_COLOURS[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

int32_t red_of(uint32_t c) { return int32_t((c >> 16) & 0xFF); }
int32_t green_of(uint32_t c) { return int32_t((c >> 8) & 0xFF); }
int32_t blue_of(uint32_t c) { return int32_t(c & 0xFF); }

// Squared RGB distance, at most 3 x 255 x 255 = 195075, well inside int32_t.
int32_t distance(uint32_t a, int32_t r, int32_t g, int32_t b) {
  const int32_t dr = red_of(a) - r, dg = green_of(a) - g, db = blue_of(a) - b;
  return dr * dr + dg * dg + db * db;
}

// The strict comparison keeps the lower index on a tie, so 115 (20 from both 95 and 135) gives 1.
int32_t cube_index(int32_t level) {
  int32_t best = 0;
  for (int32_t i = 1; i < 6; ++i)
    if (std::abs(CUBE_LEVELS[i] - level) < std::abs(CUBE_LEVELS[best] - level)) best = i;
  return best;
}

// Writes n in decimal with no terminator and returns the end: the digits come out last first and
// are copied back reversed, and the do-while writes "0" for zero. Callers pass only values from 0
// up.
char* number_put(char* out, int32_t n) {
  char digits[12];
  int32_t count = 0;
  do {
    digits[count++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

char* text_put(char* out, const char* text) {
  const size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

// For ANSI_16, indexes 0-7 become 30-37 and 8-15 become 90-97, and a background adds 10, so bright
// red (9) is 91 in front and 101 behind.
char* colour_put(char* out, uint32_t argb, ColourDepth depth, bool background) {
  switch (depth) {
    case ColourDepth::TRUE_COLOUR:
      out = text_put(out, background ? "48;2;" : "38;2;");
      out = number_put(out, red_of(argb));
      *out++ = ';';
      out = number_put(out, green_of(argb));
      *out++ = ';';
      return number_put(out, blue_of(argb));
    case ColourDepth::XTERM_256:
      out = text_put(out, background ? "48;5;" : "38;5;");
      return number_put(out, colour_nearest_256(argb));
    case ColourDepth::ANSI_16: {
      const int32_t n = colour_nearest_16(argb);
      return number_put(out, (n < 8 ? 30 + n : 90 + n - 8) + (background ? 10 : 0));
    }
  }
  return out;
}

}  // namespace

// Substring tests, so a TERM of "xterm-256color" counts as 256 colours; COLORTERM is checked first
// and wins.
ColourDepth colour_depth_of(const char* colorterm, const char* term) {
  if (colorterm != nullptr &&
      (std::strstr(colorterm, "truecolor") != nullptr || std::strstr(colorterm, "24bit") != nullptr))
    return ColourDepth::TRUE_COLOUR;
  if (term != nullptr && std::strstr(term, "256col") != nullptr) return ColourDepth::XTERM_256;
  return ColourDepth::ANSI_16;
}

ColourDepth colour_depth_of_process() {
  return colour_depth_of(std::getenv("COLORTERM"), std::getenv("TERM"));
}

// Returns whichever of the nearest cube entry and the nearest grey step is closer, the cube on a
// tie. For 0x808080 the cube gives 135 on each channel (index 102, distance 147) and the ramp
// gives step 12 at level 128 (distance 0), so the answer is 244.
int32_t colour_nearest_256(uint32_t argb) {
  const int32_t r = cube_index(red_of(argb)), g = cube_index(green_of(argb)),
                b = cube_index(blue_of(argb));
  const int32_t cube = 16 + 36 * r + 6 * g + b;
  const int32_t cube_distance =
      distance(argb, CUBE_LEVELS[r], CUBE_LEVELS[g], CUBE_LEVELS[b]);
  // The grey ramp: 24 steps from 8 to 238.
  const int32_t mean = (red_of(argb) + green_of(argb) + blue_of(argb)) / 3;
  // Adding 5 before dividing rounds to the nearest step, and the clamp holds means below 8 or
  // above 238 to 0 and 23.
  int32_t step = (mean - 8 + 5) / 10;
  step = step < 0 ? 0 : step > 23 ? 23 : step;
  const int32_t level = 8 + 10 * step;
  return distance(argb, level, level, level) < cube_distance ? 232 + step : cube;
}

int32_t colour_nearest_16(uint32_t argb) {
  int32_t best = 0, best_distance = 1 << 30;
  for (int32_t i = 0; i < 16; ++i) {
    const uint32_t c = ANSI_COLOURS[i];
    const int32_t d = distance(argb, red_of(c), green_of(c), blue_of(c));
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

// No terminator is written; the longest case, true colour with 255 in every channel, is 36 bytes.
int32_t colour_sgr(uint32_t foreground, uint32_t background, ColourDepth depth, char* out) {
  char* at = text_put(out, "\x1b[");
  at = colour_put(at, foreground, depth, false);
  *at++ = ';';
  at = colour_put(at, background, depth, true);
  *at++ = 'm';
  return int32_t(at - out);
}
