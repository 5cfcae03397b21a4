// SCREEN: replaces the set of screen pages for a mode (text pages inside DosMemory, graphics
// pages, or a program image as the screen) and selects the active and visual pages.
// The memory of the new pages is obtained before the old ones are released, so a SCREEN
// that cannot get it (error 7) leaves the screen as it was.
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/thread_owner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

WidthRequestState WidthRequest = {-1, -1, -1};
int32_t ActivePageNumber = 0;
int32_t ScreenIsImage = 0;
int32_t DefaultScreenUntouched = 1;

namespace {

constexpr int32_t TEXT_PAGE_COUNT = 8;

struct Geometry {
  int32_t columns, rows;
};

// The text geometry the old page 0 shows (pixel pages counted in character cells).
Geometry previous_geometry() {
  if (PageTable.length == 0 || PageTable.slots[0] == 0) return {0, 0};
  const ImageRecord* r = image_record(PageTable.slots[0]);
  if (r->is_text) return {r->width, r->height};
  int32_t fw = font_cell_width(r->font);
  int32_t fh = font_cell_height(r->font);
  return {r->width / (fw ? fw : 1), r->height / (fh ? fh : 1)};
}

bool width_requested() {
  return WidthRequest.columns != -1 || WidthRequest.rows != -1 || WidthRequest.font != -1;
}

// Font for a text geometry: 8 for 50 rows or more, 14 for 43 to 49, 16 below; the
// double-width form for 40 columns or fewer.
int32_t text_font_for(int32_t columns, int32_t rows) {
  int32_t font = rows >= 50 ? 8 : rows >= 43 ? 14 : 16;
  return columns <= 40 ? font + 1 : font;
}

// Mode 0's columns, rows and font from the width request and the previous geometry; the
// request is consumed.
struct TextShape {
  int32_t columns, rows, font, page_bytes;
};
TextShape text_shape(Geometry previous) {
  TextShape s{80, 25, 16, 0};
  const WidthRequestState& w = WidthRequest;
  if (w.columns != -1 && w.rows != -1 && w.font != -1) {
    s = {w.columns, w.rows, w.font, 0};
  } else if (w.columns != -1 && w.rows != -1) {
    // Columns and rows without a font (WIDTH in a graphics mode): the font follows them.
    s = {w.columns, w.rows, text_font_for(w.columns, w.rows), 0};
  } else if (w.columns != -1) {
    s = {w.columns, 25, 16, 0};
    if (previous.rows == 43) s = {w.columns, 43, 14, 0};
    if (previous.rows == 50) s = {w.columns, 50, 8, 0};
    if (w.columns == 40) s.font += 1;
  } else if (w.rows != -1) {
    s = {80, w.rows, w.rows == 43 ? 14 : w.rows == 50 ? 8 : 16, 0};
    if (previous.columns == 40) {
      s.columns = 40;
      s.font += 1;
    }
  } else {
    struct Kept { int32_t columns, rows, font; };
    constexpr Kept KEPT[] = {{80, 50, 8}, {40, 50, 9}, {80, 43, 8}, {40, 43, 9}, {40, 25, 17}};
    for (const Kept& k : KEPT)
      if (previous.columns == k.columns && previous.rows == k.rows) s = {k.columns, k.rows, k.font, 0};
  }
  WidthRequest = {-1, -1, -1};
  s.page_bytes = s.columns * s.rows * 2;
  if (s.columns == 40 && s.rows == 25) s = {40, 25, 17, 2048};
  if (s.columns == 80 && s.rows == 25) s = {80, 25, 16, 4096};
  return s;
}

// Everything a new screen needs, obtained before the old screen is released.
struct ScreenPlan {
  int32_t mode;            // the new page 0's mode, or the image's slot when image_slot
  int32_t image_slot;      // a program image that becomes the screen, 0 otherwise
  int32_t width, height;   // of page 0 (cells for text)
  int32_t font;            // -1: the mode's own
  TextShape text;
  int32_t pages_in_memory; // text pages that live in DosMemory
  uint32_t* palette;
  uint8_t* data[TEXT_PAGE_COUNT];  // owned memory of page 0 (graphics) or text pages
};

void plan_discard(ScreenPlan& p) {
  std::free(p.palette);
  for (uint8_t* d : p.data) std::free(d);
}

// Obtains the memory of the new screen. False (nothing kept) when it cannot.
bool plan_reserve(ScreenPlan& p) {
  if (p.image_slot) return true;
  p.palette = static_cast<uint32_t*>(image_memory_alloc(256 * sizeof(uint32_t)));
  if (!p.palette) return false;
  if (p.mode == 0) {
    size_t bytes = size_t(p.text.columns) * size_t(p.text.rows) * 2;
    for (int32_t page = p.pages_in_memory; page < TEXT_PAGE_COUNT; ++page)
      if (!(p.data[page] = static_cast<uint8_t*>(image_memory_alloc(bytes)))) return false;
  } else if (p.mode != 13) {
    p.data[0] = static_cast<uint8_t*>(image_memory_alloc(size_t(p.width) * size_t(p.height)));
    if (!p.data[0]) return false;
  }
  return true;
}

// The plan for a mode (or a program image's slot, given as a negative mode).
ScreenPlan plan_make(int32_t mode, Geometry previous) {
  ScreenPlan p{};
  p.font = -1;
  if (mode < 0) {
    p.image_slot = -mode;
    return p;
  }
  p.mode = mode;
  switch (mode) {
    case 1: case 7: case 13: p.width = 320; p.height = 200; break;
    case 2: case 8: p.width = 640; p.height = 200; break;
    case 9: case 10: p.width = 640; p.height = 350; break;
    case 11: case 12: p.width = 640; p.height = 480; break;
    default: break;
  }
  bool was_80x43 = previous.columns == 80 && previous.rows == 43;
  bool was_80x60 = previous.columns == 80 && previous.rows == 60;
  if (((mode == 9 || mode == 10) && was_80x43) || ((mode == 11 || mode == 12) && was_80x60))
    p.font = 8;
  if (mode == 0) {
    p.text = text_shape(previous);
    p.width = p.text.columns;
    p.height = p.text.rows;
    p.font = p.text.font;
    p.pages_in_memory = std::min<int32_t>(TEXT_PAGE_COUNT, int32_t(TEXT_MEMORY_SIZE / size_t(p.text.page_bytes)));
  }
  return p;
}

// Releases the old screen: pages 1 and up, then page 0 (a program image survives).
void screen_release() {
  for (int32_t page = 1; page < PageTable.length; ++page)
    if (PageTable.slots[page]) image_discard(PageTable.slots[page]);
  if (PageTable.length > 0 && PageTable.slots[0]) {
    if (ScreenIsImage)
      image_record(PageTable.slots[0])->flags &= ~IMAGE_SCREEN_PAGE;
    else
      image_discard(PageTable.slots[0]);
  }
  PageTable.length = 1;
  PageTable.slots[0] = 0;
  ScreenIsImage = 0;
}

// Builds page 0 (and for text the pages 1 to 7) from a reserved plan.
void screen_build(const ScreenPlan& p) {
  if (p.image_slot) {
    PageTable.slots[0] = p.image_slot;
    ScreenIsImage = 1;
    return;
  }
  if (p.mode != 0) {
    uint8_t* data = p.mode == 13 ? DosMemory + MODE13_MEMORY : p.data[0];
    if (p.mode == 13) std::memset(data, 0, 320 * 200);
    int32_t slot = image_make(data, p.palette, p.width, p.height, p.mode);
    ImageRecord* r = image_record(slot);
    r->flags |= IMAGE_PALETTE_OWNED | (p.mode == 13 ? 0 : IMAGE_DATA_OWNED);
    if (p.font != -1) image_font_set(r, p.font);
    PageTable.slots[0] = slot;
    return;
  }
  // Text: the first pages live in DosMemory at the video address, the rest are ordinary
  // text images; all show page 0's palette. The page table's room for eight entries was
  // made before the old screen was released, so this does not allocate.
  page_table_ensure(TEXT_PAGE_COUNT);
  for (int32_t page = 0; page < TEXT_PAGE_COUNT; ++page) {
    bool in_memory = page < p.pages_in_memory;
    uint8_t* data = in_memory ? DosMemory + TEXT_MEMORY + size_t(page) * size_t(p.text.page_bytes)
                              : p.data[page];
    if (!in_memory) text_cells_fill(data, size_t(p.width) * size_t(p.height), BLANK_CELL >> 8);
    int32_t slot = image_make(data, p.palette, p.width, p.height, 0);
    ImageRecord* r = image_record(slot);
    r->flags |= IMAGE_SCREEN_PAGE | (page == 0 ? IMAGE_PALETTE_OWNED : 0) |
                (in_memory ? 0 : IMAGE_DATA_OWNED);
    image_font_set(r, p.font);
    PageTable.slots[page] = slot;
  }
  text_cells_fill(DosMemory + TEXT_MEMORY, TEXT_MEMORY_SIZE / 2, BLANK_CELL >> 8);
}

// The selected page's colours and scrolling window after SCREEN switched pages.
void write_page_reset() {
  colour_reset();
  ImageRecord* r = WritePage.record;
  int32_t rows = image_rows(r);
  r->view_top = 1;
  r->view_bottom = int16_t(rows - 1 < 1 ? 1 : rows - 1);
  if (r->cursor_row > r->view_bottom) cursor_field_store(r->cursor_row, 1);
}

}  // namespace

