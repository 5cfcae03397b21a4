// Message boxes: a real dialog with a display, the terminal without one, or an answer set
// in-process (tests). Any thread may ask; only that thread waits.
//
// THREADING: the hook and the set answer are single atomic words. The desktop dialog runs in
// a child process of its own, so two threads may show boxes at once without sharing any
// dialog-library state. The terminal is one resource: a mutex keeps each box's text and its
// question together while the asking thread waits for the reply.
#include "runtime/platform/platform.h"

#include <SDL2/SDL_messagebox.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writer: tests and embedding code, before the boxes they answer. Readers: any thread.
std::atomic<MessageBoxHook> Hook{nullptr};
// Writer: tests and embedding code. Readers: any thread. 0 = the default answer.
std::atomic<int32_t> Answer{0};

// Exit status of the dialog process when the desktop could not show the box.
constexpr int DIALOG_FAILED = 255;

bool box_is_yes_no(uint32_t type) { return (type & 0xF) == MB_YESNO; }

// The answer of a box that neither the desktop nor a terminal can show.
int32_t box_unattended_answer(uint32_t type) {
  if (!box_is_yes_no(type)) return IDOK;  // an OK box has no other button
  int32_t answer = Answer.load(std::memory_order_acquire);
  return answer != 0 ? answer : IDNO;
}

// The run-time's texts are bytes of the program's 8-bit character set; the dialog library
// wants UTF-8. Bytes from 0x80 are taken as Latin-1 so that no invalid sequence reaches it.
std::string text_to_utf8(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 0x80) {
      out += char(*p);
    } else {
      out += char(0xC0 | (*p >> 6));
      out += char(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

// Runs in the dialog process: shows the box and returns its exit status (the answer).
int dialog_run(const char* text, const char* caption, uint32_t type) {
  std::string utf8_text = text_to_utf8(text);
  std::string utf8_caption = text_to_utf8(caption);
  // Return picks Yes (or OK), Escape picks No (or OK); closing the box counts as Escape.
  const SDL_MessageBoxButtonData yes_no[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
       "OK"},
  };
  bool yes_no_box = box_is_yes_no(type);
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.title = utf8_caption.c_str();
  data.message = utf8_text.c_str();
  data.numbuttons = yes_no_box ? 2 : 1;
  data.buttons = yes_no_box ? yes_no : ok;
  int button = -1;
  if (SDL_ShowMessageBox(&data, &button) != 0) return DIALOG_FAILED;
  if (button == IDYES || button == IDNO || button == IDOK) return button;
  return yes_no_box ? IDNO : IDOK;
}

// The desktop dialog. It runs in a child process: the dialog library keeps process-wide
// state that is not safe to touch from two threads, and a separate process also keeps its
// locale and X connection away from the window's. Returns the answer, or 0 on failure.
int32_t desktop_box(const char* text, const char* caption, uint32_t type) {
  pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) _exit(dialog_run(text, caption, type));
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  if (!WIFEXITED(status)) return 0;
  int answer = WEXITSTATUS(status);
  return answer == IDYES || answer == IDNO || answer == IDOK ? answer : 0;
}

// Writes all of a text to a file descriptor; stops quietly when it cannot.
void write_all(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= size_t(n);
  }
}
void write_text(int fd, const char* text) { write_all(fd, text, std::strlen(text)); }

// Reads one line from the terminal on stdin, without the new-line. Plain read() rather than
// stdio: a thread waiting here must hold no stdio lock that a process exit would need.
// False at end of input or on a read error.
bool terminal_line_read(std::string* line) {
  line->clear();
  for (;;) {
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
  write_text(STDERR_FILENO, caption);
  write_text(STDERR_FILENO, "\n");
  write_text(STDERR_FILENO, text);
  write_text(STDERR_FILENO, "\n");
  if (!isatty(STDIN_FILENO)) return box_unattended_answer(type);
  std::string line;
  if (!box_is_yes_no(type)) {
    write_text(STDERR_FILENO, "[Enter] ");
    terminal_line_read(&line);
    return IDOK;
  }
  for (;;) {
    write_text(STDERR_FILENO, "[y/n] ");
    if (!terminal_line_read(&line)) {
      write_text(STDERR_FILENO, "\n");
      return box_unattended_answer(type);
    }
    size_t first = line.find_first_not_of(" \t\r");
    char c = first == std::string::npos ? '\0' : line[first];
    if (c == 'y' || c == 'Y') return IDYES;
    if (c == 'n' || c == 'N') return IDNO;
  }
}

// The last DISPLAY value probed and what the probe found. Guarded by ProbeLock.
std::mutex ProbeLock;
char ProbedName[256];
bool ProbeValid = false;
bool ProbeResult = false;

}  // namespace

void platform_message_box_hook_set(MessageBoxHook hook) { Hook.store(hook, std::memory_order_release); }
void platform_message_box_answer_set(int32_t answer) { Answer.store(answer, std::memory_order_release); }

int32_t platform_message_box(const char* text, const char* caption, uint32_t type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  if (MessageBoxHook hook = Hook.load(std::memory_order_acquire)) return hook(text, caption, type);
  if (platform_display_available()) {
    int32_t answer = desktop_box(text, caption, type);
    if (answer != 0) return answer;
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
