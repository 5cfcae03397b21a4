// Cells are compared with the copy of what was last written; only the ones that differ
// (or blink, when the blink phase flipped) are written, each after a cursor move unless the
// terminal's cursor already stands there, which it does after the cell before it. The
// colours are set only when they differ from the pen the terminal holds.
#include "runtime/terminal/tty_text.h"

#include "runtime/util/cell_text.h"

#include <cstdio>
#include <cstring>

namespace {

// The part of the page the terminal shows, and the row of the notice when it cannot show
// all of it.
struct ViewArea {
  // The page cells shown across and down. Small is set when the terminal is narrower or shorter
  // than the page.
  int32_t columns, rows;
  bool small;
};

// When small, the page is clipped to the terminal with one row kept for the notice: an 80 x 25
// page on a 70 x 20 terminal shows 70 x 19.
ViewArea view_area(const TtyView& view, const TtyPage& page) {
  const bool small = view.terminal_columns < page.columns || view.terminal_rows < page.rows;
  ViewArea area{page.columns, page.rows, small};
  if (!small) return area;
  area.columns = page.columns < view.terminal_columns ? page.columns : view.terminal_columns;
  const int32_t rows = view.terminal_rows - 1;  // the notice's row
  area.rows = page.rows < rows ? page.rows : rows;
  if (area.rows < 0) area.rows = 0;
  if (area.columns < 0) area.columns = 0;
  return area;
}

// The first shown cell moves as little as it must to keep the cursor's cell in view.
int32_t origin_follow(int32_t origin, int32_t cursor, int32_t shown, int32_t total) {
  // With origin 0, cursor row 24 and 19 of 25 rows shown, the origin moves to 24 - 19 + 1 = 6. The
  // clamp below keeps the view from running past the page's end, as after the terminal grows.
  if (shown <= 0) return 0;
  if (cursor < origin) origin = cursor;
  if (cursor >= origin + shown) origin = cursor - shown + 1;
  if (origin > total - shown) origin = total - shown;
  return origin < 0 ? 0 : origin;
}

void move_to(TtyView& view, int32_t column, int32_t row, std::string& out) {
  // The column and row are page cells; the view origin is subtracted to give the 1-based terminal
  // place.
  if (view.at_column == column && view.at_row == row) return;
  char text[32];
  const int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", int(row - view.top + 1),
                              int(column - view.left + 1));
  out.append(text, size_t(n));
  view.at_column = column;
  view.at_row = row;
}

void pen_set(TtyView& view, uint32_t foreground, uint32_t background, std::string& out) {
  // Alpha is masked off before the comparison, so palette entries that differ only in alpha need
  // no new SGR.
  foreground &= 0xFFFFFF;
  background &= 0xFFFFFF;
  if (view.pen_known && view.pen_foreground == foreground && view.pen_background == background)
    return;
  char text[COLOUR_SGR_MAX];
  out.append(text, size_t(colour_sgr(foreground, background, view.depth, text)));
  view.pen_known = true;
  view.pen_foreground = foreground;
  view.pen_background = background;
}

void cell_write(TtyView& view, const TtyPage& page, int32_t column, int32_t row,
                int32_t shown_columns, std::string& out) {
  const uint8_t* cell = page.cells + 2 * (size_t(row) * size_t(page.columns) + size_t(column));
  // Each cell is two bytes, the character code then the attribute. In the attribute the low four
  // bits are the foreground index, bits 4-6 the background and bit 7 blink, so 0x9E is foreground
  // 14 and background 1, blinking. In blink phase 1 a blinking cell takes its background as
  // foreground, which hides the glyph.
  const uint8_t code = cell[0], attr = cell[1];
  int32_t foreground = attr & 15;
  const int32_t background = (attr >> 4) & 7;
  if ((attr & 0x80) != 0 && page.blink_phase == 1) foreground = background;
  move_to(view, column, row, out);
  pen_set(view, page.palette[foreground], page.palette[background], out);
  char text[4];
  out.append(text, size_t(cell_utf8(code, text)));
  // On the terminal's last column the cursor stays put with a wrap pending, which terminals
  // treat differently: its place is not known until the next move.
  if (column - view.left + 1 >= shown_columns || column - view.left + 1 >= view.terminal_columns) {
    view.at_column = view.at_row = -1;
  } else {
    view.at_column = column + 1;
  }
}

void repaint(TtyView& view, const TtyPage& page, const ViewArea& area, std::string& out) {
  // The reset and hide match the cleared pen and cursor_shown 0, and the place is unknown after
  // the clear.
  out.append("\x1b[0m\x1b[?25l\x1b[2J");
  view.pen_known = false;
  view.cursor_shown = 0;
  view.at_column = view.at_row = -1;
  for (int32_t r = view.top; r < view.top + area.rows; ++r)
    for (int32_t c = view.left; c < view.left + area.columns; ++c)
      cell_write(view, page, c, r, area.columns, out);
  // The notice goes on the terminal's last row in reverse video. Afterwards the pen and place are
  // forgotten again, since the notice moved both.
  if (area.small) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "\x1b[0m\x1b[%d;1H\x1b[7m",
                                int(view.terminal_rows));
    out.append(text, size_t(n));
    out.append(tty_small_notice(view, area.columns, area.rows));
    out.append("\x1b[0m");
    view.pen_known = false;
    view.at_column = view.at_row = -1;
  }
}

