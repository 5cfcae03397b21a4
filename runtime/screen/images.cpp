// Program images: making and freeing them, and the per-image settings (palette entries,
// alpha blending, the font) with the font metric queries. Copies are in image_copy.cpp.
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

// The slot of an optional handle: the WritePage when none is given. 0 after an error.
int32_t image_or_write_page(int32_t handle, bool given) {
  return given ? image_handle_resolve(handle) : WritePage.slot;
}

}  // namespace

int32_t image_new(int32_t width, int32_t height, int32_t mode, bool mode_given) {
  if (error_pending()) return 0;
  if (width <= 0 || height <= 0 || (mode_given && !mode_shape(mode))) {
    error_raise(5);
    return 0;
  }
  const ImageRecord* model = WritePage.record;
  if (!mode_given) mode = model->mode;
  int32_t slot = image_create(width, height, mode);
  if (slot == 0) return -1;
  ImageRecord* r = image_record(slot);
  if (!mode_given) {
    if (image_palette(model) && image_palette(r))
      std::memcpy(image_palette(r), image_palette(model), 256 * sizeof(uint32_t));
    image_font_set(r, model->font);
    r->foreground = model->foreground;
    r->background = model->background;
    r->transparent_colour = model->transparent_colour;
    r->blend_disabled = model->blend_disabled;
    r->print_mode = model->print_mode;
  }
  return -slot;
}

void image_free(int32_t handle, bool given) {
  if (error_pending()) return;
  int32_t slot = WritePage.slot;
  if (given) {
    if (handle >= 0) {
      error_raise(5);  // pages cannot be freed
      return;
    }
    slot = image_handle_resolve(handle);
    if (slot == 0) return;
  }
  if (image_record(slot)->flags & IMAGE_SCREEN_PAGE) {
    error_raise(5);
    return;
  }
  int32_t shown = load_acquire(DisplayPage.slot);
  if (slot == WritePage.slot) write_page_select(shown);
  if (slot == ReadPage.slot) read_page_select(shown);
  image_discard(slot);
}

void image_free_all() {
  for (int32_t slot = 2; slot < ImageTable.slot_count; ++slot) {
    const ImageRecord* r = image_record(slot);
    if (r->in_use && !(r->flags & IMAGE_SCREEN_PAGE)) image_free(-slot, true);
  }
}

void palette_set_entry(int32_t index, uint32_t value, int32_t handle, bool given) {
  if (error_pending()) return;
  int32_t slot = image_or_write_page(handle, given);
  if (slot == 0) return;
  uint32_t* palette = image_palette(image_record(slot));
  if (!palette || index < 0 || index > 255) {
    error_raise(5);
    return;
  }
  palette[index] = value;
}

void blend_enable(int32_t handle, bool given) {
  if (error_pending()) return;
  int32_t slot = image_or_write_page(handle, given);
  if (slot == 0) return;
  ImageRecord* r = image_record(slot);
  if (r->bytes_per_pixel != 4) {
    error_raise(5);
    return;
  }
  r->blend_disabled = 0;
}

void blend_disable(int32_t handle, bool given) {
  if (error_pending()) return;
  int32_t slot = image_or_write_page(handle, given);
  if (slot == 0) return;
  ImageRecord* r = image_record(slot);
  if (r->bytes_per_pixel == 4) r->blend_disabled = 1;
}

void font_select(int32_t font, int32_t handle, bool given) {
  if (error_pending()) return;
  if (!font_is_builtin(font) && !font_is_loaded(font)) {
    error_raise(258);
    return;
  }
  int32_t slot = image_or_write_page(handle, given);
  if (slot == 0) return;
  ImageRecord* r = image_record(slot);
  if (r->is_text && !(font_flags(font) & FONT_FLAG_MONOSPACE)) {
    error_raise(5);
    return;
  }
  if (r->is_text && (r->flags & IMAGE_SCREEN_PAGE)) {
    // Every page of a text screen changes cell size together; the producer must not
    // render a frame from half of them.
    frame_hold_begin();
    for (int32_t page = 0; page < PageTable.length; ++page)
      if (PageTable.slots[page]) image_record(PageTable.slots[page])->font = font;
    store_release(PreviousFrameValid, 0);
    frame_hold_end();
    return;
  }
  image_font_set(r, font);
}

namespace {

// Font metric of a given font (8, 14, 16 or a loaded font; error 258 otherwise) or of the
// WritePage's font.
int32_t font_metric(int32_t (*metric)(int32_t), int32_t font, bool given) {
  if (error_pending()) return 0;
  if (given) {
    if (font != 8 && font != 14 && font != 16 && !font_is_loaded(font)) {
      error_raise(258);
      return 0;
    }
  } else {
    font = WritePage.record->font;
  }
  return metric(font);
}

}  // namespace

int32_t font_width(int32_t font, bool given) { return font_metric(font_cell_width, font, given); }
int32_t font_height(int32_t font, bool given) { return font_metric(font_cell_height, font, given); }
