// What a screen other than the window needs of the page on display: its bytes read while the
// program writes them, its cursor placed and blinking by the one rule the window's frames
// follow too, the cursor's shape, and a graphics page as pixels. The terminal includes this
// header and no other of the display's own.
#pragma once

#include <cstddef>
#include <cstdint>

struct ImageRecord;

// ---- Reads of the page the program thread is writing -------------------------------------
// The producer reads cells, pixels, palettes and cursor fields while PRINT and the drawing
// statements write them: a frame may show a half-written line, which the next corrects.
// These are those reads, and the only ones. page_bytes_differ is true when the copy differed.
bool page_bytes_differ(const uint8_t* page, const uint8_t* copy, size_t bytes);
void page_bytes_copy(uint8_t* to, const uint8_t* page, size_t bytes);

// The cursor fields of a text page, as one read.
struct TextCursor {
  int32_t visible, column, row, start, stop, pending_newline;
};
TextCursor page_cursor_read(const ImageRecord* page);

// ---- The cursor's cell and the blink -----------------------------------------------------
// The blink phase of text (blinking characters hidden, the cursor shown) for a count of frame
// opportunities: 1 in the second half of every eight, 0 otherwise. One phase serves both.
int32_t text_blink_phase(int32_t frame_counter);

// Where the cursor stands on a page of `rows` rows, 0-based: after a line filled to its last
// column it waits at the start of the next row, except on the last row.
struct CursorCell {
  int32_t column, row;
};
CursorCell text_cursor_cell(const TextCursor& cursor, int32_t rows);

// The pixel rows of a text cell that the cursor covers, from the page's cursor start and
// stop scan lines and the cell height: rows first to last, none when first > last.
struct CursorRows {
  int32_t first, last;
};
CursorRows cursor_shape_rows(int32_t start, int32_t stop, int32_t cell_height);

// ---- A graphics page as pixels -----------------------------------------------------------
// The page made into a frame, as the window would show it. `fresh` is false when the picture
// is the one the last call gave. The pixels stay valid until the next call.
struct PagePicture {
  const uint32_t* pixels;  // width x height, rows top down, 0xAARRGGBB
  int32_t width, height;
  bool fresh;
};
// MainLoopThread, inside the frame handshake. False when there is no picture to give.
bool page_picture_take(ImageRecord* page, PagePicture* picture);
