// Text pages into frames. About thirty times a second, so incremental: the page's cells are
// compared with the cells as last rendered, the new frame starts from the previous one (only
// the rows in which the slot's old frame differs from it are copied), and only the cells that
// changed are drawn again, with the cells whose blink phase flipped and the cells the cursor
// enters, leaves or blinks on. The frame says which rows it drew, for the renderer's upload.
#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/errors/errors.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <cstdlib>
#include <cstring>

namespace {

// Everything one cell's drawing needs that stays the same across the page.
struct CellPainter {
  uint32_t* pixels;
  int32_t frame_width;
  int32_t font, cell_width, cell_height;
  bool doubled;
  int32_t blink_phase;
  CursorRows cursor_rows;
};

void cell_draw(const CellPainter& p, int32_t column, int32_t row, uint8_t code, uint8_t attr,
               bool with_cursor) {
  const uint32_t* palette = FrameCopy.palette;
  int32_t fg = attr & 15, bg = (attr >> 4) & 7;
  uint32_t cursor_colour = palette[fg];
  if ((attr & 0x80) && p.blink_phase == 1) fg = bg;  // blinking text in its hidden phase
  const uint32_t colours[2] = {palette[bg], palette[fg]};
  const uint8_t* glyph = font_glyph(p.font, code);
  uint32_t* top = p.pixels + size_t(row) * p.cell_height * p.frame_width +
                  size_t(column) * p.cell_width;
  for (int32_t y = 0; y < p.cell_height; ++y) {
    uint32_t* out = top + size_t(y) * p.frame_width;
    if (with_cursor && y >= p.cursor_rows.first && y <= p.cursor_rows.last) {
      for (int32_t x = 0; x < p.cell_width; ++x) out[x] = cursor_colour;
      continue;
    }
    if (!glyph) {  // a font without built-in glyphs: the cell as background
      for (int32_t x = 0; x < p.cell_width; ++x) out[x] = colours[0];
      continue;
    }
    const uint8_t* bits = glyph + 8 * y;
    if (p.doubled) {
      for (int32_t x = 0; x < p.cell_width; ++x) out[x] = colours[bits[x >> 1] != 0];
    } else {
      for (int32_t x = 0; x < p.cell_width; ++x) out[x] = colours[bits[x] != 0];
    }
  }
}

// CellCopy sized for the page; false when memory ran out (tried again next frame).
bool cells_copy_fit(size_t bytes, int32_t& valid) {
  if (FrameCopy.cells_size == bytes && FrameCopy.cells) return true;
  std::free(FrameCopy.cells);
  FrameCopy.cells = static_cast<uint8_t*>(frame_memory_allocate(bytes));
  FrameCopy.cells_size = FrameCopy.cells ? bytes : 1;
  valid = 0;
  return FrameCopy.cells != nullptr;
}

// The newest finished frame as the base of this one; false when it cannot serve. The slot
// may still hold an older frame whole: then only the rows in which that frame and the base
// differ are copied.
bool previous_frame_copy(SoftwareFrame& frame) {
  int32_t previous = frame_previous_find();
  if (previous < 0) {
    show_alert("Text Screen Update: Failed to locate previous frame's data for comparison");
    return false;
  }
  const SoftwareFrame& base = FrameRing[previous];
  // The cell copy describes the last text frame rendered; any other base (the renderer
  // still holding an older frame while that one was overwritten) would mix two pictures.
  if (load_relaxed(base.order) != FrameCopy.last_text_order) return false;
  if (base.width != frame.width || base.height != frame.height) return false;
  const size_t row_pixels = size_t(frame.width);
  int32_t first = 0, last = frame.height - 1;
  if (const FrameRowsSince* since = frame_history_find(FrameCopy.history, frame.content_order)) {
    first = since->first;
    last = since->last;
  }
  frame.content_order = 0;  // from here on the pixels hold no frame whole
  if (first <= last)
    std::memcpy(frame.pixels + size_t(first) * row_pixels, base.pixels + size_t(first) * row_pixels,
                size_t(last - first + 1) * row_pixels * 4);
  return true;
}

}  // namespace

