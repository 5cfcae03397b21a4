// WIDTH: the text geometry of the screen (text mode rebuilds the screen through SCREEN 0),
// the size of a program image used as the screen, the font that fits a graphics mode, and
// the printer's line width.
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/util/thread_owner.h"

#include <cstdlib>

int32_t PrinterWidth = 80;

namespace {

// Pixels per text column or row of a program image: a font without a fixed cell counts
// its columns in pixels (as the cursor column of a proportional font does).
int32_t pixels_per_cell(int32_t cell) { return cell ? cell : 1; }

// Before the WritePage is reshaped: when it is a screen page, frame production stands still
// and the screen's other pages are released. 1 when it is a screen page, 0 when it is not,
// -1 (error 7 raised, nothing changed) when the memory for that cannot be obtained.
int reshape_begin(const ImageRecord* r) {
  if (!(r->flags & IMAGE_SCREEN_PAGE)) return 0;
  frame_hold_begin();
  if (!screen_pages_release_except(WritePage.slot)) {
    frame_hold_end();
    error_raise(7);
    return -1;
  }
  return 1;
}

void reshape_end(int screen_page) {
  if (screen_page != 1) return;
  store_release(PreviousFrameValid, 0);
  frame_hold_end();
}

void text_width_set(const ImageRecord* r, bool columns_given, int32_t columns,
                    bool rows_given, int32_t rows) {
  int32_t c = columns_given ? columns : r->width;
  int32_t n = rows_given ? rows : r->height;
  if (c > TEXT_SIZE_LIMIT || n > TEXT_SIZE_LIMIT) {
    error_raise(5);
    return;
  }
  int32_t font = n >= 50 ? 8 : n >= 43 ? 14 : 16;
  if (c <= 40) font += 1;
  if (font == r->font && c == r->width && n == r->height) return;
  WidthRequest = {c, n, font};
  screen_set(0, 0, 0, 0, SCREEN_GIVEN_MODE);
}

// Program images (modes 32 and 256): new pixel memory of the size of the text grid.
void image_width_set(ImageRecord* r, bool columns_given, int32_t columns, bool rows_given,
                     int32_t rows) {
  int64_t width = columns_given ? int64_t(columns) * pixels_per_cell(font_cell_width(r->font)) : r->width;
  int64_t height = rows_given ? int64_t(rows) * pixels_per_cell(font_cell_height(r->font)) : r->height;
  if (width > PIXEL_SIZE_LIMIT || height > PIXEL_SIZE_LIMIT) {
    error_raise(5);
    return;
  }
  if (width == r->width && height == r->height) return;
  auto* data = static_cast<uint8_t*>(
      image_memory_alloc(size_t(width) * size_t(height) * r->bytes_per_pixel));
  if (!data) {
    error_raise(7);
    return;
  }
  int page = reshape_begin(r);
  if (page < 0) {
    std::free(data);
    return;
  }
  if (r->flags & IMAGE_DATA_OWNED) std::free(image_data(r));
  image_data_set(r, data);
  r->flags |= IMAGE_DATA_OWNED;
  uint32_t foreground = r->foreground, background = r->background;
  int32_t font = r->font;
  image_record_setup(r, int32_t(width), int32_t(height), r->mode);
  default_palette_load(r);
  r->foreground = foreground;
  r->background = background;
  image_font_set(r, font);
  reshape_end(page);
}

// The font that makes a graphics mode's pixels hold the text grid; 0 when none does.
int32_t graphics_font_fitting(const ImageRecord* r, bool columns_given, int32_t columns,
                              bool rows_given, int32_t rows) {
  int64_t w = r->width, h = r->height;
  bool width_fits = !columns_given || w == int64_t(columns) * 8;
  auto fits = [&](int32_t fh) { return width_fits && (!rows_given || h == int64_t(rows) * fh); };
  int32_t taller = font_cell_height(r->font) > 8;
  switch (r->mode) {
    case 1: case 2: case 7: case 8: case 13:
      return fits(8) ? 8 : 0;
    case 9: case 10:
      if (!rows_given) return width_fits ? (taller ? 14 : 8) : 0;
      if (fits(8) || (width_fits && rows == 43 && h == 350)) return 8;
      return fits(14) ? 14 : 0;
    case 11: case 12:
      if (!rows_given) return width_fits ? (taller ? 16 : 8) : 0;
      if (fits(8)) return 8;
      return fits(16) ? 16 : 0;
    default:
      return 0;
  }
}

void graphics_width_set(ImageRecord* r, bool columns_given, int32_t columns, bool rows_given,
                        int32_t rows) {
  int32_t font = graphics_font_fitting(r, columns_given, columns, rows_given, rows);
  if (font == 0) {
    // No font fits: a valid text geometry switches to text mode.
    bool columns_ok = !columns_given || columns == 40 || columns == 80;
    bool rows_ok = !rows_given || rows == 25 || rows == 43 || rows == 50;
    if (!columns_ok || !rows_ok) {
      error_raise(5);
      return;
    }
    WidthRequest = {columns_given ? columns : -1, rows_given ? rows : -1, -1};
    screen_set(0, 0, 0, 0, SCREEN_GIVEN_MODE);
    return;
  }
  if (font == r->font) return;
  int page = reshape_begin(r);
  if (page < 0) return;
  uint32_t foreground = r->foreground, background = r->background;
  image_record_setup(r, r->width, r->height, r->mode);
  r->foreground = foreground;
  r->background = background;
  image_font_set(r, font);
  reshape_end(page);
}

}  // namespace

void width_set(int32_t device, int32_t columns, int32_t rows, int32_t flags) {
  assert_on_program_thread();
  if (error_pending()) return;
  bool columns_given = flags & 1, rows_given = flags & 2;
  if (device == 2) {
    if (columns_given && !rows_given && columns >= 1 && columns <= 255)
      PrinterWidth = columns;
    else
      error_raise(5);
    return;
  }
  if (device != 0) {
    error_raise(5);
    return;
  }
  DefaultScreenUntouched = 0;
  if ((!columns_given && !rows_given) || (columns_given && columns < 1) ||
      (rows_given && rows < 1)) {
    error_raise(5);
    return;
  }
  ImageRecord* r = WritePage.record;
  switch (r->mode) {
    case 0: text_width_set(r, columns_given, columns, rows_given, rows); break;
    case 32: case 256: image_width_set(r, columns_given, columns, rows_given, rows); break;
    default: graphics_width_set(r, columns_given, columns, rows_given, rows); break;
  }
}
