// Reading a text screen back out of its pixels: a frame (or a screenshot of the window) is
// cut into cells of a built-in font, and each cell is matched against the font's glyphs to
// find its character and, through the palette, its attribute.
#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

struct FrameCell {
  uint8_t code;       // the character whose glyph the cell shows: 32 for a blank, else the
                      // lowest code with that glyph
  uint8_t attribute;  // foreground | background << 4 (no blink bit: a frame cannot show it)
  bool matched;       // false when no glyph fits, or a colour is not in the palette
  bool cursor;        // some whole rows were in the foreground colour over the glyph
};

// The cells of a width x height frame (0xAARRGGBB pixels, rows top down) drawn in a
// built-in font (8, 9, 14, 15, 16, 17), row by row. Colours are looked up in the first 16
// entries of `palette`; null means the default text palette. The alpha byte is ignored,
// so screenshots that drop or fill it read the same. A cell of one colour reads as
// a blank (code 32) on that background when the colour is one of the eight background
// colours, and as a full block (code 219) on black otherwise. A cell whose pixels also
// fit a glyph's inverse (code 8 and code 7 are each other's) reads as the lower code.
// Cells that do not fit the frame, or a font without built-in glyphs, give no cells.
std::vector<FrameCell> frame_cells_decode(const uint32_t* pixels, int32_t width, int32_t height,
                                          int32_t font, const uint32_t* palette = nullptr);

// The other way round: the frame of a text screen in a built-in font, each cell's glyph in
// its foreground colour over its background (bits 4 to 6; blink and cursor not drawn),
// painted from the glyph tables alone. Row-major cells; empty for a font without glyphs.
std::vector<uint32_t> frame_paint(const uint8_t* characters, const uint8_t* attributes,
                                  int32_t columns, int32_t rows, int32_t font,
                                  const uint32_t* palette = nullptr);

}  // namespace testkit
