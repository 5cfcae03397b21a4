// Message boxes: a real dialog with a display, the terminal without one, or an answer set
// in-process (tests). Any thread may ask; only that thread waits.
//
// THREADING: the hook and the set answer are single atomic words. Desktop dialogs are shown
// by the dialog process (dialog_process.cpp), so two threads may have boxes open at once.
// The terminal is one resource: a mutex keeps each box's text and its question together
// while the asking thread waits for the reply. A dismissal (message_box_dismissal.cpp) wakes
// every waiting thread, and from then on no box appears.
#include "runtime/platform/message_box_internal.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Writer: tests and embedding code, before the boxes they answer. Readers: any thread.
std::atomic<MessageBoxHook> Hook{nullptr};
// Writer: tests and embedding code. Readers: any thread. 0 = the default answer.
std::atomic<int32_t> Answer{0};

// The answer of a box that neither the desktop nor a terminal can show.
int32_t box_unattended_answer(uint32_t type) {
  if (!message_box_is_yes_no(type)) return IDOK;  // an OK box has no other button
  int32_t answer = load_acquire(Answer);
  return answer != 0 ? answer : IDNO;
}

void write_text(int fd, const char* text) { platform_write_all(fd, text, std::strlen(text)); }

// Reads one line from the terminal on stdin, without the new-line. Plain read() rather than
// stdio: a thread waiting here must hold no stdio lock that a process exit would need.
// False at end of input, on a read error, or when the boxes are dismissed meanwhile.
bool terminal_line_read(std::string* line) {
  line->clear();
  for (;;) {
    if (!message_box_wait_readable(STDIN_FILENO)) return false;
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    if (line->size() < 256) *line += c;
  }
}

std::mutex TerminalLock;

// Caption and text on stderr; the answer from a terminal on stdin if there is one, else the
// unattended answer.
int32_t terminal_box(const char* text, const char* caption, uint32_t type) {
  std::lock_guard<std::mutex> guard(TerminalLock);
  // Dismissed while this thread waited for another thread's box.
  if (message_boxes_dismissed()) return message_box_dismissed_answer(type);
  write_text(STDERR_FILENO, caption);
  write_text(STDERR_FILENO, "\n");
  write_text(STDERR_FILENO, text);
  write_text(STDERR_FILENO, "\n");
  if (!isatty(STDIN_FILENO)) return box_unattended_answer(type);
  std::string line;
  if (!message_box_is_yes_no(type)) {
    write_text(STDERR_FILENO, "[Enter] ");
    terminal_line_read(&line);
    return IDOK;
  }
  for (;;) {
    write_text(STDERR_FILENO, "[y/n] ");
    if (!terminal_line_read(&line)) {
      write_text(STDERR_FILENO, "\n");
      if (message_boxes_dismissed()) return message_box_dismissed_answer(type);
      return box_unattended_answer(type);
    }
    size_t first = line.find_first_not_of(" \t\r");
    char c = first == std::string::npos ? '\0' : line[first];
    if (c == 'y' || c == 'Y') return IDYES;
    if (c == 'n' || c == 'N') return IDNO;
  }
}

// Each asking thread's own: why its last desktop box was not shown.
thread_local std::string DesktopFailure;

// The last DISPLAY value probed and what the probe found. Guarded by ProbeLock.
std::mutex ProbeLock;
char ProbedName[256];
bool ProbeValid = false;
bool ProbeResult = false;

}  // namespace

void platform_message_box_hook_set(MessageBoxHook hook) { store_release(Hook, hook); }
void platform_message_box_answer_set(int32_t answer) { store_release(Answer, answer); }

const char* platform_message_box_desktop_failure() { return DesktopFailure.c_str(); }

int32_t platform_message_box(const char* text, const char* caption, uint32_t type) {
  DesktopFailure.clear();
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  if (message_boxes_dismissed()) return message_box_dismissed_answer(type);
  if (MessageBoxHook hook = load_acquire(Hook)) return hook(text, caption, type);
  if (platform_display_available()) {
    int32_t answer = dialog_process_show(text, caption, type, &DesktopFailure);
    if (answer != 0) return answer;
    if (message_boxes_dismissed()) return message_box_dismissed_answer(type);
    // The desktop failed to show it: the terminal is better than losing the message.
  }
  return terminal_box(text, caption, type);
}

// Opening a connection costs a round trip to the server, so the answer is kept for as long as
// DISPLAY names the same server. A changed DISPLAY (tests start their own server) is probed
// anew.
bool platform_display_available() {
  std::lock_guard<std::mutex> guard(ProbeLock);
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') return false;
  bool cacheable = std::strlen(name) < sizeof ProbedName;
  if (ProbeValid && cacheable && std::strcmp(name, ProbedName) == 0) return ProbeResult;
  Display* display = XOpenDisplay(name);
  bool available = display != nullptr;
  if (display) XCloseDisplay(display);
  if (cacheable) {
    std::strcpy(ProbedName, name);
    ProbeValid = true;
    ProbeResult = available;
  }
  return available;
}
