// The image table: slots of ImageRecords handed out and taken back, the free-slot stack,
// the page selections, handle resolution, image memory, and the screen's start-up.
//
// THREADING: every function here runs on the program thread, which alone writes the table,
// the records' fields and the selections. MainLoopThread (the frame producer) reads the
// DisplayPage record, its cells or pixels and its palette without locks; a torn frame is
// accepted and corrected by the next one. Two rules keep it from ever reading freed or
// moved memory:
//  1. Records never move. The table is a list of blocks of IMAGE_TABLE_STEP slots; growing
//     it adds a zero-filled block and never copies a record, so a record pointer that the
//     producer loaded stays valid for the life of the process (blocks are never freed
//     while threads run). Only the block list itself is reallocated, and only the program
//     thread reads it.
//  2. A screen page's memory is freed or replaced only under the FrameHold handshake
//     (frame_hold.cpp): the statement stores 1, the producer acknowledges with 2 after its
//     last read and then reads nothing until the statement stores 0 (release), after the
//     new pages and DisplayPage are complete.
// DisplayPage itself is published with release stores; the producer loads it with acquire.
#include "runtime/errors/errors.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/util/shared_word.h"

#include <cstdlib>
#include <cstring>

ImageTableState ImageTable = {nullptr, 0, 0, 0};
FreeSlotStackState FreeSlotStack = {nullptr, 0, -1};
PageTableState PageTable = {nullptr, 0, 0};
PageSelection WritePage = {0, nullptr};
PageSelection ReadPage = {0, nullptr};
SharedPageSelection DisplayPage;
FaultCountdown ImageMemoryFault;

void* image_memory_alloc(size_t bytes) {
  if (fault_next(ImageMemoryFault)) return nullptr;
  return std::calloc(bytes ? bytes : 1, 1);
}

void image_data_set(ImageRecord* r, uint8_t* data) {
  image_slot_of(r)->data = data;
  r->data = uint32_t(reinterpret_cast<uintptr_t>(data));
}

void image_palette_set(ImageRecord* r, uint32_t* palette) {
  image_slot_of(r)->palette = palette;
  r->palette = uint32_t(reinterpret_cast<uintptr_t>(palette));
}

namespace {

// Adds one block of zero-filled slots. Critical error 502 when it cannot.
void image_table_grow() {
  if (ImageTable.capacity > INT32_MAX - IMAGE_TABLE_STEP) error_critical(502);
  auto* block = static_cast<ImageSlot*>(image_memory_alloc(sizeof(ImageSlot) * IMAGE_TABLE_STEP));
  if (!block) error_critical(502);
  auto** blocks = static_cast<ImageSlot**>(
      std::realloc(ImageTable.blocks, sizeof(ImageSlot*) * size_t(ImageTable.block_count + 1)));
  if (!blocks) error_critical(502);
  blocks[ImageTable.block_count] = block;
  ImageTable.blocks = blocks;
  ImageTable.block_count += 1;
  ImageTable.capacity += IMAGE_TABLE_STEP;
  // Records do not move, so the cached selection pointers stay right.
  page_selections_refresh();
}

// Room for IMAGE_TABLE_STEP more released slots. Critical error 503 when it cannot.
void free_slot_stack_grow() {
  if (FreeSlotStack.capacity > INT32_MAX - IMAGE_TABLE_STEP) error_critical(503);
  int32_t capacity = FreeSlotStack.capacity + IMAGE_TABLE_STEP;
  auto* slots = static_cast<int32_t*>(image_memory_alloc(sizeof(int32_t) * size_t(capacity)));
  if (!slots) error_critical(503);
  if (FreeSlotStack.top >= 0)
    std::memcpy(slots, FreeSlotStack.slots, sizeof(int32_t) * size_t(FreeSlotStack.top + 1));
  std::free(FreeSlotStack.slots);
  FreeSlotStack.slots = slots;
  FreeSlotStack.capacity = capacity;
}

// Frees everything an earlier screen_startup made (tests start afresh; the process itself
// starts up once and never frees what start-up allocated).
void image_table_discard() {
  for (int32_t slot = 0; slot < ImageTable.slot_count; ++slot)
    if (image_record(slot)->in_use) image_memory_release(image_record(slot));
  for (int32_t b = 0; b < ImageTable.block_count; ++b) std::free(ImageTable.blocks[b]);
  std::free(ImageTable.blocks);
  std::free(FreeSlotStack.slots);
  std::free(PageTable.slots);
  ImageTable = {nullptr, 0, 0, 0};
  FreeSlotStack = {nullptr, 0, -1};
  PageTable = {nullptr, 0, 0};
  WritePage = {0, nullptr};
  ReadPage = {0, nullptr};
  store_release(DisplayPage.record, nullptr);
  store_release(DisplayPage.slot, 0);
}

}  // namespace

