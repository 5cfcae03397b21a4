// The presenter: at every frame opportunity, a copy of the page on display goes to the
// terminal through the text view (or, for a graphics page, its frame as half blocks).
//
// THREADING: MainLoopThread only, inside the frame handshake; the page's cells are read
// through the producer's excused reads, once, into a copy that the view compares with.
#include "runtime/terminal/tty_frame.h"

#include "runtime/display/display.h"
#include "runtime/display/page_view.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen.h"
#include "runtime/terminal/tty_picture.h"
#include "runtime/terminal/tty_shared.h"
#include "runtime/terminal/tty_text.h"
#include "runtime/util/shared_word.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

TtyView View;
TtyPicture Picture;
std::vector<uint8_t> CellsRead;
uint32_t PaletteRead[256];
std::string Output;
int32_t RepaintsSeen = -1;

int32_t cursor_shape_of(const TextCursor& cursor, int32_t font) {
  int32_t height = font_cell_height(font);
  if (height <= 0) height = 16;
  const CursorRows rows = cursor_shape_rows(cursor.start, cursor.stop, height);
  if (rows.first > rows.last) return 0;
  return rows.last - rows.first + 1 >= height / 2 ? TTY_CURSOR_BLOCK : TTY_CURSOR_UNDERLINE;
}

void text_present(const ImageRecord* page) {
  const uint8_t* cells = image_data(page);
  const uint32_t* palette = image_palette(page);
  if (cells == nullptr || palette == nullptr || page->width <= 0 || page->height <= 0) return;
  const size_t bytes = size_t(page->width) * size_t(page->height) * 2;
  CellsRead.resize(bytes);
  page_bytes_copy(CellsRead.data(), cells, bytes);
  page_bytes_copy(reinterpret_cast<uint8_t*>(PaletteRead),
                  reinterpret_cast<const uint8_t*>(palette), sizeof PaletteRead);
  const TextCursor cursor = page_cursor_read(page);
  const CursorCell at = text_cursor_cell(cursor, page->height);
  const TtyPage copy{CellsRead.data(),
                     PaletteRead,
                     page->width,
                     page->height,
                     cursor.visible,
                     at.column,
                     at.row,
                     cursor_shape_of(cursor, page->font),
                     text_blink_phase(load_acquire(FrameCounter))};
  tty_text_present(View, copy, Output);
}

}  // namespace

void tty_frame_prepare(ColourDepth depth) {
  View.depth = depth;
  Output.reserve(1 << 16);
}

void tty_frame_present(ImageRecord* page) {
  if (page == nullptr) return;
  const int32_t repaints = load_acquire(TerminalRepaints);
  if (repaints != RepaintsSeen) {
    RepaintsSeen = repaints;
    tty_view_reset(View, load_relaxed(TerminalColumns), load_relaxed(TerminalRows));
    tty_picture_reset(Picture, load_relaxed(TerminalColumns), load_relaxed(TerminalRows));
  }
  Output.clear();
  if (page->is_text) {
    text_present(page);
  } else {
    // The text view's picture of the terminal is gone once a picture is drawn over it.
    View.valid = false;
    tty_picture_present(Picture, page, Output);
  }
  if (page->is_text) Picture.valid = false;
  if (Output.empty()) return;
  std::lock_guard<std::mutex> guard(TerminalWriteLock);
  // A box is up: what would have been written is written in full once it is down. A box
  // that closed since this pass began has asked for a repaint (before it read as closed):
  // the next pass draws the whole screen, over every trace of the box.
  if (load_acquire(TerminalBoxOpen) != 0) return;
  if (load_acquire(TerminalRepaints) != RepaintsSeen) return;
  platform_write_all(STDOUT_FILENO, Output.data(), Output.size());
}
