// The saved settings are written once, before any thread but start-up's exists, and only
// read afterwards, from whichever thread (or signal handler) ends the process.
#include "runtime/terminal/tty_modes.h"

#include "runtime/platform/platform.h"
#include "runtime/terminal/tty_shared.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace {

termios Saved{};
bool SavedValid = false;

// The alternate screen, no cursor, default colours, cleared; a paste marked as one
// (bracketed paste), so that its text is typed as characters and never read as keys.
constexpr char ENTER[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J\x1b[?2004h";
// Pastes unmarked again, default colours, the terminal's own cursor shape, visible, the main
// screen.
constexpr char LEAVE[] = "\x1b[?2004l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

}  // namespace

bool tty_modes_take() {
  if (tcgetattr(STDIN_FILENO, &Saved) != 0) return false;
  SavedValid = true;
  termios raw = Saved;
  // As cfmakeraw, with Control+C arriving as a byte: it is the close action, not a signal.
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  platform_write_all(STDOUT_FILENO, ENTER, sizeof ENTER - 1);
  return true;
}

void tty_modes_give_back() {
  const int saved_errno = errno;
  platform_write_all(STDOUT_FILENO, LEAVE, sizeof LEAVE - 1);
  if (SavedValid) tcsetattr(STDIN_FILENO, TCSADRAIN, &Saved);
  errno = saved_errno;
}
