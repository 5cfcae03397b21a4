// The text cursor's shape: which pixel rows of a cell it covers, from the start and stop
// scan lines a program sets. The scan lines were counted on the adapters' own cell heights,
// so the rule maps the usual settings (an underline, a half block, a full block) onto
// whatever cell height the page's font has, with the underline one row above a 16-row
// cell's bottom, where the adapters drew it.
#include "runtime/display/page_view.h"

#include <algorithm>

CursorRows cursor_shape_rows(int32_t start, int32_t stop, int32_t cell_height) {
  const int32_t s = start, e = stop, ch = cell_height;
  const int32_t b = ch == 16 ? 14 : ch - 1;  // the underline row
  CursorRows rows{1, 0};                       // none
  if (e == 0 && s == 0) {
    rows = {0, 0};
  } else if (e == 0) {
    rows = {1, 0};
  } else if (e < s) {
    rows = {e, ch - 1};
  } else if (s == e && s <= 3) {
    rows = {s, s};
  } else if (s == e) {
    rows = {b, b};
  } else if (s >= 3) {
    if (e - s == 1) rows = {b - 1, b};
    else if (e - s == 2) rows = {b - 2, b};
    else rows = {ch - ch / 2, ch - 1};
  } else if (s <= 1) {
    rows = e <= 3 ? CursorRows{s, e} : CursorRows{s, ch - 1};
  } else if (e == 3) {  // s == 2 from here on
    rows = {2, 3};
  } else if (e == 4) {
    rows = {b - 2, b};
  } else {
    rows = {2, ch - 1};
  }
  // Only rows inside the cell.
  rows.first = std::max(rows.first, 0);
  rows.last = std::min(rows.last, ch - 1);
  return rows;
}
