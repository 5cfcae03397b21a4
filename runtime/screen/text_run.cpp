// Runs of ordinary characters on a text page, printed a row at a time. Once the cursor sits
// on the window's last row, a long run would scroll the window once per row; instead the
// window moves up once by all those rows and only the rows still visible at the end are
// written, so a PRINT costs its length plus one page however many pages it scrolls through.
#include "runtime/screen/screen_internal.h"

#include <cstring>

int32_t PrintCharacterByCharacter = 0;

namespace {

// Characters scanned for control codes at a time.
constexpr int32_t BLOCK = 32;
constexpr bool control_codes_all_low() {
  for (int c = 32; c < 256; ++c)
    if (PRINT_CONTROL_CODES[size_t(c)]) return false;
  return true;
}
static_assert(control_codes_all_low(), "a block without a code below 32 must hold only glyphs");

// True when one of the BLOCK characters is below 32, where every code PRINT acts on lies:
// a byte below 32 borrows into its top bit when 32 is taken from it, a top bit it did not
// have before.
bool block_has_low_code(const uint8_t* chars) {
  constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
  uint64_t low = 0;
  for (int32_t i = 0; i < BLOCK; i += 8) {
    uint64_t word;
    std::memcpy(&word, chars + i, sizeof word);
    low |= (word - ONES * 32) & ~word;
  }
  return (low & HIGHS) != 0;
}

uint8_t* row_cells(const ImageRecord* r, int32_t row) {
  return image_data(r) + size_t(row - 1) * size_t(r->width) * 2;
}

// `count` characters into the cells from `cells` on, in one attribute.
void cells_put(uint8_t* cells, const uint8_t* chars, int32_t count, uint8_t attribute) {
  for (int32_t i = 0; i < count; ++i) {
    cells[2 * i] = chars[i];
    cells[2 * i + 1] = attribute;
  }
}

// A row of the window as a new line leaves it after writing `count` characters from column
// 1: the characters, then blanks.
void row_replace(ImageRecord* r, int32_t row, const uint8_t* chars, int32_t count, uint8_t attribute) {
  uint8_t* cells = row_cells(r, row);
  cells_put(cells, chars, count, attribute);
  text_cells_fill(cells + size_t(count) * 2, size_t(r->width - count), attribute);
}

// The rest of a run, more than one row of it, from column 1 of the window's last row: each
// full row would be followed by a new line that scrolls the window. The window moves up
// once by the number of those scrolls, and only the rows that stay inside it are written.
// Returns true when the run ends with a new line (its last row was full and it may not
// park there).
bool run_scroll_through(ImageRecord* r, const uint8_t* chars, int32_t count, bool may_park) {
  const int32_t width = r->width, top = r->view_top, bottom = r->view_bottom;
  const int32_t window_rows = bottom - top + 1;
  const uint8_t attribute = text_attribute(r->foreground, r->background);
  const int32_t rows = (count + width - 1) / width;         // rows the run fills, at least 2
  const int32_t last = count - (rows - 1) * width;          // characters on the last of them
  const bool trailing_new_line = last == width && !may_park;
  const int32_t scrolls = rows - 1 + (trailing_new_line ? 1 : 0);

  if (scrolls < window_rows) {
    // The first row stays visible: it fills the last row where it stands, then moves up
    // with the rows above it.
    cells_put(row_cells(r, bottom), chars, width, attribute);
    const size_t row_bytes = size_t(width) * 2;
    std::memmove(row_cells(r, top), row_cells(r, top + scrolls),
                 row_bytes * size_t(window_rows - scrolls));
  }
  // The window's last rows hold the run's last rows, and a blank row after a final new line;
  // window row x shows the row written (bottom - x) scrolls before the end.
  const int32_t first_new = bottom - scrolls + 1 > top ? bottom - scrolls + 1 : top;
  for (int32_t x = first_new; x <= bottom; ++x) {
    const int32_t written = scrolls - (bottom - x);  // index of the run's row, 1 or more
    if (written >= rows) {
      text_cells_fill(row_cells(r, x), size_t(width), attribute);
      continue;
    }
    const int32_t n = written == rows - 1 ? last : width;
    row_replace(r, x, chars + size_t(written) * size_t(width), n, attribute);
  }

  cursor_field_store(r->cursor_row, int16_t(bottom));
  if (trailing_new_line) {
    cursor_field_store(r->cursor_column, 1);
    return true;
  }
  if (last == width) {  // the run's last character ends the text: the cursor parks on it
    cursor_field_store(r->cursor_column, int16_t(width));
    cursor_field_store(r->pending_newline, 1);
    return false;
  }
  cursor_field_store(r->cursor_column, int16_t(last + 1));
  return false;
}

}  // namespace

int32_t text_run_length(const uint8_t* chars, int32_t length) {
  int32_t n = 0;
  for (;;) {
    while (n + BLOCK <= length && !block_has_low_code(chars + n)) n += BLOCK;
    // A block with a low code: it may still be a glyph (0 to 6, 8, 14 to 27 are drawn).
    int32_t end = n + BLOCK < length ? n + BLOCK : length;
    for (; n < end; ++n)
      if (PRINT_CONTROL_CODES[chars[n]]) return n;
    if (n == length) return n;
  }
}

bool text_run_ready(const ImageRecord* r) {
  return !PrintCharacterByCharacter && r->is_text && !r->pending_newline &&
         r->cursor_row >= 1 && r->cursor_row <= r->height && r->cursor_column >= 1 &&
         r->cursor_column <= r->width && r->view_top >= 1 && r->view_top <= r->view_bottom &&
         r->view_bottom <= r->height;
}

bool text_run_print(ImageRecord* r, const uint8_t* chars, int32_t count, bool may_park) {
  const int32_t width = r->width;
  const uint8_t attribute = text_attribute(r->foreground, r->background);
  int32_t done = 0;
  for (;;) {
    int32_t column = r->cursor_column;
    int32_t take = count - done < width - column + 1 ? count - done : width - column + 1;
    cells_put(row_cells(r, r->cursor_row) + size_t(column - 1) * 2, chars + done, take, attribute);
    done += take;
    if (column + take <= width) {
      cursor_field_store(r->cursor_column, int16_t(column + take));
      return false;
    }
    if (done == count && may_park) {
      cursor_field_store(r->cursor_column, int16_t(width));
      cursor_field_store(r->pending_newline, 1);
      return false;
    }
    new_line();
    if (done == count) return true;
    // Rows above the window's last one are filled one by one (at most a page of them); from
    // the last row on, every further row would scroll. Rows that scroll off are skipped
    // unless someone takes each as it leaves.
    if (r->cursor_row == r->view_bottom && count - done > width && TextRowScrollHook == nullptr)
      return run_scroll_through(r, chars + done, count - done, may_park);
  }
}