TextFrameResult render_text_page(int32_t slot, const ImageRecord* page, int32_t width,
                                 int32_t height) {
  SoftwareFrame& frame = FrameRing[slot];
  const int32_t columns = page->width, rows = page->height;
  const uint8_t* cells = image_data(page);
  const uint32_t* page_palette = image_palette(page);
  if (cells == nullptr || page_palette == nullptr) return TEXT_FRAME_FAILED;
  int32_t valid = load_acquire(PreviousFrameValid);
  // After a frame that failed half-way the copies describe no frame at all.
  if (FrameCopy.last_text_order < 0) valid = 0;

  const size_t n = size_t(columns) * size_t(rows) * 2;
  if (!cells_copy_fit(n, valid)) {
    FrameCopy.last_text_order = -1;
    return TEXT_FRAME_FAILED;
  }
  const uint8_t* page_palette_bytes = reinterpret_cast<const uint8_t*>(page_palette);
  uint8_t* palette_copy = reinterpret_cast<uint8_t*>(FrameCopy.palette);
  if (valid == 0) {
    page_bytes_copy(palette_copy, page_palette_bytes, sizeof FrameCopy.palette);
  } else if (page_bytes_differ(page_palette_bytes, palette_copy, sizeof FrameCopy.palette)) {
    page_bytes_copy(palette_copy, page_palette_bytes, sizeof FrameCopy.palette);
    valid = 0;
  }
  bool changed = valid == 1 && page_bytes_differ(cells, FrameCopy.cells, n);

  // Text and cursor blink in one phase: a flip redraws the blinking cells and the cursor's.
  const int32_t phase = text_blink_phase(load_acquire(FrameCounter));
  const TextCursor cursor = page_cursor_read(page);
  const CursorCell at = text_cursor_cell(cursor, rows);
  const int32_t cx = at.column, cy = at.row;
  const int32_t last_cx = FrameCopy.last_cursor_column, last_cy = FrameCopy.last_cursor_row;
  const bool cursor_moved = cx != last_cx || cy != last_cy;
  const bool phase_flipped = phase != FrameCopy.last_phase;
  if (valid == 1 && (phase_flipped || cursor_moved)) changed = true;
  if (valid == 0) changed = true;
  if (!changed) return TEXT_FRAME_UNCHANGED;

  if (!frame_buffer_reserve(frame, width, height)) {
    FrameCopy.last_text_order = -1;  // the palette copy may be ahead of every frame
    return TEXT_FRAME_FAILED;
  }
  if (valid == 1 && !previous_frame_copy(frame)) valid = 0;
  frame.content_order = 0;  // the pixels are being drawn

  // Each cell is read once, so that what is drawn is what the copy records even while
  // PRINT writes the page.
  CellPainter painter{frame.pixels,
                      width,
                      page->font,
                      font_cell_width(page->font),
                      font_cell_height(page->font),
                      font_cell_width(page->font) > 8,  // glyph rows are 8 wide
                      phase,
                      cursor_shape_rows(cursor.start, cursor.stop, font_cell_height(page->font))};
  const size_t row_bytes = size_t(columns) * 2;
  uint8_t cell[2];
  int32_t first_drawn = rows, last_drawn = -1;  // text rows
  for (int32_t r = 0; r < rows; ++r) {
    // A row equal to its copy, without a blink flip or a cursor cell to redraw, keeps the
    // previous frame's pixels whole: one comparison instead of a test per cell.
    const bool cursor_row = (r == cy && phase_flipped) || (r == last_cy && cursor_moved);
    if (valid == 1 && !phase_flipped && !cursor_row &&
        !page_bytes_differ(cells + r * row_bytes, FrameCopy.cells + r * row_bytes, row_bytes))
      continue;
    for (int32_t c = 0; c < columns; ++c) {
      size_t at = (size_t(r) * columns + c) * 2;
      page_bytes_copy(cell, cells + at, 2);
      const uint8_t code = cell[0], attr = cell[1];
      uint8_t* copy = FrameCopy.cells + at;
      const bool here = c == cx && r == cy;
      const bool skip = valid == 1 && code == copy[0] && attr == copy[1] &&
                        (!(attr & 0x80) || !phase_flipped) && !(here && phase_flipped) &&
                        !(c == last_cx && r == last_cy && cursor_moved);
      if (skip) continue;
      copy[0] = code;
      copy[1] = attr;
      cell_draw(painter, c, r, code, attr, here && cursor.visible != 0 && phase == 1);
      if (first_drawn > r) first_drawn = r;
      last_drawn = r;
    }
  }

  // The rows drawn, in pixels, against the frame this one was drawn from; a frame drawn
  // whole says nothing against any other.
  if (valid == 1) {
    const int32_t ch = painter.cell_height;
    frame_history_advance(FrameCopy.history, FrameCopy.last_text_order,
                          last_drawn < 0 ? 1 : first_drawn * ch,
                          last_drawn < 0 ? 0 : (last_drawn + 1) * ch - 1);
  } else {
    frame_history_clear(FrameCopy.history);
  }
  for (int32_t i = 0; i < FRAME_HISTORY; ++i) frame.since[i] = FrameCopy.history[i];
  FrameCopy.last_phase = phase;
  FrameCopy.last_cursor_column = cx;
  FrameCopy.last_cursor_row = cy;
  FrameCopy.last_text_order = load_relaxed(frame.order);
  frame.content_order = FrameCopy.last_text_order;
  store_release(PreviousFrameValid, 1);
  return TEXT_FRAME_FILLED;
}
