// Graphics pages into frames: 32-bit pages by copying their pixels, palette pages by looking
// every pixel up in the page's palette. An unchanged page costs one comparison.
#include "runtime/display/frame_production.h"
#include "runtime/protocol/clock.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

bool direct_page_unchanged(const DirectPageCompare& c) {
  if (c.force_full_frame != 0 || c.previous == nullptr || c.previous_frame_valid != 1)
    return false;
  const int64_t bytes = int64_t(c.width) * c.height * 4;
  if (int64_t(c.previous->width) * c.previous->height * 4 != bytes) return false;
  return !page_bytes_differ(c.page_pixels, reinterpret_cast<const uint8_t*>(c.previous->pixels),
                            size_t(bytes));
}

bool palette_page_unchanged(const PalettePageCompare& c) {
  return c.force_full_frame == 0 && c.pixels_equal && c.palette_equal &&
         c.previous_frame_valid == 1;
}

namespace {

// Mode 10's four attributes blink between pseudo-colours every 512 ms: entries 4 to 7 of
// its palette say which of the nine, entries 0 to 3 are what is shown. Entries 0 to 3 are
// the producer's to keep in step, as the adapter's were; it writes only on a change, word by
// word, so a program reading them sees one phase or the other.
void screen10_phase_apply(uint32_t* palette) {
  const int32_t phase = (clock_ms() & 0x200) != 0 ? 1 : 0;
  for (int32_t i = 0; i < 4; ++i) {
    uint32_t pick = std::atomic_ref<uint32_t>(palette[4 + i]).load(std::memory_order_relaxed);
    uint32_t shown = pick < 9 ? Screen10BlinkColours[phase][pick] : 0xFF000000u;
    std::atomic_ref<uint32_t> entry(palette[i]);
    if (entry.load(std::memory_order_relaxed) != shown) store_relaxed(entry, shown);
  }
}

bool direct_page_render(SoftwareFrame& frame, const ImageRecord* page) {
  int32_t previous = frame_previous_find();
  DirectPageCompare compare{load_acquire(ForceFullFrame), load_acquire(PreviousFrameValid),
                            previous < 0 ? nullptr : &FrameRing[previous], image_data(page),
                            page->width, page->height};
  if (direct_page_unchanged(compare)) return false;
  if (!frame_buffer_reserve(frame, page->width, page->height)) return false;
  page_bytes_copy(reinterpret_cast<uint8_t*>(frame.pixels), image_data(page),
                  size_t(page->width) * page->height * 4);
  return true;
}

bool palette_page_render(SoftwareFrame& frame, ImageRecord* page) {
  uint32_t* page_palette = image_palette(page);
  if (page_palette == nullptr) return false;
  if (page->mode == 10) screen10_phase_apply(page_palette);
  const size_t n = size_t(page->width) * page->height;
  const size_t colours = page->bits_per_pixel >= 8 ? 256 : size_t(1) << page->bits_per_pixel;
  const uint8_t* pixels = image_data(page);
  const uint8_t* palette_bytes = reinterpret_cast<const uint8_t*>(page_palette);
  uint8_t* palette_copy = reinterpret_cast<uint8_t*>(FrameCopy.palette);

  bool pixels_equal = false;
  if (n != FrameCopy.pixels_size || FrameCopy.pixels == nullptr) {
    std::free(FrameCopy.pixels);
    FrameCopy.pixels = static_cast<uint8_t*>(frame_memory_allocate(n));
    FrameCopy.pixels_size = FrameCopy.pixels ? n : 1;
    if (!FrameCopy.pixels) return false;
  } else {
    pixels_equal = !page_bytes_differ(pixels, FrameCopy.pixels, n);
  }
  PalettePageCompare compare{load_acquire(ForceFullFrame), load_acquire(PreviousFrameValid),
                             pixels_equal,
                             pixels_equal && !page_bytes_differ(palette_bytes, palette_copy,
                                                                colours * 4)};
  if (palette_page_unchanged(compare)) return false;
  if (!frame_buffer_reserve(frame, page->width, page->height)) {
    FrameCopy.pixels_size = 1;  // the copy no longer describes a frame: redraw next time
    return false;
  }
  page_bytes_copy(FrameCopy.pixels, pixels, n);
  page_bytes_copy(palette_copy, palette_bytes, colours * 4);
  for (size_t i = 0; i < n; ++i) frame.pixels[i] = FrameCopy.palette[FrameCopy.pixels[i]];
  return true;
}

}  // namespace

bool render_graphics_page(int32_t slot, ImageRecord* page) {
  SoftwareFrame& frame = FrameRing[slot];
  // Whatever the pixels held, they are about to be written whole or not at all, and a
  // graphics frame says no rows against another.
  frame.content_order = 0;
  frame_history_clear(frame.since);
  bool filled = page->bits_per_pixel == 32 ? direct_page_render(frame, page)
                                           : palette_page_render(frame, page);
  // The text renderer's copies no longer describe the newest frame.
  if (filled) FrameCopy.last_text_order = -1;
  return filled;
}
