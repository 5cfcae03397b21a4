// The text terminal: its modes taken at start-up and given back on every way out, the page
// drawn by the presenter at the frame opportunities, boxes drawn in the terminal, and keys
// read here, on the main thread, where the window's event loop would run.
//
// THREADING: the main thread reads standard input and presses the keys, or hands them to a
// box that is up (TerminalBoxOpen, TerminalBoxAnswer); on SIGWINCH it reads the new size
// and asks the presenter for a full repaint (TerminalRepaints). The signal handler only
// writes a byte to a pipe that this thread polls.
#include "runtime/terminal/terminal.h"

#include "runtime/display/display.h"
#include "runtime/protocol/protocol.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/idle.h"
#include "runtime/terminal/key_bytes.h"
#include "runtime/terminal/key_press.h"
#include "runtime/terminal/tty_box.h"
#include "runtime/terminal/tty_frame.h"
#include "runtime/terminal/tty_modes.h"
#include "runtime/terminal/tty_shared.h"
#include "runtime/util/shared_word.h"

#include <cerrno>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int32_t BUFFER_FULL_POLL_MS = 1;  // a paste: room comes as the program takes keys

// Set by start-up when standard input's settings could not be taken: served as a pipe.
bool ServedAsPipe = false;
// SIGWINCH's wake-up: read end, write end. Made before the threads, never closed.
int ResizePipe[2] = {-1, -1};

void on_resize_signal(int) {
  const int saved = errno;
  const char wake = 1;
  [[maybe_unused]] const ssize_t n = write(ResizePipe[1], &wake, 1);
  errno = saved;
}

void size_publish() {
  int32_t columns = 80, rows = 25;
  tty_size_read(&columns, &rows);
  store_relaxed(TerminalColumns, columns);
  store_relaxed(TerminalRows, rows);
  fetch_add_release(TerminalRepaints, 1);
  main_loop_wake();  // the presenter paints the new size even while the program sleeps
}

// While a box is up its keys answer it and reach nobody else; Control+C closes it as the
// window's close button closes a box, with No (or OK).
void box_key(int32_t box, TerminalKey key) {
  int32_t answer = key.code == TERMINAL_KEY_CLOSE ? (box == TTY_BOX_YES_NO ? IDNO : IDOK)
                                                  : tty_box_answer_of(box, key.code);
  if (key.modifier != 0 && key.code != TERMINAL_KEY_CLOSE) answer = 0;
  if (answer == 0) return;
  store_release(TerminalBoxAnswer, answer);
  platform_word_wake(TerminalBoxAnswer);
}

// The terminal is gone: the program ends as through the close button, and a box still up
// answers as closed.
[[noreturn]] void terminal_lost() {
  const int32_t box = load_acquire(TerminalBoxOpen);
  if (box != 0) box_key(box, TerminalKey{TERMINAL_KEY_CLOSE, 0});
  exit_request_close();
  terminal_reader_idle();
}

}  // namespace

void terminal_prepare() {
  if (!tty_modes_take()) {
    ServedAsPipe = true;
    pipe_prepare();
    return;
  }
  std::signal(SIGPIPE, SIG_IGN);
  if (pipe2(ResizePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction action {};
    action.sa_handler = on_resize_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
  }
  size_publish();
  tty_frame_prepare(colour_depth_of_process());
  FramePresenter = tty_frame_present;
  platform_message_box_hook_set(tty_box);
  platform_exit_hook_set(tty_modes_give_back);
  platform_replace_hook_set(tty_modes_give_back);
}

void terminal_run() {
  if (ServedAsPipe) pipe_run();
  KeyBytes parser;
  std::deque<TerminalKey> waiting;
  for (;;) {
    // Keys go to a box as soon as one is up, else to the keyboard as fast as it takes them.
    while (!waiting.empty()) {
      const int32_t box = load_acquire(TerminalBoxOpen);
      if (box != 0) {
        box_key(box, waiting.front());
      } else if (key_queue_count() < KEYS_IN_BUFFER_MAX ||
                 waiting.front().code == TERMINAL_KEY_CLOSE) {
        terminal_key_press(waiting.front());
      } else {
        break;
      }
      waiting.pop_front();
    }
    int timeout = -1;
    if (!waiting.empty()) timeout = BUFFER_FULL_POLL_MS;
    if (key_bytes_pending(parser)) timeout = ESCAPE_WAIT_MS;
    pollfd waits[2] = {{STDIN_FILENO, short(waiting.size() < KEYS_WAITING_MAX ? POLLIN : 0), 0},
                       {ResizePipe[0], POLLIN, 0}};
    const int ready = poll(waits, ResizePipe[0] >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (key_bytes_pending(parser)) key_bytes_settle(parser, terminal_key_keep, &waiting);
      continue;
    }
    if (ResizePipe[0] >= 0 && waits[1].revents != 0) {
      char drained[64];
      while (read(ResizePipe[0], drained, sizeof drained) > 0) {
      }
      size_publish();
    }
    if (waits[0].revents == 0) continue;
    uint8_t bytes[4096];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) terminal_lost();  // end of file, or EIO once the master side closed
    key_bytes_feed(parser, bytes, size_t(n), terminal_key_keep, &waiting);
  }
}
