// Setting up records for a mode, and the two ways of making one: over memory that belongs
// to someone else (image_wrap, the pages inside DosMemory) or with memory of its own
// (image_create).
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen_internal.h"

#include <cstring>

// Text records count rows in cells, so height is already the row count; pixel records divide by
// the font's cell height (480 high with a 16-pixel font gives 30) and fall back to the pixel
// height when the font reports none.
int32_t image_rows(const ImageRecord* r) {
  if (r->is_text) return r->height;
  int32_t fh = font_cell_height(r->font);
  return fh > 0 ? r->height / fh : r->height;
}

int32_t image_columns(const ImageRecord* r) {
  if (r->is_text) return r->width;
  int32_t fw = font_cell_width(r->font);
  return fw > 0 ? r->width / fw : r->width;
}

void text_cells_fill(uint8_t* cells, size_t count, uint8_t attribute) {
  // Whole 64-byte blocks of the pattern: fixed-size copies that compile to a few wide
  // stores each, nearly as fast as memset.
  uint8_t block[64];
  for (size_t i = 0; i < sizeof block; i += 2) {
    block[i] = ' ';
    block[i + 1] = attribute;
  }
  // Each cell is a character byte and an attribute byte; 2000 cells are 4000 bytes, which is 62
  // whole blocks (3968 bytes) and then a 32-byte tail.
  size_t bytes = count * 2, done = 0;
  for (; done + sizeof block <= bytes; done += sizeof block) std::memcpy(cells + done, block, sizeof block);
  std::memcpy(cells + done, block, bytes - done);
}

// Changing the font changes the row count, so the cursor goes home and the view runs from row 1 to
// one row above the last, never below 1 (30 rows give a bottom of 29).
void image_font_set(ImageRecord* r, int32_t font) {
  r->font = font;
  cursor_field_store(r->cursor_column, 1);
  cursor_field_store(r->cursor_row, 1);
  cursor_field_store(r->pending_newline, 0);
  r->view_top = 1;
  int32_t rows = image_rows(r);
  r->view_bottom = int16_t(rows - 1 < 1 ? 1 : rows - 1);
}

// The mode must be in the mode table, since its shape is read without a check; image_wrap ensures
// this through image_size_valid.
void image_record_setup(ImageRecord* r, int32_t width, int32_t height, int32_t mode) {
  const ModeShape* m = mode_shape(mode);
  // Identity and memory stay; every other field starts afresh.
  ImageRecord kept = *r;
  std::memset(r, 0, sizeof *r);
  r->lock_record = kept.lock_record;
  r->lock_id = kept.lock_id;
  r->in_use = kept.in_use;
  r->data = kept.data;
  r->flags = kept.flags;
  r->palette = kept.palette;

  r->is_text = m->is_text;
  r->width = uint16_t(width);
  r->height = uint16_t(height);
  r->bytes_per_pixel = m->bytes_per_pixel;
  r->bits_per_pixel = m->bits_per_pixel;
  // Shifting by 32 is undefined, so 32-bit modes get the full mask directly; 4 bits give 15.
  r->colour_mask = m->bits_per_pixel == 32 ? 0xFFFFFFFFu : (1u << m->bits_per_pixel) - 1;
  r->mode = uint16_t(mode);
  r->foreground = m->foreground;
  r->background = mode == 32 ? 0xFF000000u : 0;
  r->draw_colour = r->foreground;
  r->print_mode = 3;
  r->draw_angle = 0.0;
  r->draw_scale = 1.0;
  if (m->is_text) {
    cursor_field_store(r->cursor_visible, 0);
    cursor_field_store(r->cursor_start, 4);
    cursor_field_store(r->cursor_stop, 4);
  } else {
    r->last_x = float(width) / 2.0f;
    r->last_y = float(height) / 2.0f;
    r->view_x2 = width - 1;
    r->view_y2 = height - 1;
    r->window_scale_x = 1.0f;
    r->window_scale_y = 1.0f;
    r->window_x2 = float(width - 1);
    r->window_y2 = float(height - 1);
  }
  // Mode 32 keeps the zero left by the memset.
  if (mode != 32) r->transparent_colour = -1;
  // Runs last because the view rows depend on the height just set.
  image_font_set(r, m->font);
}

int32_t image_make(uint8_t* data, uint32_t* palette, int32_t width, int32_t height,
                   int32_t mode) {
  int32_t slot = image_slot_acquire();
  ImageRecord* r = image_record(slot);
  // Data and palette go in first because the setup keeps both fields.
  image_data_set(r, data);
  image_palette_set(r, palette);
  image_record_setup(r, width, height, mode);
  default_palette_load(r);
  return slot;
}

// The memory stays its owner's; only a palette made here, for modes other than 32, is owned.
// Returns 0 for an invalid size or a failed allocation.
int32_t image_wrap(uint8_t* memory, int32_t width, int32_t height, int32_t mode) {
  if (!image_size_valid(width, height, mode)) return 0;
  uint32_t* palette = nullptr;
  if (mode != 32) {
    palette = static_cast<uint32_t*>(image_memory_alloc(256 * sizeof(uint32_t)));
    if (!palette) return 0;
  }
  int32_t slot = image_make(memory, palette, width, height, mode);
  if (palette) image_record(slot)->flags |= IMAGE_PALETTE_OWNED;
  return slot;
}

int32_t image_create(int32_t width, int32_t height, int32_t mode) {
  int32_t slot = image_wrap(nullptr, width, height, mode);
  if (slot == 0) return 0;
  ImageRecord* r = image_record(slot);
  size_t cells = size_t(width) * size_t(height);
  auto* data = static_cast<uint8_t*>(image_memory_alloc(cells * r->bytes_per_pixel));
  // Discarding frees the owned palette and gives the slot back.
  if (!data) {
    image_discard(slot);
    return 0;
  }
  // Text cells start as blanks; pixel memory is already zero from image_memory_alloc.
  if (r->is_text) text_cells_fill(data, cells, BLANK_CELL >> 8);
  image_data_set(r, data);
  r->flags |= IMAGE_DATA_OWNED;
  return slot;
}
