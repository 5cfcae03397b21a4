// The screen as a pipe: standard input's bytes are typed as keys, no faster than the
// program takes them, and standard output gets the text the program shows, row by row as
// rows scroll off the top of the page on display, then the rows left on it at the end.
//
// THREADING: the main thread reads standard input and presses the keys (it stands where
// the window's thread would). Scrolled rows are written by the program thread as they
// leave; the last rows by whichever thread ends the process. Output stops at the end
// (PipeEnded), so the rows never interleave with the last ones.
#include "runtime/terminal/terminal.h"

#include "runtime/display/display.h"
#include "runtime/protocol/protocol.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/screen.h"
#include "runtime/util/cell_text.h"
#include "runtime/terminal/key_bytes.h"
#include "runtime/terminal/key_press.h"
#include "runtime/util/shared_word.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <vector>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int32_t POLL_MS = 10;

// 0 while rows may be written; 2 while the program thread writes a scrolled row; 1 once the
// last rows are being written. Writers, all by compare-and-swap (acquire-release): the
// program thread's scroll hook 0 -> 2 -> 0, the process's end 0 -> 1. So a scrolled row is
// either written whole before the last rows or not at all.
std::atomic<int32_t> PipeEnded{0};
constexpr int32_t PIPE_OPEN = 0, PIPE_ENDED = 1, PIPE_ROW_WRITING = 2;
// How long the end waits for a scrolled row being written. A crash on the very thread that
// writes it would never finish it: then the end goes on after this.
constexpr int32_t ROW_WAIT_MS = 200;

// The reader and CHAIN. RUNNING: the reader holds no key it has not typed (it may be
// waiting for input); BUSY: it reads or holds keys; STOPPED: it types nothing more. The
// reader moves RUNNING <-> BUSY and BUSY -> STOPPED (when StopAsked, handing its keys to
// KeysHandedOver first), CHAIN (program thread) RUNNING -> STOPPED; all by compare-and-swap,
// acquire-release. StopAsked: written 1 by CHAIN (release), read by the reader (acquire).
std::atomic<int32_t> ReaderState{0};
constexpr int32_t READER_NONE = 0, READER_RUNNING = 1, READER_BUSY = 2, READER_STOPPED = 3;
std::atomic<int32_t> StopAsked{0};
// The keys going out with a CHAIN (written by the reader before it stores STOPPED) or come
// in with one (written by CHAIN reception before it stores 0 to KeysAwaited).
std::vector<TerminalKey> KeysHandedOver;
// 1 while keys handed over by a CHAIN are still to come. Writers: start-up (1, before the
// threads), CHAIN reception (0, release). Reader: the reader (acquire).
std::atomic<int32_t> KeysAwaited{0};
// How long either side waits for the other: a side that never comes (a program that does
// not receive, a reader stuck in a write) must not hold the other for good.
constexpr int32_t HAND_OVER_WAIT_MS = 3000;

void row_write(const uint8_t* cells, int32_t columns) {
  char line[256 * 3 + 1];
  for (int32_t at = 0; at < columns; at += 256) {
    const int32_t part = columns - at < 256 ? columns - at : 256;
    platform_write_all(STDOUT_FILENO, line, row_utf8(cells + 2 * at, part, line, sizeof line));
  }
}

void pipe_row_scrolled(const uint8_t* cells, int32_t columns) {
  if (!compare_exchange(PipeEnded, PIPE_OPEN, PIPE_ROW_WRITING)) return;
  row_write(cells, columns);
  compare_exchange(PipeEnded, PIPE_ROW_WRITING, PIPE_OPEN);
}

// The page on display, down to its last row that is not blank. Also on a crash, in signal
// context: no allocation, no lock.
void pipe_end() {
  int64_t waited = 0;
  for (;;) {
    if (compare_exchange(PipeEnded, PIPE_OPEN, PIPE_ENDED)) break;
    if (load_acquire(PipeEnded) == PIPE_ENDED) return;  // another thread ends it
    if (waited++ >= ROW_WAIT_MS) {
      store_release(PipeEnded, PIPE_ENDED);
      break;
    }
    platform_sleep_ms(1);  // a scrolled row is being written
  }
  const ImageRecord* page = load_acquire(DisplayPage.record);
  if (page == nullptr || page->is_text == 0 || image_data(page) == nullptr) return;
  const uint8_t* cells = image_data(page);
  const int32_t columns = page->width;
  int32_t last = page->height;
  auto blank = [&](int32_t row) {
    for (int32_t c = 0; c < columns; ++c) {
      const uint8_t code = cells[2 * (row * columns + c)];
      if (code != ' ' && code != 0) return false;
    }
    return true;
  };
  while (last > 0 && blank(last - 1)) --last;
  for (int32_t row = 0; row < last; ++row) row_write(cells + 2 * row * columns, columns);
}

// A box has nobody to answer it: its text goes to the error output, and the answer is the
// one that goes on least (OK, or No).
int32_t pipe_box(const char* text, const char* caption, uint32_t type) {
  for (const char* part : {caption, "\n", text, "\n"})
    platform_write_all(STDERR_FILENO, part, std::strlen(part));
  return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
}

