// The cursor as PRINT's TAB and SPC, LOCATE, POS and CSRLIN see it.
#include "runtime/errors/errors.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_internal.h"

namespace {

constexpr uint8_t SPACE = ' ';

// A cursor parked after the last column moves to the next line before anything moves it.
void pending_newline_take(ImageRecord* r) {
  if (r->pending_newline) {
    cursor_field_store(r->pending_newline, 0);
    new_line();
  }
}

}  // namespace

void print_tab(int32_t column) {
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  const int32_t columns = image_columns(r);
  // Without columns there is no stop to reach, and the modulo below would divide by zero.
  if (columns <= 0) return;
  if (column < 1) column = 1;
  // Beyond the last column the stop wraps round the line: with 80 columns, 85 becomes 5 and 160
  // becomes 80.
  if (column > columns) column = (column - 1) % columns + 1;
  // Taken before the comparison, so a parked cursor counts as column 1 of the next row.
  pending_newline_take(r);
  // A cursor already past the stop goes to a new line, and the spaces then start from column 1.
  if (r->cursor_column > column) new_line();
  while (r->cursor_column < column && !error_pending()) print_text(&SPACE, 1, false);
}

void print_spaces(int32_t count) {
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  const int32_t columns = image_columns(r);
  if (count < 0) count = 0;
  // Only a count above the width wraps: with 80 columns, 85 gives 5, 160 gives 0, and 80 stays 80.
  if (columns > 0 && count > columns) count %= columns;
  for (int32_t i = 0; i < count && !error_pending(); ++i) print_text(&SPACE, 1, false);
}

void locate(int32_t row, int32_t column, int32_t cursor, int32_t start, int32_t stop, int32_t flags) {
  if (error_pending()) return;
  ImageRecord* r = WritePage.record;
  const int32_t rows = image_rows(r);
  const int32_t columns = image_columns(r);
  const bool row_given = flags & 1, column_given = flags & 2, cursor_given = flags & 4;
  const bool start_given = flags & 8, stop_given = flags & 16;
  // Every given value is checked before any is stored, so one bad argument leaves the cursor
  // unchanged.
  if ((row_given && (row < 1 || row > rows)) || (column_given && (column < 1 || column > columns)) ||
      (cursor_given && (cursor < 0 || cursor > 1)) || (start_given && (start < 0 || start > 31)) ||
      (stop_given && (stop < 0 || stop > 31))) {
    error_raise(5);
    return;
  }
  if (row_given) cursor_field_store(r->cursor_row, int16_t(row));
  if (column_given) cursor_field_store(r->cursor_column, int16_t(column));
  // Placing the cursor cancels a parked new line, which would otherwise move it on the next
  // output.
  if (row_given || column_given) cursor_field_store(r->pending_newline, 0);
  if (cursor_given) cursor_field_store(r->cursor_visible, uint8_t(cursor));
  if (start_given) cursor_field_store(r->cursor_start, uint8_t(start));
  if (stop_given) cursor_field_store(r->cursor_stop, uint8_t(stop));
}

int16_t cursor_column_get() {
  if (error_pending()) return 0;
  return WritePage.record->cursor_column;
}

int16_t cursor_row_get() {
  if (error_pending()) return 0;
  return WritePage.record->cursor_row;
}

int32_t screen_cell_read(int32_t row, int32_t column, int32_t attribute) {
  if (error_pending()) return 0;
  const ImageRecord* r = WritePage.record;
  if (!r->is_text) return 0;
  if (row < 1 || row > r->height || column < 1 || column > r->width) {
    error_raise(5);
    return 0;
  }
  // Each cell is two bytes, character then attribute: row 2, column 3 of 80 columns starts at byte
  // (80 + 2) * 2 = 164.
  const uint8_t* cell = image_data(r) + (size_t(row - 1) * size_t(r->width) + size_t(column - 1)) * 2;
  return attribute != 0 ? cell[1] : cell[0];
}
