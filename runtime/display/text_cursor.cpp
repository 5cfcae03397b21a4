// The one rule for where the text cursor stands and when text blinks, followed by the
// window's frames and the terminal alike, so that the two screens never disagree.
#include "runtime/display/page_view.h"

int32_t text_blink_phase(int32_t frame_counter) { return (frame_counter >> 3) & 1; }

CursorCell text_cursor_cell(const TextCursor& cursor, int32_t rows) {
  CursorCell cell{cursor.column - 1, cursor.row - 1};
  if (cursor.pending_newline == 2 && cell.row < rows - 1) {
    cell.row += 1;
    cell.column = 0;
  }
  return cell;
}
