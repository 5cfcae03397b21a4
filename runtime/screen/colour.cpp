// Colours: COLOR by mode, the default colours of a mode, and the default palette that every
// palette image starts with.
#include "runtime/screen/screen_internal.h"

#include <cstring>

void default_palette_load(ImageRecord* r) {
  uint32_t* p = image_palette(r);
  if (!p || r->mode == 32) return;
  std::memset(p, 0, 256 * sizeof(uint32_t));
  switch (r->mode) {
    case 0: case 7: case 8: case 12:
      for (int i = 0; i < 16; ++i) p[i] = DefaultPalette256[i];
      break;
    case 1:
      p[0] = DefaultPalette256[0];
      p[1] = DefaultPalette256[3];
      p[2] = DefaultPalette256[5];
      p[3] = DefaultPalette256[7];
      break;
    case 2: case 11:
      p[0] = 0x000000;
      p[1] = 0xFFFFFF;  // alpha byte 0, as the adapter's two-colour modes keep it
      break;
    case 9: {
      constexpr int EGA_INDEX[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
      for (int i = 0; i < 16; ++i) p[i] = DefaultPalette64[EGA_INDEX[i]];
      break;
    }
    case 10:
      // Indexes into Screen10BlinkColours for the four attributes; the frame producer
      // derives entries 0 to 3 from them.
      p[4] = 0;
      p[5] = 4;
      p[6] = 6;
      p[7] = 8;
      break;
    case 13: case 256:
      for (int i = 0; i < 256; ++i) p[i] = DefaultPalette256[i];
      break;
    default:
      break;
  }
}

void colour_reset() {
  ImageRecord* r = WritePage.record;
  r->foreground = 15;
  r->background = 0;
  switch (r->mode) {
    case 0: r->foreground = 7; break;
    case 1: case 10: r->foreground = 3; break;
    case 2: case 11: r->foreground = 1; break;
    case 32:
      r->foreground = 0xFFFFFFFFu;
      r->background = 0xFF000000u;
      break;
    default: break;
  }
  r->draw_colour = r->foreground;
}

namespace {

// What COLOR accepts in a mode: the highest foreground and background (-1: any value) and
// where each goes.
enum Target : uint8_t {
  SET_FOREGROUND,
  SET_BACKGROUND,
  BACKGROUND_LOW_BITS,      // background = value AND 7 (text)
  PALETTE0_FROM_VGA,       // palette entry 0 = DefaultPalette256[value]
  PALETTE0_FROM_EGA,       // palette entry 0 = DefaultPalette64[value]
  PALETTE4_VALUE,          // palette entry 4 = value (mode 10 blink index)
  MODE1_PALETTE_SELECT,    // odd: entries 1-3 = colours 3, 5, 7; even: 2, 4, 6
};
struct ColourRule {
  int32_t mode;
  int64_t foreground_max;
  Target foreground_target;
  int64_t background_max;
  Target background_target;
};
constexpr int64_t ANY = -1;
constexpr ColourRule COLOUR_RULES[] = {
    {0, 31, SET_FOREGROUND, 15, BACKGROUND_LOW_BITS},
    {1, 15, PALETTE0_FROM_VGA, ANY, MODE1_PALETTE_SELECT},
    {2, 1, SET_FOREGROUND, 15, PALETTE0_FROM_VGA},
    {7, 15, SET_FOREGROUND, 15, PALETTE0_FROM_VGA},
    {8, 15, SET_FOREGROUND, 15, PALETTE0_FROM_VGA},
    {9, 15, SET_FOREGROUND, 63, PALETTE0_FROM_EGA},
    {10, 3, SET_FOREGROUND, 8, PALETTE4_VALUE},
    {11, 1, SET_FOREGROUND, 1, SET_BACKGROUND},
    {12, 15, SET_FOREGROUND, 15, SET_BACKGROUND},
    {13, 255, SET_FOREGROUND, 255, SET_BACKGROUND},
    {256, 255, SET_FOREGROUND, 255, SET_BACKGROUND},
    {32, ANY, SET_FOREGROUND, ANY, SET_BACKGROUND},
};

bool colour_in_range(int64_t value, int64_t max) {
  if (max == ANY) return true;
  return value >= 0 && value <= max;
}

void colour_apply(ImageRecord* r, Target target, int64_t value) {
  uint32_t* p = image_palette(r);
  switch (target) {
    case SET_FOREGROUND: r->foreground = uint32_t(value); break;
    case SET_BACKGROUND: r->background = uint32_t(value); break;
    case BACKGROUND_LOW_BITS: r->background = uint32_t(value) & 7; break;
    case PALETTE0_FROM_VGA: if (p) p[0] = DefaultPalette256[size_t(value)]; break;
    case PALETTE0_FROM_EGA: if (p) p[0] = DefaultPalette64[size_t(value)]; break;
    case PALETTE4_VALUE: if (p) p[4] = uint32_t(value); break;
    case MODE1_PALETTE_SELECT:
      if (p) {
        int first = (value & 1) ? 3 : 2;
        for (int i = 0; i < 3; ++i) p[1 + i] = DefaultPalette256[size_t(first + 2 * i)];
      }
      break;
  }
}

}  // namespace

void colour_set(int64_t foreground, int64_t background, int64_t /*border*/, int32_t flags) {
  if (error_pending() || (flags & 7) == 0) return;
  ImageRecord* r = WritePage.record;
  const ColourRule* rule = nullptr;
  for (const ColourRule& c : COLOUR_RULES)
    if (c.mode == r->mode) rule = &c;
  // No mode accepts a border colour.
  if (!rule || (flags & 4) ||
      ((flags & 1) && !colour_in_range(foreground, rule->foreground_max)) ||
      ((flags & 2) && !colour_in_range(background, rule->background_max))) {
    error_raise(5);
    return;
  }
  if (flags & 1) colour_apply(r, rule->foreground_target, foreground);
  if (flags & 2) colour_apply(r, rule->background_target, background);
}
