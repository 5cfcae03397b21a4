// Font metric tables and the built-in 8x8 and 8x16 glyph tables. The glyph data is
// generated at build time from the installed console fonts (runtime/screen/fonts.cmake).
#include "runtime/screen/fonts.h"

#include <cstring>

namespace {
#include "font_glyph_data.inc"

static_assert(sizeof BUILTIN_GLYPHS_8X8 == GLYPHS_8X8_SIZE);
static_assert(sizeof BUILTIN_GLYPHS_8X16 == GLYPHS_8X16_SIZE);

struct BuiltinFont {
  int32_t font, cell_width, cell_height;
};
// 9, 15 and 17 are the double-width forms of 8, 14 and 16 for 40-column text.
constexpr BuiltinFont BUILTIN_FONTS[] = {
    {8, 8, 8}, {9, 16, 8}, {14, 8, 14}, {15, 16, 14}, {16, 8, 16}, {17, 16, 16},
};
// Indexed by font number; only the accessors below read them, so that the range test is
// written once. Width 0 would mean a proportional font.
int32_t FontCellWidth[FONT_TABLE_SIZE];
int32_t FontCellHeight[FONT_TABLE_SIZE];
int32_t FontFlags[FONT_TABLE_SIZE];

int32_t font_table_entry(const int32_t* table, int32_t font) {
  return font >= 0 && font < FONT_TABLE_SIZE ? table[font] : 0;
}

}  // namespace

uint8_t Glyphs8x8[GLYPHS_8X8_SIZE];
uint8_t Glyphs8x16[GLYPHS_8X16_SIZE];

void font_metrics_load() {
  for (const BuiltinFont& f : BUILTIN_FONTS) {
    FontCellWidth[f.font] = f.cell_width;
    FontCellHeight[f.font] = f.cell_height;
    FontFlags[f.font] = FONT_FLAG_MONOSPACE;
  }
}

void font_glyphs_load() {
  std::memcpy(Glyphs8x8, BUILTIN_GLYPHS_8X8, GLYPHS_8X8_SIZE);
  std::memcpy(Glyphs8x16, BUILTIN_GLYPHS_8X16, GLYPHS_8X16_SIZE);
}

int32_t font_cell_width(int32_t font) { return font_table_entry(FontCellWidth, font); }
int32_t font_cell_height(int32_t font) { return font_table_entry(FontCellHeight, font); }
int32_t font_flags(int32_t font) { return font_table_entry(FontFlags, font); }

bool font_is_builtin(int32_t font) {
  for (const BuiltinFont& f : BUILTIN_FONTS)
    if (f.font == font) return true;
  return false;
}

bool font_is_loaded(int32_t /*font*/) { return false; }

const uint8_t* font_glyph(int32_t font, uint8_t code) {
  switch (font) {
    case 8: case 9: return Glyphs8x8 + 64 * code;
    case 14: case 15: return Glyphs8x16 + 128 * code + 8;
    case 16: case 17: return Glyphs8x16 + 128 * code;
    default: return nullptr;
  }
}
