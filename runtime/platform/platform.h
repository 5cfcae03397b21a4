// The platform layer: the few services of the operating system and the desktop that the
// run-time needs (message boxes, key lock state, clocks, sleeps, threads, paths, files).
// No other folder of the run-time calls X11, SDL or POSIX directly.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Message boxes ------------------------------------------------------------------
// Box types and answers keep the numbers the translated programs were written against.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr int32_t IDOK = 1;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Shows a box and blocks the calling thread (only that one) until it is answered.
// With an X display: a real dialog (Return = default button, Escape = No); if the desktop
// cannot show it, the terminal is used instead.
// Without one: caption and text on stderr, the answer read from a terminal on stdin (y/n).
// Without either: the answer set by platform_message_box_answer_set (default: No, or OK).
// Returns IDOK, IDYES or IDNO; 0 means that no box could be shown (only a hook reports that:
// the terminal and the set answer always give one). The system-modal flag is accepted;
// every box is modal to the thread that asked.
int32_t platform_message_box(const char* text, const char* caption, uint32_t type);
// Why the last box this thread asked for did not reach the desktop ("the dialog library
// refused: ..."), or "" when it did or no desktop was tried. For diagnostics and tests.
const char* platform_message_box_desktop_failure();

// In-process answering for tests and embedding: when a hook is set, every box goes to it
// instead of the screen or the terminal, and its return value is the answer.
using MessageBoxHook = int32_t (*)(const char* text, const char* caption, uint32_t type);
void platform_message_box_hook_set(MessageBoxHook hook);
// The answer of a Yes/No box that neither a display nor a terminal can show; 0 restores the
// default (No). An OK box is always answered OK.
void platform_message_box_answer_set(int32_t answer);
// Takes every message box down for good, for a process that is being ended: the boxes open
// now leave the screen and return at once, and later ones return at once without appearing.
// The answer is the one of a box closed by its window's close button: No, or OK. Safe in a
// signal handler (one atomic word and one write to a pipe).
void platform_message_boxes_dismiss();
// True once the boxes are taken down, for a box shown by a hook, which must then return.
bool platform_message_boxes_dismissed();

// ---- Keyboard lock and modifier state ----------------------------------------------
struct PlatformKeyState {
  bool caps_lock_on, num_lock_on, scroll_lock_on;  // toggle states
  bool scroll_lock_down;                           // keys held down
  bool left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt;
};
// Reads the desktop's current state. Without a display everything is off.
PlatformKeyState platform_key_state();
// The lock keys' toggles as the desktop has them, learnt from the server's indicator events
// on the calling thread's connection: the first call asks the server (a round trip) and asks
// it for the events; every later call only reads the events that have arrived, without
// waiting for the server. Without a display everything is off.
struct PlatformLockKeys {
  bool caps_lock_on, num_lock_on, scroll_lock_on;
};
PlatformLockKeys platform_lock_keys();

// ---- Time -------------------------------------------------------------------------------
// Milliseconds since the process started, from the monotonic clock.
int64_t platform_clock_ms();
// Milliseconds since local midnight, now, at millisecond resolution (0 if unavailable).
int32_t platform_time_of_day_ms();
// The local date (days since 1970-01-01) and the milliseconds since local midnight, both
// from one reading of the system clock, so that they agree at midnight (0, 0 if
// unavailable).
struct PlatformLocalTime {
  int32_t days;
  int32_t ms;
};
PlatformLocalTime platform_local_time();
void platform_sleep_ms(int32_t ms);  // 0 only yields the processor
void platform_yield();
// Sleeps while `word` holds `expected`, at most timeout_ms (without a limit when it is
// negative: only a wake ends it); returns at once when it holds something else. The compare and the sleep are one step, so a change made (and woken)
// after the caller last read the word is never slept through. Wakes may also be spurious.
void platform_word_wait(std::atomic<int32_t>& word, int32_t expected, int32_t timeout_ms);
// Wakes every thread sleeping in platform_word_wait on `word`.
void platform_word_wake(std::atomic<int32_t>& word);
// How many wakes (system calls) platform_word_wake has made: a count for tests and
// benchmarks, added to relaxed by every caller; it orders nothing.
extern std::atomic<int64_t> PlatformWordWakes;

// ---- Memory -----------------------------------------------------------------------------
// Asks the system to back the whole pages of the block with large pages (2 MiB on x86-64)
// when they are first touched, so that filling a block of a gigabyte takes hundreds of page
// faults instead of a quarter of a million. A hint only: the contents and the addresses stay
// as they are. False when the system does not take such hints.
bool platform_memory_large_pages(void* block, size_t bytes);

// ---- Process ----------------------------------------------------------------------------
// The executable's full path ("" if it cannot be read).
std::string platform_executable_path();
// 0 on success, -1 on failure (errno kept for platform_last_error).
int32_t platform_change_directory(const char* path);
// Runs fn on a new detached thread with the default stack size. False if none could start.
bool platform_thread_start(void (*fn)());
// Writes all the bytes to a file descriptor, again after an interruption; stops quietly
// when it cannot (a reader that went away is not the writer's error). Safe in a signal
// handler.
void platform_write_all(int fd, const char* bytes, size_t length);
// Ends the process at once with the exit code: no destructors, no waiting for threads.
// The exit hook, when one is set, runs first.
[[noreturn]] void platform_exit(int32_t code);
// What must happen on every way out of the process (give a terminal back as it was): run
// by platform_exit, and, in signal context, when the process crashes (SIGSEGV, SIGBUS,
// SIGILL, SIGABRT), before the crash takes its default course. The hook must therefore be
// safe in a signal handler and may run more than once, from any thread. Set once by
// start-up before the threads; null for none.
void platform_exit_hook_set(void (*hook)());
// Replaces the process with the program at `path` (CHAIN, RUN "program"): the replace hook,
// when one is set, runs first (give the terminal back; unlike the exit hook it writes no
// last screen, which goes on in the new program), every descriptor but the three standard
// ones is closed on the way, and the new program gets `arguments` (its argv, the first
// included) and the environment without the variable `dropped` (null for none). Returns only
// when the system refuses, with errno kept.
void platform_exec(const std::string& path, const std::vector<std::string>& arguments, const char* dropped);
// What must happen before the process is replaced by another program. Set once by start-up
// before the threads; null for none.
void platform_replace_hook_set(void (*hook)());
// Sets the floating-point unit's precision to the 64-bit mantissa of the extended type
// (x87), keeping round-to-nearest, ties to even.
void platform_fpu_extended_precision();
// Calls handler on a floating-point exception (SIGFPE) in any thread, then ends the process
// with exit code 0. The handler runs on a thread of its own, outside signal context; the
// faulting thread goes no further.
void platform_fpe_handler_set(void (*handler)());
// Calls handler when the process is asked to end from outside (SIGTERM, SIGINT, SIGHUP), on
// whichever thread the system picks and in signal context: the handler may only touch
// lock-free atomic words and call what is declared safe there. Each signal is caught once:
// a second one of the same kind takes its default action, so an orderly end that hangs can
// still be cut short. A signal that the process was started with ignored stays ignored.
void platform_end_signals_catch(void (*handler)());
// True when an X display can be opened (DISPLAY set and the server answers).
bool platform_display_available();