int32_t image_slot_acquire() {
  int32_t slot;
  if (FreeSlotStack.top >= 0) {
    slot = FreeSlotStack.slots[FreeSlotStack.top--];
  } else {
    if (ImageTable.slot_count == ImageTable.capacity) image_table_grow();
    slot = ImageTable.slot_count++;
  }
  image_record(slot)->in_use = 1;
  return slot;
}

int32_t image_slot_release(int32_t slot) {
  if (slot < 0 || slot >= ImageTable.capacity || !image_record(slot)->in_use) return 0;
  if (FreeSlotStack.top >= FreeSlotStack.capacity - 1) free_slot_stack_grow();
  ImageSlot* s = image_slot_of(image_record(slot));
  // A held memory-block lock would go back to its pool here; the lock facility belongs to
  // the memory-block statements, which this run-time does not have, so none is ever held.
  std::memset(s, 0, sizeof *s);
  FreeSlotStack.slots[++FreeSlotStack.top] = slot;
  return 1;
}

void image_memory_release(ImageRecord* r) {
  if (r->flags & IMAGE_DATA_OWNED) std::free(image_data(r));
  if (r->flags & IMAGE_PALETTE_OWNED) std::free(image_palette(r));
  image_data_set(r, nullptr);
  image_palette_set(r, nullptr);
  r->flags &= ~(IMAGE_DATA_OWNED | IMAGE_PALETTE_OWNED);
}

void image_discard(int32_t slot) {
  image_memory_release(image_record(slot));
  image_slot_release(slot);
}

bool image_slot_valid(int32_t slot) {
  return slot >= 0 && slot < ImageTable.slot_count && image_record(slot)->in_use;
}

int32_t image_handle_resolve(int32_t handle) {
  if (handle < 0) {
    // -INT32_MIN does not exist; such a handle names nothing.
    int32_t slot = handle == INT32_MIN ? -1 : -handle;
    if (!image_slot_valid(slot)) {
      error_raise(258);
      return 0;
    }
    return slot;
  }
  int32_t slot = page_get(handle);
  if (slot == 0) error_raise(7);
  return slot;
}

void write_page_select(int32_t slot) { WritePage = {slot, image_record(slot)}; }
void read_page_select(int32_t slot) { ReadPage = {slot, image_record(slot)}; }

void display_page_select(int32_t slot) {
  store_release(DisplayPage.record, image_record(slot));
  store_release(DisplayPage.slot, slot);
}

void page_selections_refresh() {
  if (WritePage.slot) WritePage.record = image_record(WritePage.slot);
  if (ReadPage.slot) ReadPage.record = image_record(ReadPage.slot);
  int32_t shown = load_acquire(DisplayPage.slot);
  if (shown) store_release(DisplayPage.record, image_record(shown));
}

void screen_tables_startup() {
  image_table_discard();
  font_metrics_load();

  image_table_grow();
  free_slot_stack_grow();
  PageTable.slots = static_cast<int32_t*>(image_memory_alloc(sizeof(int32_t)));
  if (!PageTable.slots) error_critical(502);
  PageTable.length = 1;
  PageTable.capacity = 1;
  // Slots 0 and 1 are never images, so neither handle 0 nor -1 names one.
  image_slot_acquire();
  image_slot_acquire();
  image_record(0)->in_use = 0;
  image_record(1)->in_use = 0;

  WidthRequest = {-1, -1, -1};
  ActivePageNumber = 0;
  ScreenIsImage = 0;
  PrinterWidth = 80;
}

void screen_default_startup() {
  // The palettes are built-in constant tables; the glyphs are copied into their own.
  font_glyphs_load();
  screen_set(0, 0, 0, 0, SCREEN_GIVEN_MODE);
  DefaultScreenUntouched = 1;
  icon_images_create();
}

void screen_startup() {
  screen_tables_startup();
  screen_default_startup();
}
