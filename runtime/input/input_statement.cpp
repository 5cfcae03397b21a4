// The INPUT statement: entry (saves, the two working copies of the page, clearing the
// variables), the key wait with the drawn cursor of pixel pages, the handling of each key,
// the off-screen redraw of a refused line, and the finish.
//
// THREADING: runs on the program thread. Keys are taken from the BIOS keyboard buffer as
// INKEY$ takes them (the keyboard's own hand-over). AutoDisplay is shared with the frame
// producer: INPUT stores 1 at entry and -1 at the end (release), then load_acquires it until
// the producer has stored 0. StopRequest is only read (acquire). The storage of the two
// working copies is the program thread's; the shutdown gives it back on MainLoopThread once
// the program thread has parked (ThreadsDone, acquire) and will touch nothing again.
#include "runtime/errors/errors.h"
#include "runtime/input/input_internal.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <cstring>

void (*InputWaitHook)() = nullptr;
int32_t InputPollSleepMs = 10;
ImageCopyStorage InputEntryStorage{};
ImageCopyStorage InputScratchStorage{};

namespace {

constexpr int32_t CRITICAL_ENTRY_IMAGE = 516;
constexpr int32_t CRITICAL_SCRATCH_IMAGE = 517;
constexpr int32_t TAB_STOP = 8;
constexpr int64_t CURSOR_BLINK_BIT = 512;  // of clock_ms: 512 ms on, 512 ms off

// ---- The drawn cursor of pixel pages ---------------------------------------------------
// Loaded fonts and 32-bit screens get a blinking bar; the others a steady block.
bool cursor_is_bar(const ImageRecord* r) {
  return font_is_loaded(r->font) || r->mode == 256 || r->mode == 32;
}

// XORs the cursor's block with the foreground colour; drawing it twice removes it. Pixels
// outside the surface (a cursor parked past the last column) are left alone.
void cursor_toggle(ImageRecord* r) {
  int32_t w = font_cell_width(r->font), h = font_cell_height(r->font);
  if (w == 0) w = 1;
  int32_t x0 = (r->cursor_column - 1) * w, y0 = (r->cursor_row - 1) * h;
  int32_t block_width = cursor_is_bar(r) ? 1 : w;
  uint8_t blend = r->blend_disabled;
  r->blend_disabled = 1;
  for (int32_t y = y0; y < y0 + h; ++y) {
    if (y < 0 || y >= r->height) continue;
    for (int32_t x = x0; x < x0 + block_width; ++x) {
      if (x < 0 || x >= r->width) continue;
      pixel_write(x, y, pixel_read(x, y) ^ r->foreground);
    }
  }
  r->blend_disabled = blend;
}

void cursor_show(ImageRecord* r, bool wanted) {
  if (wanted == (InputEditor.cursor_drawn != 0)) return;
  cursor_toggle(r);
  InputEditor.cursor_drawn = wanted ? 1 : 0;
}

// ---- Refusing ----------------------------------------------------------------------------
// Draws the working line again from the page as it was at entry, on the scratch image, and
// puts the finished picture on the page in one copy, so the user never sees it half done.
void line_redraw() {
  InputEditorState& e = InputEditor;
  page_copy(e.entry_image, e.scratch_image);
  set_write_page(e.scratch_image);
  ImageRecord* scratch = WritePage.record;
  cursor_field_store(scratch->cursor_column, e.saved_column);
  cursor_field_store(scratch->cursor_row, e.saved_row);
  cursor_field_store(scratch->pending_newline, e.saved_pending_newline);
  for (int32_t i = 0; i < e.working_length; ++i) print_text(&e.working[i], 1, false);
  set_write_page(e.edited_page);
  page_copy(e.scratch_image, e.edited_page);
  ImageRecord* page = WritePage.record;
  cursor_field_store(page->cursor_column, scratch->cursor_column);
  cursor_field_store(page->cursor_row, scratch->cursor_row);
  // A line that ends in the last column leaves the cursor parked there; without the parked
  // new line the next character would overwrite that column instead of wrapping.
  cursor_field_store(page->pending_newline, scratch->pending_newline);
}

// Checks the working line; while it is refused, takes its last character back and redraws.
void line_settle() {
  InputEditorState& e = InputEditor;
  while (!input_line_check()) {
    if (e.working_length == 0) return;
    --e.working_length;
    line_redraw();
  }
}

void line_backspace() {
  InputEditorState& e = InputEditor;
  std::memcpy(e.working, e.accepted, size_t(e.accepted_length));
  e.working_length = e.accepted_length;
  if (e.working_length == 0) return;
  --e.working_length;
  line_redraw();
  line_settle();
}

void line_type(uint8_t c) {
  InputEditorState& e = InputEditor;
  if (e.accepted_length >= INPUT_LINE_MAX) return;
  std::memcpy(e.working, e.accepted, size_t(e.accepted_length));
  e.working[e.accepted_length] = c;
  e.working_length = e.accepted_length + 1;
  print_text(&c, 1, false);
  line_settle();
}

// ---- Waiting for a key -------------------------------------------------------------------
constexpr int32_t KEY_STOP = -1;

// How long one wait for a key may sleep. A text page's cursor blinks in the frames, so only
// a key or the run-time's stop (input_wait_wake) ends the wait; a graphics page's cursor is
// drawn here, so the wait ends when its blink turns. The key is taken as soon as it
// arrives either way, never later than the fixed poll of 10 ms took it.
int32_t key_wait_ms(const ImageRecord* page) {
  if (page->is_text) return -1;
  return int32_t(CURSOR_BLINK_BIT - (clock_ms() & (CURSOR_BLINK_BIT - 1)));
}

// The next one-character key, or KEY_STOP when the run-time is stopping. A pass without a
// key makes nothing: the key is taken as a byte pair, never as a string.
int32_t key_wait() {
  InputEditorState& e = InputEditor;
  for (;;) {
    ImageRecord* page = WritePage.record;
    if (!page->is_text)
      cursor_show(page, !cursor_is_bar(page) || (clock_ms() & CURSOR_BLINK_BIT) == 0);
    if (InputWaitHook) InputWaitHook();
    KeyPair key{' ', 0};
    bool typed = true;
    if (e.tab_pending > 0) {
      --e.tab_pending;
    } else {
      // Keys typed ahead are taken at once; a buffer found empty is waited on until a key
      // arrives or the pause ends, whichever comes first.
      const int32_t arrivals = load_acquire(KeyArrivals);
      bool taken = key_take(&key);
      if (!taken) {
        // Said before the sleep, which may last until the next key: the pipe's feeder
        // closes the program once its input has ended and the program waits for more.
        store_release(ProgramAwaitsKey, 1);
        if (InputPollSleepMs > 0) key_arrival_wait(arrivals, key_wait_ms(page));
        taken = key_take(&key);
      }
      store_release(ProgramAwaitsKey, taken ? 0 : 1);
      typed = taken && !key_pair_extended(key);  // extended keys do nothing here
    }
    string_release_temporaries(e.temp_mark, 0);
    if (load_acquire(StopRequest) != 0) return KEY_STOP;
    if (!typed) continue;
    if (!page->is_text) cursor_show(page, false);
    return key.character;
  }
}

// ---- Entry and finish --------------------------------------------------------------------
void editor_enter(int32_t count, uint8_t newline) {
  InputEditorState& e = InputEditor;
  e = InputEditorState{};
  e.count = count;
  e.newline = newline;
  e.saved_auto_display = load_acquire(AutoDisplay);
  store_release(AutoDisplay, 1);
  e.saved_read_page = get_read_page();
  e.edited_page = get_write_page();
  set_read_page(e.edited_page);
  // Handles of images are negative; -1 (a reserved slot) reports failure.
  e.entry_image = image_copy_into(e.edited_page, &InputEntryStorage);
  if (e.entry_image >= -1) error_critical(CRITICAL_ENTRY_IMAGE);
  e.scratch_image = image_copy_into(e.edited_page, &InputScratchStorage);
  if (e.scratch_image >= -1) error_critical(CRITICAL_SCRATCH_IMAGE);
  ImageRecord* page = WritePage.record;
  e.saved_column = page->cursor_column;
  e.saved_row = page->cursor_row;
  e.saved_pending_newline = page->pending_newline;
  e.temp_mark = string_temporary_mark();
  const uint32_t line_input = INPUT_TYPE_STRING | INPUT_TYPE_LINE;
  e.line_mode = (InputTypeTable[1] & line_input) == line_input;
  e.saved_cursor_visible = page->cursor_visible;
  cursor_field_store(page->cursor_visible, 1);
  input_variables_clear(count);
}

void editor_finish() {
  InputEditorState& e = InputEditor;
  if (e.newline == 1) print_text(nullptr, 0, true);
  cursor_field_store(WritePage.record->cursor_visible, e.saved_cursor_visible);
  image_free(e.entry_image, true);
  image_free(e.scratch_image, true);
  if (e.saved_auto_display == 0) {
    // Show the finished line once, then leave automatic display off as it was. A stopping
    // run-time produces no more frames, so the wait ends there too.
    store_release(AutoDisplay, -1);
    while (load_acquire(AutoDisplay) != 0 && load_acquire(StopRequest) == 0) platform_sleep_ms(1);
  }
  set_read_page(e.saved_read_page);
}

}  // namespace

void input_copies_release() {
  image_copy_storage_release(&InputEntryStorage);
  image_copy_storage_release(&InputScratchStorage);
}

void input_statement(int32_t count, uint8_t newline) {
  assert_on_program_thread();
  if (error_pending()) return;
  if (count < 1 || count > INPUT_VARIABLES_MAX) {
    error_raise(5);
    return;
  }
  editor_enter(count, newline);
  InputEditorState& e = InputEditor;
  line_settle();
  for (;;) {
    int32_t key = key_wait();
    if (key == KEY_STOP) return;  // the caller parks; nothing is restored
    switch (key) {
      case 13:
        editor_finish();
        return;
      case 8:
        line_backspace();
        break;
      case 9:
        e.tab_pending = TAB_STOP - e.accepted_length % TAB_STOP;
        break;
      case 7: {
        uint8_t bell = 7;
        print_text(&bell, 1, false);
        break;
      }
      case 10: case 11: case 12: case 28: case 29: case 30: case 31:
        break;
      default:
        line_type(uint8_t(key));
        break;
    }
  }
}

void input_wait_wake() {
  fetch_add_release(KeyArrivals, 1);
  platform_word_wake(KeyArrivals);
}