void screen_set(int32_t mode, int32_t /*colour_switch*/, int32_t active, int32_t visual,
                int32_t flags) {
  assert_on_program_thread();
  if (error_pending()) return;
  bool mode_given = flags & SCREEN_GIVEN_MODE, active_given = flags & SCREEN_GIVEN_ACTIVE_PAGE,
       visual_given = flags & SCREEN_GIVEN_VISUAL_PAGE;
  if (DefaultScreenUntouched == 1 && !(flags == SCREEN_GIVEN_MODE && mode == 0))
    DefaultScreenUntouched = 0;

  // 1. What changes; every argument is checked before anything is switched.
  int32_t page0 = PageTable.length > 0 ? PageTable.slots[0] : 0;
  bool mode_change = false, page_change = false;
  if (mode_given) {
    if (mode < 0) {
      int32_t slot = mode == INT32_MIN ? -1 : -mode;
      if (!image_slot_valid(slot)) {
        error_raise(258);
        return;
      }
      // Another page of this screen cannot become its page 0: its memory goes with it.
      if (slot != page0 && (image_record(slot)->flags & IMAGE_SCREEN_PAGE)) {
        error_raise(5);
        return;
      }
      mode_change = slot != page0;
    } else {
      if ((mode >= 3 && mode <= 6) || mode > 13) {
        error_raise(5);
        return;
      }
      mode_change = page0 == 0 || mode != image_record(page0)->mode || width_requested();
    }
  }
  if (active_given) {
    if (active < 0) {
      error_raise(5);
      return;
    }
    if (!visual_given) visual = active;
    if (!mode_change) {
      int32_t slot = page_get(active);
      if (slot == 0) {
        error_raise(7);
        return;
      }
      if (slot != WritePage.slot || slot != ReadPage.slot) page_change = true;
    }
  }
  if (active_given || visual_given) {
    if (visual < 0) {
      error_raise(5);
      return;
    }
    if (!mode_change) {
      int32_t slot = page_get(visual);
      if (slot == 0) {
        error_raise(7);
        return;
      }
      if (slot != load_acquire(DisplayPage.slot)) page_change = true;
    }
  }
  if (!mode_change && !page_change) return;

  // 2. The new screen's memory, before anything is released.
  ScreenPlan plan{};
  if (mode_change) {
    plan = plan_make(mode, previous_geometry());
    if (!plan_reserve(plan) || !page_table_ensure(TEXT_PAGE_COUNT)) {
      plan_discard(plan);
      error_raise(7);
      return;
    }
    frame_hold_begin();
  }
  store_release(PreviousFrameValid, 0);

  // 3. Replace the pages.
  if (mode_change) {
    screen_release();
    screen_build(plan);
    int32_t first = PageTable.slots[0];
    image_record(first)->flags |= IMAGE_SCREEN_PAGE;
    display_page_select(first);
    write_page_select(first);
    read_page_select(first);
    WritePage.record->draw_angle = 0.0;
    WritePage.record->draw_scale = 1.0;
    ActivePageNumber = 0;
  }

  // 4. The active and visual pages.
  if (active_given) {
    int32_t slot = page_get(active);
    if (slot == 0) {
      error_raise(7);
    } else if (slot != WritePage.slot || slot != ReadPage.slot) {
      write_page_select(slot);
      read_page_select(slot);
      write_page_reset();
      if (active != ActivePageNumber) {
        int32_t before = ActivePageNumber < PageTable.length ? PageTable.slots[ActivePageNumber] : 0;
        ImageRecord* r = WritePage.record;
        if (before && !r->is_text && !image_record(before)->is_text)
          std::memcpy(reinterpret_cast<uint8_t*>(r) + GRAPHICS_STATE_OFFSET,
                      reinterpret_cast<const uint8_t*>(image_record(before)) + GRAPHICS_STATE_OFFSET,
                      GRAPHICS_STATE_SIZE);
        ActivePageNumber = active;
      }
    }
  }
  if ((active_given || visual_given) && !error_pending()) {
    int32_t slot = page_get(visual);
    if (slot == 0) {
      error_raise(7);
    } else if (slot != load_acquire(DisplayPage.slot)) {
      display_page_select(slot);
      write_page_reset();
    }
  }
  if (mode_change) frame_hold_end();
}
