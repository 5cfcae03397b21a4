// The screen's characters as text for places other than the emulated screen: code page 437
// through the run-time's one table into UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

// The UTF-8 bytes of the character a cell shows (code 0 shows as a space); 1 to 3 bytes
// written to out, their number returned.
int32_t cell_utf8(uint8_t code, char out[4]);

// A row of cells (character, attribute pairs) as UTF-8 without its trailing blanks and with
// a new line at the end; returns the bytes written, at most capacity (a row that does not
// fit is cut at a character's end). capacity of columns * 3 + 1 always holds a row.
size_t row_utf8(const uint8_t* cells, int32_t columns, char* out, size_t capacity);
