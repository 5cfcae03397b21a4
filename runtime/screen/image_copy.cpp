// Copies of images and pages: a copy with memory of its own, and a copy made in storage that
// its caller keeps from one copy to the next (INPUT copies the page it edits twice at every
// INPUT, and new memory each time would be the only allocation of most statements).
#include "runtime/screen/screen_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t PALETTE_BYTES = 256 * sizeof(uint32_t);

size_t image_bytes(const ImageRecord* r) {
  return size_t(r->width) * r->height * r->bytes_per_pixel;
}

// A new slot whose record is `from`'s, with `from`'s cells or pixels and palette copied into
// `data` and `palette` (null when `from` has no palette). The record owns neither; the
// caller sets the flags of what it hands over.
int32_t image_copy_make(const ImageRecord* from, uint8_t* data, uint32_t* palette) {
  int32_t slot = image_slot_acquire();
  ImageRecord* r = image_record(slot);
  *r = *from;
  r->lock_record = 0;
  r->lock_id = 0;
  r->flags &= ~(IMAGE_DATA_OWNED | IMAGE_PALETTE_OWNED | IMAGE_SCREEN_PAGE);
  std::memcpy(data, image_data(from), image_bytes(from));
  image_data_set(r, data);
  if (palette) std::memcpy(palette, image_palette(from), PALETTE_BYTES);
  image_palette_set(r, palette);
  return slot;
}

// Room for `bytes` of cells or pixels and, when `palette`, a palette. What the storage
// already holds is kept when it is large enough; a smaller block is given back first.
bool image_copy_storage_reserve(ImageCopyStorage* storage, size_t bytes, bool palette) {
  if (bytes > storage->capacity) {
    std::free(storage->data);
    storage->data = static_cast<uint8_t*>(image_memory_alloc(bytes));
    storage->capacity = storage->data ? bytes : 0;
    if (!storage->data) return false;
  }
  if (palette && !storage->palette)
    storage->palette = static_cast<uint32_t*>(image_memory_alloc(PALETTE_BYTES));
  return !palette || storage->palette;
}

}  // namespace

int32_t image_copy(int32_t handle, int32_t target_mode, int32_t flags) {
  if (error_pending()) return 0;
  int32_t source = image_handle_resolve(handle);
  if (source == 0) return -1;
  const ImageRecord* from = image_record(source);
  if ((flags & 1) && target_mode != from->mode) {
    // The only conversion is a 32-bit image into a hardware image (target 33), and
    // hardware images do not exist in this run-time yet: refused like any other.
    error_raise(5);
    return -1;
  }
  auto* data = static_cast<uint8_t*>(image_memory_alloc(image_bytes(from)));
  if (!data) return -1;
  uint32_t* palette = nullptr;
  if (image_palette(from)) {
    palette = static_cast<uint32_t*>(image_memory_alloc(PALETTE_BYTES));
    if (!palette) {
      std::free(data);
      return -1;
    }
  }
  int32_t slot = image_copy_make(from, data, palette);
  image_record(slot)->flags |= IMAGE_DATA_OWNED | (palette ? IMAGE_PALETTE_OWNED : 0);
  return -slot;
}

int32_t image_copy_into(int32_t handle, ImageCopyStorage* storage) {
  if (error_pending()) return 0;
  int32_t source = image_handle_resolve(handle);
  if (source == 0) return -1;
  const ImageRecord* from = image_record(source);
  bool palette = image_palette(from) != nullptr;
  if (!image_copy_storage_reserve(storage, image_bytes(from), palette)) return -1;
  return -image_copy_make(from, storage->data, palette ? storage->palette : nullptr);
}

void image_copy_storage_release(ImageCopyStorage* storage) {
  std::free(storage->data);
  std::free(storage->palette);
  *storage = {};
}
