// PRINT: text at the cursor of the WritePage with wrapping at the right edge, the pending
// new line of a line that ended exactly at the edge, the control characters, the check
// that moves an item to a new line, and the comma's print zones.
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/strings/strings.h"
#include "runtime/util/thread_owner.h"

namespace {

constexpr int32_t ZONE_WIDTH = 14;

// Font width of a pixel surface; 0 for a text page.
int32_t pixel_font_width(const ImageRecord* r) {
  return r->is_text ? 0 : font_cell_width(r->font);
}

// One printable character: drawn at the cursor, which then advances. At the right edge the
// line wraps, or, when `may_park` (the text's last character and no new line follows), the
// cursor stays in the last column with a pending new line. True when the line wrapped.
bool glyph_put(ImageRecord* r, uint8_t c, bool may_park) {
  draw_char(c);
  cursor_field_store(r->cursor_column, int16_t(r->cursor_column + 1));
  int32_t unit = 1;
  bool past_edge;
  if (r->is_text) {
    past_edge = r->cursor_column > r->width;
  } else {
    unit = pixel_font_width(r) ? pixel_font_width(r) : 1;
    past_edge = (r->cursor_column - 1) * unit > r->width - unit;
  }
  if (!past_edge) return false;
  if (!may_park) {
    new_line();
    return true;
  }
  cursor_field_store(r->cursor_column, int16_t(r->is_text ? r->width : r->width / unit));
  cursor_field_store(r->pending_newline, 1);
  return false;
}

// TAB: spaces up to and including a column that is a multiple of 8. True when the line
// wrapped.
bool tab_put(ImageRecord* r, bool may_park) {
  for (;;) {
    int32_t column = r->cursor_column;
    bool wrapped = glyph_put(r, ' ', may_park);
    // A cursor parked at the edge ends the tab: another space would land in the same
    // column again and the tab would never reach its stop. On a page narrower than eight
    // columns no stop exists, so there the tab ends where the row wraps.
    if (r->pending_newline || column % 8 == 0) return wrapped;
    if (wrapped && image_columns(r) < 8) return true;
  }
}

void cursor_right(ImageRecord* r) {
  int32_t last = image_columns(r);
  if (r->cursor_row < r->view_bottom || r->cursor_column < last) {
    cursor_field_store(r->cursor_column, r->cursor_column + 1);
    if (r->cursor_column > last) {
      cursor_field_store(r->cursor_row, r->cursor_row + 1);
      cursor_field_store(r->cursor_column, 1);
    }
  }
}

void cursor_left(ImageRecord* r) {
  bool inside = r->cursor_row != r->view_top && r->cursor_row <= r->view_bottom;
  if (inside || r->cursor_column != 1) {
    cursor_field_store(r->cursor_column, r->cursor_column - 1);
    if (r->cursor_column == 0) {
      cursor_field_store(r->cursor_row, r->cursor_row - 1);
      cursor_field_store(r->cursor_column, int16_t(image_columns(r)));
    }
  }
}

}  // namespace

void print_text(const uint8_t* chars, int32_t length, bool newline) {
  assert_on_program_thread();
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  if (r->pending_newline) {
    if (length > 0) {
      cursor_field_store(r->pending_newline, 0);
      new_line();
    } else if (newline) {
      cursor_field_store(r->pending_newline, 0);
    }
  }
  bool wrapped = false;
  int32_t i = 0;
  while (i < length) {
    // Glyphs on a text page go in runs; a long run costs its length, not a scroll per row.
    if (text_run_ready(r)) {
      int32_t run = text_run_length(chars + i, length - i);
      if (run > 0) {
        wrapped = text_run_print(r, chars + i, run, !newline && i + run == length);
        i += run;
        continue;
      }
    }
    uint8_t c = chars[i];
    bool may_park = !newline && i == length - 1;
    ++i;
    wrapped = false;
    switch (c) {
      case 7:
        bell_sound();
        break;
      case 9:
        wrapped = tab_put(r, may_park);
        break;
      case 10: case 13:
        new_line();
        break;
      case 11:
        cursor_field_store(r->cursor_column, 1);
        cursor_field_store(r->cursor_row, r->view_top);
        break;
      case 12:
        cls(0, 0, 0);
        break;
      case 28: cursor_right(r); break;
      case 29: cursor_left(r); break;
      case 30:
        if (r->view_top < r->cursor_row && r->cursor_row <= r->view_bottom) cursor_field_store(r->cursor_row, r->cursor_row - 1);
        break;
      case 31:
        if (r->view_top <= r->cursor_row && r->cursor_row < r->view_bottom) cursor_field_store(r->cursor_row, r->cursor_row + 1);
        break;
      default:
        wrapped = glyph_put(r, c, may_park);
        break;
    }
  }
  if (newline && !wrapped) new_line();
}

void print_fit_check_text(const uint8_t* chars, int32_t length) {
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  if (r->pending_newline || r->cursor_column == 1) return;
  if (r->is_text) {
    if (int64_t(r->cursor_column) + length - 1 > r->width) new_line();
    return;
  }
  int32_t unit = pixel_font_width(r) ? pixel_font_width(r) : 1;
  if (int64_t(r->cursor_column - 1) * unit + print_width_text(chars, length, 0, false) > r->width)
    new_line();
}

void print_next_zone() {
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  if (r->pending_newline) {
    new_line();
    cursor_field_store(r->pending_newline, 0);
    return;
  }
  int32_t columns = image_columns(r);
  static const uint8_t SPACE = ' ';
  do {
    print_text(&SPACE, 1, false);
    if (r->cursor_column == 1) break;
    if ((r->cursor_column - 1) % ZONE_WIDTH == 0 && r->cursor_column <= columns - 13) break;
  } while (r->cursor_column < columns && !r->pending_newline);
}

// The BasicString forms the compiled program calls; a null string prints nothing.
void print_string(const BasicString* s, bool newline) {
  print_text(s ? s->chars : nullptr, s ? s->length : 0, newline);
}

void print_fit_check(const BasicString* s) {
  print_fit_check_text(s ? s->chars : nullptr, s ? s->length : 0);
}

int32_t print_width(const BasicString* s, int32_t handle, bool given) {
  return print_width_text(s ? s->chars : nullptr, s ? s->length : 0, handle, given);
}
