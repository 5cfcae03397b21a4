// CLS and VIEW PRINT: clearing the page, the graphics viewport or the text scrolling
// window, and setting that window.
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/util/thread_owner.h"

namespace {

// Text rows first to last (1-based, within the page) blanked in the attribute.
void text_rows_clear(ImageRecord* r, int32_t first, int32_t last, uint8_t attribute) {
  if (first < 1) first = 1;
  if (last > r->height) last = r->height;
  if (first > last) return;
  text_cells_fill(image_data(r) + size_t(first - 1) * r->width * 2,
                  size_t(last - first + 1) * r->width, attribute);
}

// A rectangle of pixels, kept inside the surface, in colour c.
void pixel_area_clear(ImageRecord* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t c) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= r->width) x2 = r->width - 1;
  if (y2 >= r->height) y2 = r->height - 1;
  if (x1 > x2 || y1 > y2) return;
  rect_fill_on(r, x1, y1, x2, y2, c);
}

// The graphics viewport when one is set, else the whole surface.
void viewport_clear(ImageRecord* r, uint32_t c) {
  if (r->coord_mode != 0)
    pixel_area_clear(r, r->view_x1, r->view_y1, r->view_x2, r->view_y2, c);
  else
    pixel_area_clear(r, 0, 0, r->width - 1, r->height - 1, c);
}

}  // namespace

void cls(int32_t type, int64_t colour, int32_t flags) {
  assert_on_program_thread();
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  bool type_given = flags & 1, colour_given = flags & 2;
  if ((colour_given && r->bytes_per_pixel != 4 && (colour < 0 || colour > r->colour_mask)) ||
      (type_given && (type < 0 || type > 2))) {
    error_raise(5);
    return;
  }
  uint32_t c = colour_given ? uint32_t(colour) : r->background;
  cursor_field_store(r->cursor_column, 1);
  cursor_field_store(r->cursor_row, r->view_top);
  r->draw_angle = 0.0;
  r->draw_scale = 1.0;

  if (r->is_text) {
    uint8_t attribute = text_attribute(r->foreground, c);
    if (!type_given) {
      // The window and the page's last row; usually one block, the window ending just above it.
      if (r->view_bottom >= r->height - 1) {
        text_rows_clear(r, r->view_top, r->height, attribute);
      } else {
        text_rows_clear(r, r->view_top, r->view_bottom, attribute);
        text_rows_clear(r, r->height, r->height, attribute);
      }
    } else if (type == 0) {
      text_rows_clear(r, 1, r->height, attribute);
    } else if (type == 2) {
      text_rows_clear(r, r->view_top, r->view_bottom, attribute);
    }
    return;
  }

  if (type_given && type == 2) {
    int32_t fh = font_cell_height(r->font);
    pixel_area_clear(r, 0, (r->view_top - 1) * fh, r->width - 1, r->view_bottom * fh - 1, c);
    return;
  }
  if (type_given && type == 0) {
    uint8_t blend_disabled = r->blend_disabled;
    r->blend_disabled = 1;
    pixel_area_clear(r, 0, 0, r->width - 1, r->height - 1, c);
    r->blend_disabled = blend_disabled;
  } else {
    viewport_clear(r, c);
  }
  // The graphics cursor goes to the centre of the viewport.
  float x = float(r->view_x2 - r->view_x1 + 1) / 2.0f;
  float y = float(r->view_y2 - r->view_y1 + 1) / 2.0f;
  if (r->coord_mode == 2) {
    x = x / r->window_scale_x + r->window_offset_x;
    y = y / r->window_scale_y + r->window_offset_y;
  }
  r->last_x = x;
  r->last_y = y;
}

void view_print(int32_t top, int32_t bottom, bool given) {
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  int32_t rows = image_rows(r);
  if (given) {
    if (top < 1 || top > bottom || bottom > rows) {
      error_raise(5);
      return;
    }
    r->view_top = int16_t(top);
    r->view_bottom = int16_t(bottom);
    cursor_field_store(r->cursor_row, int16_t(top));
  } else {
    r->view_top = 1;
    r->view_bottom = int16_t(rows);
    cursor_field_store(r->cursor_row, 1);
  }
  cursor_field_store(r->cursor_column, 1);
  cursor_field_store(r->pending_newline, 0);
}
