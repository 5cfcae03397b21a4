// END: the program thread's last statement. It closes the files, shows "Press any key to
// continue" alone on the bottom row of the page on display, waits for a fresh key press and
// asks the run-time to close, parking the program thread for good.
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

namespace {

// The last text row of a page: its rows, or on a graphics page its pixel rows over the
// cell height of its font.
int32_t end_last_row(const ImageRecord* page) {
  if (page->is_text) return page->height;
  int32_t cell = font_cell_height(page->font);
  int32_t rows = cell > 0 ? page->height / cell : 0;
  return rows > 0 ? rows : 1;
}

// One key from the keyboard buffer, as INKEY$ would take it; true when there was one.
// Nothing is made of it, so the wait allocates nothing however long it lasts.
bool end_key_taken() {
  KeyPair key;
  return key_take(&key);
}

}  // namespace

void end_statement() {
  assert_on_program_thread();
  file_close(0, 0);
  store_release(ExitTrapEnabled, 0);
  set_write_page(get_display_page());
  if (WritePage.record != nullptr) {
    int32_t row = end_last_row(WritePage.record);
    view_print(row, row, true);
  }
  print_string(PermanentEmptyString, true);
  static const char PROMPT[] = "Press any key to continue";
  print_text(reinterpret_cast<const uint8_t*>(PROMPT), int32_t(sizeof PROMPT - 1), false);

  // Keys typed before END was reached do not end the wait.
  while (end_key_taken()) platform_sleep_ms(0);
  store_release(AutoDisplay, 1);
  for (;;) {
    platform_sleep_ms(100);
    if (load_acquire(StopRequest) != 0) park_program_thread();
    const bool taken = end_key_taken();
    store_release(ProgramAwaitsKey, taken ? 0 : 1);
    if (taken) break;
  }
  store_release(CloseRequest, 1);
  park_program_thread();
}
