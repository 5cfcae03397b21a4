// Copying text from the window: dragging with the left button selects a rectangle of cells,
// drawn inverted over the picture while the button is held; letting go copies the cells'
// text (UTF-8, each row without its trailing blanks, rows joined by new lines) to the X
// selections. The program's own mouse entries arrive as ever; the selection only watches.
//
// THREADING: the drag, the highlight and the hand-over to the platform run on the window
// thread. The page's cells may only be read by the frame producer (MainLoopThread), which
// the page-rebuild handshake protects, so the copy is a request it serves on its next pass:
//   SelectionCopyState 0 -> 1: the window thread, after writing SelectionCopyRect (release);
//   1 -> 2: the producer reads the rectangle (acquire of 1), writes SelectionCopyText, then
//     stores 2 (release) and wakes the window;
//   2 -> 0: the window thread reads the text (acquire of 2) and offers it.
// So each of the two plain records has one writer at a time, ordered by the state word.
// SelectionPageColumns/Rows: written by the producer every pass, read by the window thread
// to turn pointer positions into cells; relaxed, since a size one pass old only misplaces a
// highlight for one frame (0: the page on display is not a text page, nothing is selected).
#include "runtime/display/display_internal.h"
#include "runtime/display/frame_production.h"
#include "runtime/display/renderer.h"
#include "runtime/platform/window_events.h"
#include "runtime/protocol/idle.h"
#include "runtime/screen/screen.h"
#include "runtime/util/cell_text.h"
#include "runtime/util/shared_word.h"

#include <GL/gl.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<int32_t> SelectionPageColumns{0};
std::atomic<int32_t> SelectionPageRows{0};
std::atomic<int32_t> SelectionCopyState{0};
CellRect SelectionCopyRect{};
std::string SelectionCopyText;

// Window thread: the drag in progress.
bool Dragging = false;
int32_t AnchorColumn = 0, AnchorRow = 0;  // the cell where the button went down
int32_t EndColumn = 0, EndRow = 0;        // the cell under the pointer now

// The cell under a window position, clamped to the page; false when no text page is shown.
bool cell_at(int32_t x, int32_t y, int32_t* column, int32_t* row) {
  const int32_t columns = load_relaxed(SelectionPageColumns);
  const int32_t rows = load_relaxed(SelectionPageRows);
  if (columns <= 0 || rows <= 0 || Viewport.width <= 0 || Viewport.height <= 0) return false;
  *column = std::clamp(int32_t(int64_t(x - Viewport.x0) * columns / Viewport.width), 0, columns - 1);
  *row = std::clamp(int32_t(int64_t(y - Viewport.y0) * rows / Viewport.height), 0, rows - 1);
  return true;
}

}  // namespace

CellRect cell_rect_of(int32_t column_a, int32_t row_a, int32_t column_b, int32_t row_b) {
  return {std::min(column_a, column_b), std::min(row_a, row_b), std::max(column_a, column_b),
          std::max(row_a, row_b)};
}

std::string cell_rect_text(const uint8_t* cells, int32_t columns, CellRect r) {
  std::string text;
  std::vector<char> row(size_t(r.right - r.left + 1) * 3 + 1);
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    const uint8_t* first = cells + (size_t(y) * size_t(columns) + size_t(r.left)) * 2;
    text.append(row.data(), row_utf8(first, r.right - r.left + 1, row.data(), row.size()));
  }
  if (!text.empty()) text.pop_back();  // rows are joined, not ended, by new lines
  return text;
}

void cell_selection_button(bool left, bool down, int32_t x, int32_t y) {
  if (!left) return;
  if (down) {
    Dragging = cell_at(x, y, &AnchorColumn, &AnchorRow);
    EndColumn = AnchorColumn;
    EndRow = AnchorRow;
    return;
  }
  if (!Dragging) return;
  Dragging = false;
  RedrawRequest = 1;
  cell_at(x, y, &EndColumn, &EndRow);
  // A click is not a selection: it must not replace what the user copied before.
  if (EndColumn == AnchorColumn && EndRow == AnchorRow) return;
  if (load_acquire(SelectionCopyState) != 0) return;  // the last copy is still on its way
  SelectionCopyRect = cell_rect_of(AnchorColumn, AnchorRow, EndColumn, EndRow);
  store_release(SelectionCopyState, 1);
  main_loop_wake();  // the producer may sleep while the program waits for a key
}

void cell_selection_motion(int32_t x, int32_t y) {
  if (!Dragging) return;
  int32_t column = 0, row = 0;
  if (!cell_at(x, y, &column, &row) || (column == EndColumn && row == EndRow)) return;
  EndColumn = column;
  EndRow = row;
  RedrawRequest = 1;
}

void cell_selection_draw() {
  const int32_t columns = load_relaxed(SelectionPageColumns);
  const int32_t rows = load_relaxed(SelectionPageRows);
  if (!Dragging || columns <= 0 || rows <= 0) return;
  const CellRect r = cell_rect_of(AnchorColumn, AnchorRow, EndColumn, EndRow);
  const double left = Viewport.x0 + double(r.left) * Viewport.width / columns;
  const double right = Viewport.x0 + double(r.right + 1) * Viewport.width / columns;
  const double top = Viewport.y0 + double(r.top) * Viewport.height / rows;
  const double bottom = Viewport.y0 + double(r.bottom + 1) * Viewport.height / rows;
  // Over the picture just drawn, in window pixels, every colour inverted; the renderer's
  // own state is given back as it was.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, WindowWidth, WindowHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, WindowWidth, WindowHeight);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_INVERT);
  glBegin(GL_QUADS);
  glVertex2d(left, top);
  glVertex2d(right, top);
  glVertex2d(right, bottom);
  glVertex2d(left, bottom);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void cell_selection_window_turn() {
  if (load_acquire(SelectionCopyState) != 2) return;
  if (!SelectionCopyText.empty())
    platform_selection_offer(SelectionCopyText.data(), SelectionCopyText.size());
  store_release(SelectionCopyState, 0);
}

void cell_selection_page_serve(const ImageRecord* page) {
  const bool text = page != nullptr && page->is_text == 1;
  const int32_t columns = text ? page->width : 0;
  const int32_t rows = text ? page->height : 0;
  store_relaxed(SelectionPageColumns, columns);
  store_relaxed(SelectionPageRows, rows);
  if (load_acquire(SelectionCopyState) != 1) return;
  CellRect r = SelectionCopyRect;
  SelectionCopyText.clear();
  if (columns > 0 && r.right < columns && r.bottom < rows) {
    std::vector<uint8_t> cells(size_t(columns) * size_t(rows) * 2);
    page_bytes_copy(cells.data(), image_data(page), cells.size());
    SelectionCopyText = cell_rect_text(cells.data(), columns, r);
  }
  store_release(SelectionCopyState, 2);
  platform_window_wake();
}