// Nothing to draw: the text leaves through the rows.
void pipe_frame(ImageRecord*) {}

}  // namespace

void pipe_prepare() {
  std::signal(SIGPIPE, SIG_IGN);
  FramePresenter = pipe_frame;
  TextRowScrollHook = pipe_row_scrolled;
  platform_message_box_hook_set(pipe_box);
  platform_exit_hook_set(pipe_end);
}

std::vector<TerminalKey> pipe_keys_stop() {
  std::vector<TerminalKey> keys;
  if (load_acquire(ReaderState) == READER_NONE) return keys;
  store_release(StopAsked, 1);
  for (int64_t waited = 0; waited < HAND_OVER_WAIT_MS; ++waited) {
    if (compare_exchange(ReaderState, READER_RUNNING, READER_STOPPED)) return keys;
    if (load_acquire(ReaderState) == READER_STOPPED) return std::move(KeysHandedOver);
    platform_sleep_ms(1);
  }
  return keys;
}

void pipe_keys_restart(const std::vector<TerminalKey>& keys) {
  if (load_acquire(ReaderState) != READER_STOPPED) return;
  KeysHandedOver = keys;
  store_release(StopAsked, 0);
  store_release(ReaderState, READER_BUSY);
}

void pipe_keys_await() { store_release(KeysAwaited, 1); }

void pipe_keys_receive(const std::vector<TerminalKey>& keys) {
  if (load_acquire(KeysAwaited) == 0) return;
  KeysHandedOver = keys;
  store_release(KeysAwaited, 0);
}

void pipe_run() {
  KeyBytes parser;
  std::deque<TerminalKey> waiting;
  bool input_ended = false;
  // Keys a CHAIN's sender read ahead come first.
  for (int64_t waited = 0; load_acquire(KeysAwaited) != 0 && waited < HAND_OVER_WAIT_MS; ++waited)
    platform_sleep_ms(1);
  if (load_acquire(KeysAwaited) == 0) waiting.assign(KeysHandedOver.begin(), KeysHandedOver.end());
  KeysHandedOver.clear();
  store_release(ReaderState, READER_BUSY);
  int64_t last_byte_ms = platform_clock_ms();
  for (;;) {
    if (load_acquire(StopAsked) != 0 && load_acquire(ReaderState) == READER_BUSY) {
      KeysHandedOver.assign(waiting.begin(), waiting.end());
      waiting.clear();
      store_release(ReaderState, READER_STOPPED);
    }
    if (load_acquire(ReaderState) == READER_STOPPED) {
      // Until the process is replaced, or a CHAIN that could not go gives the keys back.
      while (load_acquire(ReaderState) == READER_STOPPED) platform_sleep_ms(POLL_MS);
      waiting.insert(waiting.begin(), KeysHandedOver.begin(), KeysHandedOver.end());
      KeysHandedOver.clear();
      continue;
    }
    while (!waiting.empty() && key_queue_count() < KEYS_IN_BUFFER_MAX) {
      terminal_key_press(waiting.front());
      waiting.pop_front();
    }
    if (input_ended && waiting.empty()) {
      // The end of input is the close action, once the program has taken every key and
      // waits for another: what the keys made it print is all on the screen by then.
      if (key_queue_count() == 0 && load_acquire(ProgramAwaitsKey) == 1) {
        exit_request_close();
        terminal_reader_idle();
      }
      platform_sleep_ms(POLL_MS);
      continue;
    }
    if (!waiting.empty() && key_queue_count() >= KEYS_IN_BUFFER_MAX) {
      // A paste is being typed: room comes as fast as the program takes keys.
      platform_sleep_ms(0);
      if (input_ended || waiting.size() >= KEYS_WAITING_MAX) continue;
    }
    if (input_ended || waiting.size() >= KEYS_WAITING_MAX) {
      platform_sleep_ms(POLL_MS);
      continue;
    }
    // Nothing to type and no escape sequence to settle: sleep until input comes.
    int timeout = POLL_MS;
    if (waiting.empty()) {
      timeout = -1;
      if (key_bytes_pending(parser)) {
        const int64_t left = ESCAPE_WAIT_MS - (platform_clock_ms() - last_byte_ms);
        timeout = left > 0 ? int(left) : 0;
      }
    }
    // Holding nothing, the reader may wait for input as long as it takes: a CHAIN need not
    // wait for it, and then finds it stopped when it wakes.
    const bool holding = !waiting.empty() || key_bytes_pending(parser);
    if (!holding && !compare_exchange(ReaderState, READER_BUSY, READER_RUNNING)) continue;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeout);
    if (!holding && !compare_exchange(ReaderState, READER_RUNNING, READER_BUSY)) continue;
    if (ready <= 0) {
      if (key_bytes_pending(parser) && platform_clock_ms() - last_byte_ms >= ESCAPE_WAIT_MS)
        key_bytes_settle(parser, terminal_key_keep, &waiting);
      continue;
    }
    uint8_t bytes[4096];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      key_bytes_settle(parser, terminal_key_keep, &waiting);
      input_ended = true;
      continue;
    }
    last_byte_ms = platform_clock_ms();
    key_bytes_feed(parser, bytes, size_t(n), terminal_key_keep, &waiting);
  }
}
