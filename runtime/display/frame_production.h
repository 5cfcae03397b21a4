// The parts of frame production: choosing slots of the frame ring, the tests that find a
// page unchanged, the producer's copies of what it rendered last, and the renderers of text
// and graphics pages. Everything here runs on MainLoopThread, produce_frame's only thread.
#pragma once

#include "runtime/display/frame_ring.h"
#include "runtime/display/page_view.h"
#include "runtime/util/fault_countdown.h"

#include <cstddef>
#include <cstdint>

struct ImageRecord;

// ---- Slot choice (pure) -----------------------------------------------------------------
// The slot to write the next frame into, from the states and orders as read: the oldest
// READY slot, replaced by any FREE slot (scanning 0, 1, 2, so the last FREE one wins);
// -1 when every slot is WRITING or SHOWN.
int32_t frame_slot_choose(const int32_t states[FRAME_SLOT_COUNT],
                          const int64_t orders[FRAME_SLOT_COUNT]);
// The newest finished frame: the READY or SHOWN slot with the largest order; -1 for none.
int32_t frame_previous_choose(const int32_t states[FRAME_SLOT_COUNT],
                              const int64_t orders[FRAME_SLOT_COUNT]);

// ---- The ring ---------------------------------------------------------------------------
// Takes a slot by compare-and-swap (FREE or READY -> WRITING) and stamps it with
// NextFrameOrder; -1 when no slot can be taken.
int32_t frame_slot_take();
// The newest READY or SHOWN slot as the ring stands now; -1 for none.
int32_t frame_previous_find();
// WRITING -> READY once pixels, width and height are complete; LatestFrameOrder follows.
void frame_slot_publish(int32_t slot);
// WRITING -> FREE; LatestFrameOrder still advances to the slot's order.
void frame_slot_discard(int32_t slot);
// Makes the slot's buffer hold width x height pixels and sets its size. False, with the
// buffer untouched or released, when the frame is empty, too large for the capacity word,
// or memory runs out: the frame must then be discarded.
bool frame_buffer_reserve(SoftwareFrame& slot, int32_t width, int32_t height);
// Makes every allocation of frame production (slot buffers, comparison copies) fail as if
// memory had run out. Writer: tests. Reader: frame production.
extern FaultCountdown FrameMemoryFault;
// malloc that honours FrameMemoryFault; null when it fails.
void* frame_memory_allocate(size_t bytes);

// ---- Unchanged tests (pure) -------------------------------------------------------------
// A 32-bit page against the newest finished frame.
struct DirectPageCompare {
  int32_t force_full_frame;      // ForceFullFrame
  int32_t previous_frame_valid;  // PreviousFrameValid
  const SoftwareFrame* previous; // null when there is no finished frame
  const uint8_t* page_pixels;
  int32_t width, height;         // the page's, in pixels
};
bool direct_page_unchanged(const DirectPageCompare& c);

// A palette page against the copies its last frame was rendered from.
struct PalettePageCompare {
  int32_t force_full_frame;
  int32_t previous_frame_valid;
  bool pixels_equal;    // the page's pixels equal the pixel copy (same size)
  bool palette_equal;   // the used palette entries equal the palette copy
};
bool palette_page_unchanged(const PalettePageCompare& c);

// ---- The producer's copies of its last frame --------------------------------------------
struct FrameCopies {
  // Text pages: the cells as last rendered (2 bytes each) and its size in bytes; 1 before
  // the first text frame, so that the first one allocates.
  uint8_t* cells;
  size_t cells_size;
  int32_t last_phase;  // the blink phase of the last text frame (text and cursor alike)
  int32_t last_cursor_column, last_cursor_row;  // 0-based; -1, -1 before the first frame
  // Order of the last text frame rendered, the only frame the next may start from; -1 when
  // the copies describe no frame (none yet, or the last one failed half-way).
  int64_t last_text_order;
  // The rows in which the last text frame differs from the frames before it, newest first.
  FrameRowsSince history[FRAME_HISTORY];
  // Palette pages: the page pixels as last converted (1 byte each) and its size in bytes.
  uint8_t* pixels;
  size_t pixels_size;
  // The palette the last frame was rendered with, shared by text and palette pages.
  uint32_t palette[256];
};
extern FrameCopies FrameCopy;
// Back to the state before the first frame (start-up, through frame_ring_reset).
void frame_copies_reset();

// ---- Renderers --------------------------------------------------------------------------
enum TextFrameResult : int32_t {
  TEXT_FRAME_UNCHANGED = 0,  // nothing to show: the caller discards the slot
  TEXT_FRAME_FILLED = 1,     // the slot holds the frame: the caller publishes it
  TEXT_FRAME_FAILED = 2,     // memory ran out: the caller discards the slot
};
// Renders a text page into the taken slot, width x height pixels (columns x cell width by
// rows x cell height), redrawing only what changed since the last text frame.
TextFrameResult render_text_page(int32_t slot, const ImageRecord* page, int32_t width,
                                 int32_t height);
// A graphics page into the taken slot: true when filled, false when unchanged or when
// memory ran out (both discard the slot).
bool render_graphics_page(int32_t slot, ImageRecord* page);
