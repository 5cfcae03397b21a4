// The screen-state restore of CHAIN reception: reads the tagged sections of the hand-over
// file and rebuilds the sender's screen with SCREEN, WIDTH, the font and palette
// statements, then each page's cells or pixels and its stored record. The stored records
// come from outside, so only their settings are taken, brought into range for this page.
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/chain_internal.h"
#include "runtime/frame/frame.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <cmath>
#include <cstring>

int64_t ChainPageBytesLimit = -1;

namespace {

// The largest width or height a record can hold.
constexpr int32_t SIZE_FIELD_LIMIT = 65535;

// One 32-bit little-endian word at the file's current position (0 when nothing could be
// read: a short file or a pending error reads as the end of the sections).
int32_t word_read(int32_t file_number) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  file_read_at(file_number, -1, bytes, 4);
  return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                 uint32_t(bytes[3]) << 24);
}

// Values no sender can have because no record holds them end the restore without a word:
// sizes beyond the record's 16-bit fields (or the test limit), pages above the last one.
// Anything else goes to the statement, and what it refuses (a size of 0, a page of -1) is
// that statement's error, reported at the first line with the file kept, as for a sender.
bool size_beyond_fields(int32_t width, int32_t height, int32_t bytes_per_pixel) {
  if (width > SIZE_FIELD_LIMIT || height > SIZE_FIELD_LIMIT) return true;
  return ChainPageBytesLimit >= 0 && width > 0 && height > 0 &&
         int64_t(width) * height * bytes_per_pixel > ChainPageBytesLimit;
}

bool page_beyond_fields(int32_t page) { return page > CHAIN_LAST_PAGE; }

int32_t clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

template <class Real>
Real finite_or(Real value, Real fallback) {
  return std::isfinite(value) ? value : fallback;
}

// The stored record's settings for a page whose own record is `own`: the result starts as the
// receiver's own record, and only the settings a hand-over carries are copied in from the
// stored one; identity, geometry, memory and every field not named here stay the
// receiver's. Each setting is then brought into the range this page allows, so no later
// PRINT, CLS or INPUT can be sent outside its cells or pixels.
static_assert(sizeof(ImageRecord) == 176,
              "a new record field: decide whether a hand-over carries it (record_in_range)");
ImageRecord record_in_range(const ImageRecord& own, const ImageRecord& stored) {
  ImageRecord r = own;
  r.foreground = stored.foreground;
  r.background = stored.background;
  r.draw_colour = stored.draw_colour;
  r.font = stored.font;
  r.view_top = stored.view_top;
  r.view_bottom = stored.view_bottom;
  r.cursor_column = stored.cursor_column;
  r.cursor_row = stored.cursor_row;
  r.cursor_visible = stored.cursor_visible;
  r.cursor_start = stored.cursor_start;
  r.cursor_stop = stored.cursor_stop;
  r.transparent_colour = stored.transparent_colour;
  r.blend_disabled = stored.blend_disabled;
  r.pending_newline = stored.pending_newline;
  r.print_mode = stored.print_mode;
  r.view_x1 = stored.view_x1;
  r.view_y1 = stored.view_y1;
  r.view_x2 = stored.view_x2;
  r.view_y2 = stored.view_y2;
  r.view_origin_x = stored.view_origin_x;
  r.view_origin_y = stored.view_origin_y;
  r.last_x = stored.last_x;
  r.last_y = stored.last_y;
  r.coord_mode = stored.coord_mode;
  r.window_scale_x = stored.window_scale_x;
  r.window_scale_y = stored.window_scale_y;
  r.window_offset_x = stored.window_offset_x;
  r.window_offset_y = stored.window_offset_y;
  r.window_x1 = stored.window_x1;
  r.window_y1 = stored.window_y1;
  r.window_x2 = stored.window_x2;
  r.window_y2 = stored.window_y2;
  r.draw_angle = stored.draw_angle;
  r.draw_scale = stored.draw_scale;

  // A loaded font (above 31) is the sender's, and a number that names no font is nobody's.
  if (!font_is_builtin(stored.font)) r.font = own.font;

  // Colours: text attributes take 5 foreground and 3 background bits (what COLOR allows);
  // palette images hold indexes inside their mask; 32-bit images take any colour.
  if (r.is_text) {
    r.foreground &= 31;
    r.background &= 7;
    r.draw_colour &= 31;
  } else if (r.bytes_per_pixel != 4) {
    r.foreground &= r.colour_mask;
    r.background &= r.colour_mask;
    r.draw_colour &= r.colour_mask;
  }
  if (r.bytes_per_pixel != 4 && r.transparent_colour != -1 &&
      (r.transparent_colour < 0 || r.transparent_colour > 255 ||
       uint32_t(r.transparent_colour) > r.colour_mask))
    r.transparent_colour = -1;

  // The text grid of this page in its font: the cursor inside it, the scrolling window
  // rows inside 1 to rows.
  int32_t font_width = font_cell_width(r.font);
  int32_t font_height = font_cell_height(r.font);
  int32_t columns = r.is_text || font_width == 0 ? r.width : r.width / font_width;
  int32_t rows = r.is_text || font_height == 0 ? r.height : r.height / font_height;
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  if (r.view_top < 1 || r.view_top > r.view_bottom || r.view_bottom > rows) {
    r.view_top = 1;
    r.view_bottom = int16_t(rows - 1 < 1 ? 1 : rows - 1);
  }
  r.cursor_column = int16_t(clamp(r.cursor_column, 1, columns));
  r.cursor_row = int16_t(clamp(r.cursor_row, 1, rows));
  r.cursor_visible = r.cursor_visible ? 1 : 0;
  r.cursor_start &= 31;
  r.cursor_stop &= 31;
  if (r.pending_newline > 2) r.pending_newline = 0;
  if (r.print_mode < 1 || r.print_mode > 3) r.print_mode = 3;
  r.blend_disabled = r.blend_disabled ? 1 : 0;

  // Graphics state: a viewport inside the surface, coordinates and scales that are numbers.
  bool viewport_inside = r.view_x1 >= 0 && r.view_x1 <= r.view_x2 && r.view_x2 < r.width &&
                         r.view_y1 >= 0 && r.view_y1 <= r.view_y2 && r.view_y2 < r.height;
  if (!viewport_inside) {
    r.view_x1 = own.view_x1;
    r.view_y1 = own.view_y1;
    r.view_x2 = own.view_x2;
    r.view_y2 = own.view_y2;
  }
  if (r.coord_mode > 2) r.coord_mode = 0;
  r.last_x = finite_or(r.last_x, own.last_x);
  r.last_y = finite_or(r.last_y, own.last_y);
  if (!std::isfinite(r.window_scale_x) || r.window_scale_x == 0) r.window_scale_x = own.window_scale_x;
  if (!std::isfinite(r.window_scale_y) || r.window_scale_y == 0) r.window_scale_y = own.window_scale_y;
  r.window_offset_x = finite_or(r.window_offset_x, own.window_offset_x);
  r.window_offset_y = finite_or(r.window_offset_y, own.window_offset_y);
  r.window_x1 = finite_or(r.window_x1, own.window_x1);
  r.window_y1 = finite_or(r.window_y1, own.window_y1);
  r.window_x2 = finite_or(r.window_x2, own.window_x2);
  r.window_y2 = finite_or(r.window_y2, own.window_y2);
  r.draw_angle = finite_or(r.draw_angle, own.draw_angle);
  r.draw_scale = finite_or(r.draw_scale, own.draw_scale);
  return r;
}

