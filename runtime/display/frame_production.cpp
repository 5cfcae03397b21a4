// produce_frame: turns the page on display into a frame for the window. It takes a slot of
// the frame ring, finds whether the page changed since the last frame, and either fills and
// publishes the slot or gives it back; LatestFrameOrder advances either way, so the window
// repaints at the pace of the frame opportunities even when nothing changed.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/frame_production.h"
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <climits>

namespace {

// A statement that rebuilds the display page waits for this acknowledgement and produces
// nothing until it releases the hold (FrameHold back to 0).
void frame_hold_acknowledge() {
  if (compare_exchange(FrameHold, 1, 2)) platform_sleep_ms(0);
}

// Fills the taken slot from the page; false when there is nothing new to show or the frame
// cannot be made (no page, an empty or oversized frame, memory ran out).
bool frame_render(int32_t slot, ImageRecord* page) {
  if (page == nullptr) return false;
  if (!page->is_text) return render_graphics_page(slot, page);
  const int32_t width = page->width * font_cell_width(page->font);
  const int32_t height = page->height * font_cell_height(page->font);
  if (width <= 0 || height <= 0) return false;  // no fixed cell: nothing to draw with
  // A frame larger than a slot can describe is never drawn, before any cell is read.
  if (int64_t(width) * height * 4 > INT32_MAX) return false;
  return render_text_page(slot, page, width, height) == TEXT_FRAME_FILLED;
}

}  // namespace

void (*FramePresenter)(ImageRecord* page) = nullptr;

void frame_from_page(ImageRecord* page) {
  int32_t slot = frame_slot_take();
  if (slot < 0) {
    // Every slot is being written or shown: nothing this time, the next opportunity tries
    // again.
    show_alert("Software frame buffer: Failed to find available frame");
    return;
  }
  if (frame_render(slot, page)) {
    store_release(ForceFullFrame, 0);
    store_release(PreviousFrameValid, 1);
    frame_slot_publish(slot);
  } else {
    frame_slot_discard(slot);
  }
}

void produce_frame() {
  assert_on_main_loop_thread();
  frame_hold_acknowledge();
  // Sequentially consistent: a rebuild that began before the threads ran stored its hold
  // before looking at ThreadsStarted, and must be seen here (frame_hold_begin).
  // With automatic display off the pass only answers holds. A one-frame request ends with
  // the pass that drew for it, never with a held one: INPUT waits for that frame.
  int32_t auto_display = 0;
  if (load_seq_cst(FrameHold) == 0 && (auto_display = load_acquire(AutoDisplay)) != 0) {
    ImageRecord* page = load_acquire(DisplayPage.record);
    cell_selection_page_serve(page);
    if (FramePresenter != nullptr) {
      FramePresenter(page);
    } else {
      frame_from_page(page);
    }
  }
  frame_hold_acknowledge();
  if (auto_display == -1) compare_exchange(AutoDisplay, -1, 0);
  store_release(FramePassDone, 1);
}
