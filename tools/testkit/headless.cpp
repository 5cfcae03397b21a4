// The headless harness: the system in a forked child, driven by a script in that child.
#include "tools/testkit/headless.h"

#include "program/program.h"
#include "runtime/display/display.h"
#include "runtime/protocol/protocol.h"
#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/screen.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace testkit {
namespace {

int BoxAnswer = IDYES;

int32_t box_hook(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "BOX %s|%s\n", caption, text);
  std::fflush(stderr);
  return BoxAnswer;
}

// The low byte of a queue offset word: the only byte the keyboard moves, and shared with
// the program thread, so read the way the keyboard reads it.
uint8_t queue_offset(uint32_t offset) { return load_acquire(std::atomic_ref<uint8_t>(DosMemory[offset])); }

// The BIOS keyboard buffer holds 15 keys; wait for room before each press.
void key_queue_wait_room() {
  for (int i = 0; i < 5000; ++i) {
    int head = queue_offset(KEY_QUEUE_HEAD), tail = queue_offset(KEY_QUEUE_TAIL);
    constexpr int span = KEY_QUEUE_END - KEY_QUEUE_FIRST;  // 16 slots of 2 bytes
    int used = (tail - head + span) % span / 2;
    if (used < 14) return;
    platform_sleep_ms(1);
  }
}

bool trace() {
  const char* t = std::getenv("CSILLAG_HEADLESS_TRACE");
  return t && *t == '1';
}

}  // namespace

HeadlessEnd headless_run(const std::function<void()>& script, const HeadlessOptions& options) {
  HeadlessEnd result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    end_signals_default();  // as a program started from a shell has them
    BoxAnswer = options.box_answer;
    platform_message_box_hook_set(box_hook);
    std::vector<std::string> args = {"csillag"};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    startup_headless(int(args.size()), argv.data(), options.program ? options.program : run_program);
    script();
    for (;;) platform_sleep_ms(1000);
  }
  close(fds[1]);
  Child child;
  child.pid = pid;
  child.stderr_fd = fds[0];
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  result.end = child_wait(child, options.timeout_ms);
  if (!result.end.ended) child_kill(child);
  result.stderr_text = child_stderr(child);
  return result;
}

void headless_key(int code) {
  key_queue_wait_room();
  key_down(code);
  key_up(code);
}

void headless_type(const std::string& text) {
  for (unsigned char c : text) headless_key(c == '\n' ? 13 : c);
}

void headless_close_button() { exit_request_close(); }

namespace {

// Copies the page's cells while PRINT may be writing them: the torn read the frame
// producer makes by design, and a script waits until the row it looks for is complete.
// Not instrumented for ThreadSanitizer, so that this one excused read is all it skips.
__attribute__((no_sanitize("thread"))) void cells_copy(const volatile uint8_t* from,
                                                       uint8_t* to, size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = from[i];
}

}  // namespace

GoldenScreen headless_screen() {
  ImageRecord* page = load_acquire(DisplayPage.record);
  if (page == nullptr || !page->is_text) return {};
  std::vector<uint8_t> cells(size_t(page->width) * size_t(page->height) * 2);
  cells_copy(image_data(page), cells.data(), cells.size());
  return golden_capture(cells.data(), page->width, page->height);
}

std::string headless_row(int row) {
  GoldenScreen screen = headless_screen();
  if (row < 1 || row > screen.height) return {};
  std::string text(reinterpret_cast<const char*>(&screen.characters[size_t(row - 1) * screen.width]),
                   size_t(screen.width));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void headless_fail(const std::string& message) {
  std::fprintf(stderr, "HEADLESS FAILURE: %s\n%s\n", message.c_str(),
               golden_format(headless_screen()).c_str());
  std::fflush(stderr);
  _exit(3);
}

void headless_wait(const std::function<bool()>& condition, const std::string& what, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 2) {
    if (condition()) return;
    platform_sleep_ms(2);
  }
  headless_fail("timed out waiting for " + what);
}

void headless_wait_row(int row, const std::string& text, int timeout_ms) {
  // Rows are read without their trailing blanks, so the expected text is compared so too.
  std::string expected = text;
  while (!expected.empty() && expected.back() == ' ') expected.pop_back();
  headless_wait([&] { return headless_row(row) == expected; },
                "row " + std::to_string(row) + " to read \"" + text + "\"", timeout_ms);
}

void headless_expect_screen(const std::string& golden_text) {
  GoldenScreen expected;
  std::string error;
  if (!golden_parse(golden_text, expected, error)) headless_fail("bad golden screen: " + error);
  GoldenScreen actual = headless_screen();
  std::string diff = golden_diff(expected, actual);
  if (trace()) std::fprintf(stderr, "%s\n", golden_format(actual).c_str());
  if (!diff.empty()) headless_fail("screen differs:\n" + diff);
}

}  // namespace testkit