// One page section: SCREEN makes page p the active page (creating it), then its cells or
// pixels and its record follow. False when the restore must end.
bool page_restore(int32_t file_number) {
  int32_t page = word_read(file_number);
  if (page_beyond_fields(page)) return false;
  screen_set(0, 0, page, 0, SCREEN_GIVEN_ACTIVE_PAGE | SCREEN_GIVEN_VISUAL_PAGE);
  if (error_pending() || page >= PageTable.length || PageTable.slots[page] == 0) return false;
  ImageRecord* r = image_record(PageTable.slots[page]);
  // The page as the receiver made it decides how many bytes are its cells or pixels.
  file_read_at(file_number, -1, image_data(r),
               int64_t(r->width) * r->height * r->bytes_per_pixel);
  ImageRecord stored{};
  file_read_at(file_number, -1, &stored, int64_t(IMAGE_RECORD_SIZE));
  if (error_pending()) return false;
  ImageRecord restored = record_in_range(*r, stored);
  // A new cell size goes through the font statement, which holds the frame producer
  // while it changes a text screen.
  if (restored.font != r->font) font_select(restored.font, page, true);
  *r = restored;
  return true;
}

}  // namespace

void chain_screen_restore(int32_t file_number) {
  if (error_pending()) return;
  int32_t tag = word_read(file_number);
  if (tag == CHAIN_TAG_DOS_SCREEN) {
    // A classic mode number; a negative one would name an image of this process.
    int32_t mode = word_read(file_number);
    if (mode < 0) return;
    if (mode != 0) screen_set(mode, 0, 0, 0, SCREEN_GIVEN_MODE);
    tag = word_read(file_number);
    if (tag == CHAIN_TAG_TEXT_SIZE) {
      int32_t columns = word_read(file_number);
      int32_t rows = word_read(file_number);
      if (size_beyond_fields(columns, rows, 2)) return;
      width_set(0, columns, rows, 3);
      tag = word_read(file_number);
    }
  }
  if (tag == CHAIN_TAG_IMAGE_SCREEN) {
    int32_t mode = word_read(file_number);
    int32_t width = word_read(file_number);
    int32_t height = word_read(file_number);
    if (size_beyond_fields(width, height, mode == 32 ? 4 : mode == 0 ? 2 : 1)) return;
    screen_set(image_new(width, height, mode, true), 0, 0, 0, SCREEN_GIVEN_MODE);
    tag = word_read(file_number);
  }
  if (tag == CHAIN_TAG_FONT) {
    font_select(word_read(file_number), 0, false);
    tag = word_read(file_number);
  }
  while (tag == CHAIN_TAG_PAGE) {
    if (!page_restore(file_number)) return;
    tag = word_read(file_number);
  }
  if (tag == CHAIN_TAG_PAGES_SHOWN) {
    int32_t active = word_read(file_number);
    int32_t visual = word_read(file_number);
    if (page_beyond_fields(active) || page_beyond_fields(visual)) return;
    screen_set(0, 0, active, visual, SCREEN_GIVEN_ACTIVE_PAGE | SCREEN_GIVEN_VISUAL_PAGE);
    tag = word_read(file_number);
  }
  if (tag == CHAIN_TAG_PALETTE) {
    for (int32_t index = 0; index < 256; ++index)
      palette_set_entry(index, uint32_t(word_read(file_number)), 0, true);
    word_read(file_number);  // the end tag
  }
}
