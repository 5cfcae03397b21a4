// A text page on a terminal: the bytes that bring the terminal from what it shows to what
// the page shows, cells addressed one by one, so that a typed character costs the cell and
// the cursor and an unchanged page costs nothing. Works on a copy of the page, not the page.
#pragma once

#include "runtime/terminal/tty_colour.h"

#include <cstdint>
#include <string>
#include <vector>

enum : int32_t { TTY_CURSOR_UNDERLINE = 1, TTY_CURSOR_BLOCK = 2 };

// What the page shows, as one consistent copy.
struct TtyPage {
  const uint8_t* cells;     // columns x rows (character, attribute), row-major
  const uint32_t* palette;  // 256 entries, 0xAARRGGBB
  int32_t columns, rows;
  int32_t cursor_visible;
  int32_t cursor_column, cursor_row;  // 0-based cell the cursor is drawn on
  int32_t cursor_shape;               // TTY_CURSOR_*
  int32_t blink_phase;                // 1: blinking characters are hidden
};

// What the terminal shows, as last written. Owned by the one thread that presents.
struct TtyView {
  ColourDepth depth = ColourDepth::TRUE_COLOUR;
  int32_t terminal_columns = 80, terminal_rows = 25;
  bool valid = false;  // false: the next present repaints everything
  std::vector<uint8_t> cells;
  uint32_t palette[256] = {};
  int32_t columns = 0, rows = 0;
  int32_t blink_phase = 0;
  int32_t top = 0, left = 0;  // the page cell in the terminal's top-left corner
  // Where the terminal's cursor stands, in page cells; -1 when not known.
  int32_t at_column = -1, at_row = -1;
  bool pen_known = false;
  uint32_t pen_foreground = 0, pen_background = 0;
  int32_t cursor_shown = -1;  // -1 not known
  int32_t cursor_shape = 0;   // 0 not known
};

// The terminal's size changed, or something else drew on it: the next present repaints.
void tty_view_reset(TtyView& view, int32_t terminal_columns, int32_t terminal_rows);

// Appends to out what brings the terminal to the page (nothing when nothing changed).
void tty_text_present(TtyView& view, const TtyPage& page, std::string& out);

// The one-line notice of a terminal too small for the page, cut to the terminal's width.
std::string tty_small_notice(const TtyView& view, int32_t view_columns, int32_t view_rows);
