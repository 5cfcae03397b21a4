// Drawing characters on the WritePage: one cell or glyph at the cursor, the new line with
// scrolling of the text scrolling window, and the measuring of glyphs and text.
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen_internal.h"

#include <cstring>

namespace {

// A glyph of a built-in font on a pixel surface; pixels outside the surface are skipped
// (a surface may be smaller than one character cell).
void glyph_draw(ImageRecord* r, uint8_t code) {
  const uint8_t* glyph = font_glyph(r->font, code);
  if (!glyph) return;  // a loaded font: no font engine draws it here
  int32_t fw = font_cell_width(r->font), fh = font_cell_height(r->font);
  bool doubled = fw == 16;
  int32_t x0 = (r->cursor_column - 1) * fw;
  int32_t y0 = (r->cursor_row - 1) * fh;
  bool draw_foreground = r->print_mode & 1, draw_background = r->print_mode & 2;
  for (int32_t gy = 0; gy < fh; ++gy) {
    int32_t y = y0 + gy;
    if (y < 0 || y >= r->height) continue;
    const uint8_t* row = glyph + gy * 8;
    for (int32_t gx = 0; gx < fw; ++gx) {
      int32_t x = x0 + gx;
      if (x < 0 || x >= r->width) continue;
      if (row[doubled ? gx / 2 : gx]) {
        if (draw_foreground) pixel_write_on(r, x, y, r->foreground);
      } else if (draw_background) {
        pixel_write_on(r, x, y, r->background);
      }
    }
  }
}

// Pixel rows y1 to y2 of a surface in its background, written without blending.
void pixel_rows_clear(ImageRecord* r, int32_t y1, int32_t y2) {
  if (y2 >= r->height) y2 = r->height - 1;
  if (y1 > y2) return;
  uint8_t blend_disabled = r->blend_disabled;
  r->blend_disabled = 1;
  rect_fill_on(r, 0, y1, r->width - 1, y2, r->background);
  r->blend_disabled = blend_disabled;
}

}  // namespace

void draw_char(uint8_t code) {
  ImageRecord* r = WritePage.record;
  if (!r->is_text) {
    glyph_draw(r, code);
    return;
  }
  if (r->cursor_row < 1 || r->cursor_row > r->height || r->cursor_column < 1 ||
      r->cursor_column > r->width)
    return;
  uint8_t* cell = image_data(r) + (size_t(r->cursor_row - 1) * r->width + size_t(r->cursor_column - 1)) * 2;
  cell[0] = code;
  cell[1] = text_attribute(r->foreground, r->background);
}

void (*TextRowScrollHook)(const uint8_t* cells, int32_t columns) = nullptr;

void new_line() {
  ImageRecord* r = WritePage.record;
  cursor_field_store(r->cursor_row, r->cursor_row + 1);
  cursor_field_store(r->cursor_column, 1);
  if (r->cursor_row <= r->view_bottom) return;
  int32_t top = r->view_top, bottom = r->view_bottom, rows = image_rows(r);
  if (top < 1 || bottom > rows || top > bottom) {
    cursor_field_store(r->cursor_row, int16_t(bottom < rows ? bottom : rows));  // a window that does not fit
    return;
  }
  if (r->is_text) {
    size_t row_bytes = size_t(r->width) * 2;
    uint8_t* first = image_data(r) + size_t(top - 1) * row_bytes;
    if (TextRowScrollHook != nullptr && top == 1 && WritePage.slot == load_acquire(DisplayPage.slot))
      TextRowScrollHook(first, r->width);
    std::memmove(first, first + row_bytes, row_bytes * size_t(bottom - top));
    text_cells_fill(first + row_bytes * size_t(bottom - top), r->width,
                    text_attribute(r->foreground, r->background));
  } else {
    int32_t fh = font_cell_height(r->font);
    size_t line_bytes = size_t(r->width) * r->bytes_per_pixel;
    uint8_t* first = image_data(r) + size_t(top - 1) * size_t(fh) * line_bytes;
    std::memmove(first, first + size_t(fh) * line_bytes, size_t(fh) * line_bytes * size_t(bottom - top));
    pixel_rows_clear(r, (bottom - 1) * fh, bottom * fh - 1);
  }
  cursor_field_store(r->cursor_row, int16_t(bottom));
}

// Loaded fonts are not built, and every built-in font is fixed-width.
int32_t glyph_advance(uint8_t /*code*/) { return font_cell_width(WritePage.record->font); }

// With fixed-width fonts only the number of characters counts.
int32_t print_width_text(const uint8_t* /*chars*/, int32_t length, int32_t handle, bool given) {
  if (error_pending()) return 0;
  int32_t slot = given ? image_handle_resolve(handle) : WritePage.slot;
  if (slot == 0) return 0;
  const ImageRecord* r = image_record(slot);
  if (r->is_text) return length;
  int64_t width = int64_t(font_cell_width(r->font)) * length;
  return width > INT32_MAX ? INT32_MAX : int32_t(width);
}
