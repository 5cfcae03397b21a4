// Helpers shared by the files of the screen subsystem only: per-mode record set-up, handle
// resolution, page selection, image memory, the frame-production hold and text geometry.
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <array>
#include <cstddef>
#include <cstdint>

// ---- The bell ----------------------------------------------------------------------------
// BEEP's and CHR$(7)'s pause; draws nothing and moves no cursor.
void bell_sound();

// ---- Modes -------------------------------------------------------------------------------
struct ModeShape {
  int32_t mode;
  uint8_t is_text;
  uint8_t bytes_per_pixel;
  uint8_t bits_per_pixel;
  uint32_t foreground;
  int32_t font;
};
// The initial state of a mode, or null for a number that is not a mode.
const ModeShape* mode_shape(int32_t mode);

// Largest surfaces a record can describe: cells are addressed by 16-bit signed cursor
// fields, pixels by the 16-bit width and height.
constexpr int32_t TEXT_SIZE_LIMIT = 32767;
constexpr int32_t PIXEL_SIZE_LIMIT = 65535;
bool image_size_valid(int32_t width, int32_t height, int32_t mode);

// Sets every field of a record for its mode (the slot's in_use and memory are kept):
// colours, font, cursor, scrolling window, graphics state.
void image_record_setup(ImageRecord* r, int32_t width, int32_t height, int32_t mode);
// A record for a mode over the given memory and palette (either may be null), with the
// mode's default palette loaded; the caller records what it owns in `flags`.
int32_t image_make(uint8_t* data, uint32_t* palette, int32_t width, int32_t height,
                   int32_t mode);
// Fills `count` text cells with blanks (character 32) in the attribute.
void text_cells_fill(uint8_t* cells, size_t count, uint8_t attribute);
// Sets the font, the cursor to (1, 1) and the scrolling window to rows 1 to rows - 1.
void image_font_set(ImageRecord* r, int32_t font);
// Text rows of a surface: its height for text, height / font height for pixels.
int32_t image_rows(const ImageRecord* r);
// Character columns: width for text, width / font width for pixels (width with a
// proportional font, whose cursor column counts pixels).
int32_t image_columns(const ImageRecord* r);
// Text attribute of a foreground and background (bit 4 of the foreground blinks).
inline uint8_t text_attribute(uint32_t foreground, uint32_t background) {
  return uint8_t((background & 7) * 16 + (foreground & 0x10) * 8 + (foreground & 15));
}

// ---- Memory ------------------------------------------------------------------------------
// Zeroed memory for images, or null; honours ImageMemoryFault.
void* image_memory_alloc(size_t bytes);
// Frees the record's owned data and palette (by its flags) and clears the pointers.
void image_memory_release(ImageRecord* r);
// Frees a record's owned memory and releases its slot.
void image_discard(int32_t slot);

// ---- Handles and selections ---------------------------------------------------------------
// The slot of a handle: -h for h < 0 (error 258 when not a valid image), page_get(h)
// otherwise (error 7 when the page cannot be made). 0 after an error.
int32_t image_handle_resolve(int32_t handle);
// True when slot s is below slot_count and in use.
bool image_slot_valid(int32_t slot);
void write_page_select(int32_t slot);
void read_page_select(int32_t slot);
void display_page_select(int32_t slot);
// Re-reads the three cached record pointers (records never move; kept for start-up).
void page_selections_refresh();

// ---- Frame production hold ---------------------------------------------------------------
// Stops frame production around a change of the screen pages (only when frames are
// produced automatically and the threads run); nested holds are absorbed.
void frame_hold_begin();
void frame_hold_end();

// ---- Pixels ------------------------------------------------------------------------------
void pixel_write_on(ImageRecord* r, int32_t x, int32_t y, uint32_t colour);
void rect_fill_on(ImageRecord* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint32_t colour);

// ---- Screen pages ------------------------------------------------------------------------
// Grows the page table to `length` entries (new entries 0); false when it cannot. Never
// allocates while `length` is within the capacity.
bool page_table_ensure(int32_t length);
// Releases every screen page but the one in slot `keep` (page 0's program image, when the
// screen is one, survives as an ordinary image); the kept page becomes page 0, keeps the
// palette it shows, and the read and display selections of released pages move to it.
// Call under the frame hold. False, with nothing changed, when the kept page needs a
// palette of its own and its memory cannot be obtained.
bool screen_pages_release_except(int32_t keep);

// ---- Text output -------------------------------------------------------------------------
// Codes that PRINT acts on instead of drawing them; every other code is a glyph.
inline constexpr std::array<bool, 256> PRINT_CONTROL_CODES = [] {
  std::array<bool, 256> t{};
  for (int c : {7, 9, 10, 11, 12, 13, 28, 29, 30, 31}) t[size_t(c)] = true;
  return t;
}();
// How many characters from `chars` on are glyphs, up to the first control code.
int32_t text_run_length(const uint8_t* chars, int32_t length);
// True when PRINT may write a run of glyphs on the record in one pass: a text page without
// printer diversion, with no pending new line, its cursor on a cell of the page and a
// scrolling window that lies inside it.
bool text_run_ready(const ImageRecord* r);
// Prints `count` glyphs (count >= 1, all from text_run_length) on a record that
// text_run_ready accepts, exactly as one at a time would: wrapping at the right edge,
// scrolling the window, and, when `may_park` (the text's last character, no new line to
// follow), parking the cursor in the last column. True when the run ended with a new line.
bool text_run_print(ImageRecord* r, const uint8_t* chars, int32_t count, bool may_park);
