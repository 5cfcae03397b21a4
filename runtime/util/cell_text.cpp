// Cells as UTF-8 text. No allocation: a crash may ask for the screen's last rows.
#include "runtime/util/cell_text.h"

#include "runtime/util/code_page.h"

int32_t cell_utf8(uint8_t code, char out[4]) {
  const char32_t c = code == 0 ? U' ' : unicode_from_cp437(code);
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = char(0xE0 | (c >> 12));
  out[1] = char(0x80 | ((c >> 6) & 0x3F));
  out[2] = char(0x80 | (c & 0x3F));
  return 3;
}

size_t row_utf8(const uint8_t* cells, int32_t columns, char* out, size_t capacity) {
  // Trailing cells holding a space or code 0 are trimmed, since code 0 also shows as a space.
  int32_t last = columns;
  while (last > 0 && (cells[2 * (last - 1)] == ' ' || cells[2 * (last - 1)] == 0)) --last;
  size_t used = 0;
  for (int32_t column = 0; column < last; ++column) {
    char bytes[4];
    const int32_t n = cell_utf8(cells[2 * column], bytes);
    // The + 1 keeps a byte for the new line, so a row is cut only at a character's end; with
    // capacity 4 and 2-byte characters, one character fits, then the new line, 3 bytes.
    if (used + size_t(n) + 1 > capacity) break;
    for (int32_t i = 0; i < n; ++i) out[used++] = bytes[i];
  }
  // Capacity 0 writes nothing and returns 0.
  if (used < capacity) out[used++] = '\n';
  return used;
}
