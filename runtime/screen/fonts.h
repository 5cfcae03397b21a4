// Fonts: the cell sizes and flags of each font number and the built-in glyph tables of the
// PC character set (code page 437). Pages are sized by them and text is drawn with them, on
// pixel surfaces here and in the frames the display renders.
#pragma once

#include <cstdint>

// Font numbers 0 to 48; the built-in fonts are 8, 9, 14, 15, 16 and 17, loaded fonts
// would start at 32 (no font engine exists in this run-time, so none is ever loaded).
constexpr int32_t FONT_TABLE_SIZE = 49;
constexpr int32_t FONT_FLAG_MONOSPACE = 16;
constexpr int32_t FONT_FIRST_LOADED = 32;

// A font's cell in pixels. 0 for a number outside the font table, exactly as for a font
// without a fixed cell (a number with no font, or a proportional one): both leave the
// caller without a cell size, and every caller that divides by one tests for 0 first.
// The metrics are filled once by start-up before any other thread exists and are
// read-only afterwards, so any thread may ask.
int32_t font_cell_width(int32_t font);
int32_t font_cell_height(int32_t font);
// FONT_FLAG_* bits of a font; 0 outside the table.
int32_t font_flags(int32_t font);

// One byte per pixel, 0 (background) or 255 (foreground), 8 bytes per glyph row, glyphs in
// character-code order. Glyph c of the 8x8 font starts at byte 64*c, of the 8x16 font at
// byte 128*c; the 14-row fonts use rows 1 to 14 of the 8x16 glyphs (from byte 128*c + 8).
constexpr int32_t GLYPHS_8X8_SIZE = 16384;
constexpr int32_t GLYPHS_8X16_SIZE = 32768;
extern uint8_t Glyphs8x8[GLYPHS_8X8_SIZE];
extern uint8_t Glyphs8x16[GLYPHS_8X16_SIZE];

// Start-up, at two moments: the metrics of the six built-in fonts early, the glyph tables
// copied from the built-in data just before the first screen. Safe to call again (tests
// do); they always restore the same contents.
void font_metrics_load();
void font_glyphs_load();

// True for 8, 9, 14, 15, 16 and 17.
bool font_is_builtin(int32_t font);
// True for a loaded font with glyph data. NOT BUILT: no statement loads a font (there is no
// font engine), so this is always false, and every path for loaded fonts starts from it.
bool font_is_loaded(int32_t font);
// The first glyph row of `code` for a built-in font (8 bytes per row, fh rows), or null
// for a font without built-in glyphs.
const uint8_t* font_glyph(int32_t font, uint8_t code);
