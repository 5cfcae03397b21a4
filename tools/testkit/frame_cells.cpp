// Frames back into cells by glyph matching. Independent of the renderer's code on purpose:
// it reads only the font tables and the palette, so it checks the renderer rather than
// repeating it.
#include "tools/testkit/frame_cells.h"

#include "runtime/screen/fonts.h"
#include "runtime/screen/screen.h"

#include <algorithm>

namespace testkit {
namespace {

// The font's glyph rows as bits (0x80 the leftmost column), 16 rows per code.
struct GlyphBits {
  uint8_t rows[256][16];
};

GlyphBits glyph_bits_of(int32_t font) {
  GlyphBits g{};
  const int32_t ch = font_cell_height(font);
  for (int32_t code = 0; code < 256; ++code) {
    const uint8_t* glyph = font_glyph(font, uint8_t(code));
    for (int32_t y = 0; y < ch; ++y)
      for (int32_t x = 0; x < 8; ++x)
        if (glyph[8 * y + x] != 0) g.rows[code][y] |= uint8_t(0x80 >> x);
  }
  return g;
}

// Colours compare without their alpha byte: a screenshot need not keep it.
constexpr uint32_t RGB = 0x00FFFFFFu;

int32_t palette_index(const uint32_t* palette, uint32_t colour) {
  for (int32_t i = 0; i < 16; ++i)
    if ((palette[i] & RGB) == colour) return i;
  return -1;
}

// The code whose glyph rows equal `rows`, skipping the rows in `ignored` (a bit per row):
// 32 for a blank, else the lowest; -1 when none.
int32_t glyph_find(const GlyphBits& glyphs, const uint8_t* rows, int32_t height,
                   uint32_t ignored) {
  auto same = [&](int32_t code) {
    for (int32_t y = 0; y < height; ++y)
      if (!(ignored >> y & 1) && glyphs.rows[code][y] != rows[y]) return false;
    return true;
  };
  if (same(32)) return 32;
  for (int32_t code = 0; code < 256; ++code)
    if (same(code)) return code;
  return -1;
}

FrameCell cell_decode(const uint32_t* pixels, int32_t width, int32_t x0, int32_t y0,
                      int32_t font, const GlyphBits& glyphs, const uint32_t* palette) {
  const int32_t cw = font_cell_width(font), ch = font_cell_height(font);
  const int32_t step = cw / 8;  // doubled fonts: every glyph column covers two pixels
  FrameCell cell{0, 0, false, false};
  // The two colours of the cell; a third means no glyph fits.
  uint32_t colours[2] = {pixels[size_t(y0) * width + x0] & RGB, 0};
  int32_t colour_count = 1;
  uint8_t rows[16] = {};
  for (int32_t y = 0; y < ch; ++y) {
    const uint32_t* row = pixels + size_t(y0 + y) * width + x0;
    for (int32_t x = 0; x < cw; ++x) {
      uint32_t p = row[x] & RGB;
      // The two halves of a doubled glyph column must agree.
      if (step == 2 && (x & 1) && p != (row[x - 1] & RGB)) return cell;
      if (p == colours[0]) continue;
      if (colour_count == 1) colours[colour_count++] = p;
      if (p != colours[1]) return cell;
      rows[y] |= uint8_t(0x80 >> (x / step));
    }
  }
  if (colour_count == 1) {
    int32_t i = palette_index(palette, colours[0]);
    if (i < 0) return cell;
    cell = i < 8 ? FrameCell{32, uint8_t(i << 4 | 7), true, false}
                 : FrameCell{219, uint8_t(i), true, false};
    return cell;
  }
  const int32_t a = palette_index(palette, colours[0]), b = palette_index(palette, colours[1]);
  if (a < 0 || b < 0) return cell;
  // rows hold colour b as foreground; the inverse holds colour a.
  uint8_t inverse[16];
  uint32_t full_b = 0, full_a = 0;
  for (int32_t y = 0; y < ch; ++y) {
    inverse[y] = uint8_t(~rows[y]);
    if (rows[y] == 0xFF) full_b |= 1u << y;
    if (inverse[y] == 0xFF) full_a |= 1u << y;
  }
  struct Reading {
    int32_t code, fg, bg;
    bool cursor;
  } best{-1, 0, 0, false};
  auto consider = [&](int32_t code, int32_t fg, int32_t bg, bool cursor) {
    if (code < 0 || bg >= 8) return;
    if (best.code < 0 || (best.cursor && !cursor) || (best.cursor == cursor && code < best.code))
      best = {code, fg, bg, cursor};
  };
  consider(glyph_find(glyphs, rows, ch, 0), b, a, false);
  consider(glyph_find(glyphs, inverse, ch, 0), a, b, false);
  if (best.code < 0) {
    // A cursor covers whole rows in the foreground colour; the glyph shows in the rest.
    consider(glyph_find(glyphs, rows, ch, full_b), b, a, true);
    consider(glyph_find(glyphs, inverse, ch, full_a), a, b, true);
  }
  if (best.code < 0) return cell;
  return {uint8_t(best.code), uint8_t(best.fg | best.bg << 4), true, best.cursor};
}

}  // namespace

std::vector<FrameCell> frame_cells_decode(const uint32_t* pixels, int32_t width, int32_t height,
                                          int32_t font, const uint32_t* palette) {
  const int32_t cw = font_cell_width(font), ch = font_cell_height(font);
  if (!font_is_builtin(font) || cw <= 0 || ch <= 0 || ch > 16) return {};
  const uint32_t* colours = palette ? palette : DefaultPalette256.data();
  const GlyphBits glyphs = glyph_bits_of(font);
  std::vector<FrameCell> cells;
  for (int32_t y = 0; y + ch <= height; y += ch)
    for (int32_t x = 0; x + cw <= width; x += cw)
      cells.push_back(cell_decode(pixels, width, x, y, font, glyphs, colours));
  return cells;
}

std::vector<uint32_t> frame_paint(const uint8_t* characters, const uint8_t* attributes,
                                  int32_t columns, int32_t rows, int32_t font,
                                  const uint32_t* palette) {
  const int32_t cw = font_cell_width(font), ch = font_cell_height(font);
  if (!font_is_builtin(font) || cw <= 0 || ch <= 0) return {};
  const uint32_t* colours = palette ? palette : DefaultPalette256.data();
  const int32_t step = cw / 8, width = columns * cw;
  std::vector<uint32_t> pixels(size_t(width) * size_t(rows * ch));
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      const size_t cell = size_t(r) * size_t(columns) + size_t(c);
      const uint8_t* glyph = font_glyph(font, characters[cell]);
      const uint32_t fg = colours[attributes[cell] & 0x0F], bg = colours[attributes[cell] >> 4 & 7];
      for (int32_t y = 0; y < ch; ++y)
        for (int32_t x = 0; x < cw; ++x)
          pixels[size_t(r * ch + y) * size_t(width) + size_t(c * cw + x)] =
              glyph[8 * y + x / step] ? fg : bg;
    }
  return pixels;
}

}  // namespace testkit
