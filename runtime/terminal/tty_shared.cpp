// The words the terminal's parts share (tty_shared.h), the box's answer for a key, and the
// terminal's size as the system reports it.
#include "runtime/terminal/tty_shared.h"

#include "runtime/platform/platform.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

std::mutex TerminalWriteLock;
std::atomic<int32_t> TerminalColumns{80};
std::atomic<int32_t> TerminalRows{25};
std::atomic<int32_t> TerminalRepaints{0};
std::atomic<int32_t> TerminalBoxOpen{0};
std::atomic<int32_t> TerminalBoxAnswer{0};

int32_t tty_box_answer_of(int32_t box, int32_t code) {
  if (box == TTY_BOX_OK) return code == 13 || code == 27 || code == ' ' ? IDOK : 0;
  if (code == 'y' || code == 'Y' || code == 13) return IDYES;
  if (code == 'n' || code == 'N' || code == 27) return IDNO;
  return 0;
}

void tty_size_read(int32_t* columns, int32_t* rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    *columns = size.ws_col;
    *rows = size.ws_row;
    return;
  }
  *columns = 80;
  *rows = 25;
}
