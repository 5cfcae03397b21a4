// Screen pages: the page table, pages created on demand, the write, read and display
// selections, PCOPY, and releasing the pages of a screen that WIDTH reshapes.
#include "runtime/screen/screen_internal.h"

#include <cstdlib>
#include <cstring>

bool page_table_ensure(int32_t length) {
  if (length <= PageTable.length) return true;
  if (length > PageTable.capacity) {
    // Fresh zeroed memory rather than realloc, so that a long table costs only what it uses.
    auto* slots = static_cast<int32_t*>(std::calloc(size_t(length), sizeof(int32_t)));
    if (!slots) return false;
    std::memcpy(slots, PageTable.slots, sizeof(int32_t) * size_t(PageTable.length));
    std::free(PageTable.slots);
    PageTable.slots = slots;
    PageTable.capacity = length;
  } else {
    std::memset(PageTable.slots + PageTable.length, 0,
                sizeof(int32_t) * size_t(length - PageTable.length));
  }
  PageTable.length = length;
  return true;
}

int32_t page_get(int32_t page) {
  if (page < 0 || page == INT32_MAX || !page_table_ensure(page + 1)) return 0;
  if (PageTable.slots[page] != 0) return PageTable.slots[page];
  int32_t first = PageTable.slots[0];
  if (first == 0) return 0;
  const ImageRecord* zero = image_record(first);
  int32_t slot = image_create(zero->width, zero->height, zero->mode);
  if (slot == 0) return 0;
  ImageRecord* r = image_record(slot);
  if (zero->mode != 32) {
    // All pages of a screen show page 0's palette.
    std::free(image_palette(r));
    r->flags &= ~IMAGE_PALETTE_OWNED;
    image_palette_set(r, image_palette(zero));
  }
  r->flags |= IMAGE_SCREEN_PAGE;
  image_font_set(r, zero->font);
  PageTable.slots[page] = slot;
  return slot;
}

void set_write_page(int32_t handle) {
  if (error_pending()) return;
  int32_t slot = image_handle_resolve(handle);
  if (slot) write_page_select(slot);
}

void set_read_page(int32_t handle) {
  if (error_pending()) return;
  int32_t slot = image_handle_resolve(handle);
  if (slot) read_page_select(slot);
}

int32_t get_write_page() { return -WritePage.slot; }
int32_t get_read_page() { return -ReadPage.slot; }
int32_t get_display_page() { return -load_acquire(DisplayPage.slot); }

void page_copy(int32_t source, int32_t target) {
  if (error_pending()) return;
  int32_t slots[2] = {0, 0};
  int32_t handles[2] = {source, target};
  for (int i = 0; i < 2; ++i) {
    int32_t h = handles[i];
    if (h >= 0) {
      slots[i] = page_get(h);
      if (slots[i] == 0) {
        error_raise(7);
        return;
      }
    } else {
      slots[i] = h == INT32_MIN ? -1 : -h;
      if (!image_slot_valid(slots[i])) {
        error_raise(5);
        return;
      }
    }
  }
  if (slots[0] == slots[1]) return;
  const ImageRecord* from = image_record(slots[0]);
  ImageRecord* to = image_record(slots[1]);
  bool same_shape = from->bytes_per_pixel == to->bytes_per_pixel &&
                    from->width == to->width && from->height == to->height;
  bool mask_fits = from->bytes_per_pixel != 1 || to->colour_mask >= from->colour_mask;
  if (!same_shape || !mask_fits) {
    error_raise(5);
    return;
  }
  std::memmove(image_data(to), image_data(from),
               size_t(from->width) * from->height * from->bytes_per_pixel);
}

bool screen_pages_release_except(int32_t keep) {
  ImageRecord* kept = image_record(keep);
  int32_t first = PageTable.slots[0];
  if (first && first != keep && image_palette(kept) &&
      image_palette(kept) == image_palette(image_record(first))) {
    // The kept page shows page 0's palette, which goes with page 0: a program image that
    // survives keeps its own, so the kept page needs a copy; a released page hands its
    // palette over.
    if (ScreenIsImage) {
      auto* copy = static_cast<uint32_t*>(image_memory_alloc(256 * sizeof(uint32_t)));
      if (!copy) return false;
      std::memcpy(copy, image_palette(kept), 256 * sizeof(uint32_t));
      image_palette_set(kept, copy);
    } else {
      image_record(first)->flags &= ~IMAGE_PALETTE_OWNED;
    }
    kept->flags |= IMAGE_PALETTE_OWNED;
  }
  for (int32_t page = 0; page < PageTable.length; ++page) {
    int32_t slot = PageTable.slots[page];
    PageTable.slots[page] = 0;
    if (slot == 0 || slot == keep) continue;
    if (page == 0 && ScreenIsImage) {
      image_record(slot)->flags &= ~IMAGE_SCREEN_PAGE;  // the program's image survives
      ScreenIsImage = 0;
    } else {
      image_discard(slot);
    }
  }
  // The kept page is the screen's only page now, so it is page 0.
  PageTable.slots[0] = keep;
  ActivePageNumber = 0;
  if (!image_record(ReadPage.slot)->in_use) read_page_select(keep);
  if (!image_record(load_acquire(DisplayPage.slot))->in_use) display_page_select(keep);
  return true;
}
