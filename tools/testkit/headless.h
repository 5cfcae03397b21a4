// The whole system in-process, without a window: start-up and the real threads run in a
// forked child, a script on the child's main thread plays the user (keys through
// key_down/key_up, the close button through the window hook) and reads the screen back
// from the display page's cells. The parent sees the exit code and what the child wrote to
// stderr (message boxes and failed checks). Debugging aid: CSILLAG_HEADLESS_TRACE=1 makes
// every check print the screen it saw.
#pragma once

#include "tools/testkit/child_process.h"
#include "tools/testkit/golden.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

struct HeadlessOptions {
  std::vector<std::string> args;  // the program's arguments after its path
  int box_answer = 6;             // answer to every message box (6 Yes, 7 No, 1 OK)
  int timeout_ms = 20000;         // the child is killed after this
  void (*program)(int32_t) = nullptr;  // the compiled program; null: the dialogue
};

struct HeadlessEnd {
  ChildEnd end;
  std::string stderr_text;  // "BOX <caption>|<text>" per box shown, and failed checks
};

// Forks, starts the system with the compiled dialogue and runs `script` on the child's main
// thread. When the script returns, the child waits for the process to end by itself.
HeadlessEnd headless_run(const std::function<void()>& script, const HeadlessOptions& options = {});

// ---- For scripts (inside the child) ---------------------------------------------------------
// Types each byte as a key press and release ('\r' is Enter), waiting while the BIOS
// keyboard buffer is full so that nothing is dropped.
void headless_type(const std::string& text);
// Presses and releases one key code.
void headless_key(int code);
// The close button.
void headless_close_button();
// Row `row` (1-based) of the page on display, trailing blanks removed.
std::string headless_row(int row);
// The page on display as a golden screen (characters and attributes).
GoldenScreen headless_screen();
// Waits until `condition` holds; fails the script (exit code 3) after timeout_ms.
void headless_wait(const std::function<bool()>& condition, const std::string& what,
                   int timeout_ms = 5000);
// Waits until row `row` reads `text` (trailing blanks ignored).
void headless_wait_row(int row, const std::string& text, int timeout_ms = 5000);
// Compares the page on display with a golden screen; fails the script with the diff.
void headless_expect_screen(const std::string& golden_text);
// Writes the message to stderr and ends the child with exit code 3.
[[noreturn]] void headless_fail(const std::string& message);

}  // namespace testkit