void cursor_place(TtyView& view, const TtyPage& page, const ViewArea& area, std::string& out) {
  const bool in_view = page.cursor_column >= view.left &&
                       page.cursor_column < view.left + area.columns &&
                       page.cursor_row >= view.top && page.cursor_row < view.top + area.rows;
  // The cursor shows only when it is visible, of a known shape and inside the shown area.
  // Otherwise the hide is written only if the cursor was shown.
  const int32_t shown = page.cursor_visible != 0 && page.cursor_shape != 0 && in_view ? 1 : 0;
  if (shown == 0) {
    if (view.cursor_shown != 0) out.append("\x1b[?25l");
    view.cursor_shown = 0;
    return;
  }
  // The shape is written only when it changes: 1 selects the block and 3 the underline.
  if (view.cursor_shape != page.cursor_shape) {
    // Blinking forms: the window's cursor blinks too.
    out.append(page.cursor_shape == TTY_CURSOR_BLOCK ? "\x1b[1 q" : "\x1b[3 q");
    view.cursor_shape = page.cursor_shape;
  }
  move_to(view, page.cursor_column, page.cursor_row, out);
  if (view.cursor_shown != 1) out.append("\x1b[?25h");
  view.cursor_shown = 1;
}

}  // namespace

void tty_view_reset(TtyView& view, int32_t terminal_columns, int32_t terminal_rows) {
  view.terminal_columns = terminal_columns;
  view.terminal_rows = terminal_rows;
  view.valid = false;
}

std::string tty_small_notice(const TtyView& view, int32_t view_columns, int32_t view_rows) {
  char text[160];
  std::snprintf(text, sizeof text,
                " terminal %dx%d is smaller than the %dx%d screen: rows %d-%d, columns %d-%d ",
                int(view.terminal_columns), int(view.terminal_rows), int(view.columns),
                int(view.rows), int(view.top + 1), int(view.top + view_rows),
                int(view.left + 1), int(view.left + view_columns));
  std::string notice(text);
  if (view.terminal_columns >= 0 && notice.size() > size_t(view.terminal_columns))
    notice.resize(size_t(view.terminal_columns));
  return notice;
}

void tty_text_present(TtyView& view, const TtyPage& page, std::string& out) {
  // A new page size, a new palette or a moved view origin clears valid first, so the branch below
  // repaints everything. Otherwise only changed rows and cells are written. The cursor is placed
  // last, so the terminal's cursor ends on the page's.
  const size_t bytes = size_t(page.columns) * size_t(page.rows) * 2;
  if (page.columns != view.columns || page.rows != view.rows || view.cells.size() != bytes) {
    view.cells.assign(page.cells, page.cells + bytes);
    view.columns = page.columns;
    view.rows = page.rows;
    view.valid = false;
  }
  if (std::memcmp(view.palette, page.palette, sizeof view.palette) != 0) {
    std::memcpy(view.palette, page.palette, sizeof view.palette);
    view.valid = false;
  }
  const ViewArea area = view_area(view, page);
  const int32_t top = origin_follow(view.top, page.cursor_row, area.rows, page.rows);
  const int32_t left = origin_follow(view.left, page.cursor_column, area.columns, page.columns);
  if (top != view.top || left != view.left) {
    view.top = top;
    view.left = left;
    view.valid = false;
  }
  // The phase is compared before the new one is stored; a flip rewrites every blinking cell even
  // when its bytes are unchanged.
  const bool blink_flipped = page.blink_phase != view.blink_phase;
  view.blink_phase = page.blink_phase;
  if (!view.valid) {
    repaint(view, page, area, out);
    // The copy is taken after the repaint, so the next pass compares against what was just
    // written.
    std::memcpy(view.cells.data(), page.cells, bytes);
    view.valid = true;
  } else {
    for (int32_t r = view.top; r < view.top + area.rows; ++r) {
      const size_t row_at = size_t(r) * size_t(page.columns) * 2;
      const size_t row_bytes = size_t(page.columns) * 2;
      // Whole rows are compared first, columns outside the view included, so unchanged rows are
      // skipped cheaply.
      if (!blink_flipped && std::memcmp(page.cells + row_at, view.cells.data() + row_at,
                                        row_bytes) == 0)
        continue;
      for (int32_t c = view.left; c < view.left + area.columns; ++c) {
        const size_t at = row_at + size_t(c) * 2;
        const bool same = page.cells[at] == view.cells[at] &&
                          page.cells[at + 1] == view.cells[at + 1];
        if (same && !(blink_flipped && (page.cells[at + 1] & 0x80) != 0)) continue;
        cell_write(view, page, c, r, area.columns, out);
      }
      // The whole row is recorded, columns outside the view too. Those columns can only come into
      // view by moving the origin, which clears valid and repaints them.
      std::memcpy(view.cells.data() + row_at, page.cells + row_at, row_bytes);
    }
  }
  cursor_place(view, page, area, out);
}
