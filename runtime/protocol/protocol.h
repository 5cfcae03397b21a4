// The statement protocol's words: what the four threads hand over through to start, pause,
// stop and end the program, and the program thread's own record of the running statement.
// They belong to no one subsystem: errors raise EventFlag, the keyboard pauses and breaks,
// the main loop and the frame end the process, the screen parks while it waits.
#pragma once

#include <atomic>
#include <cstdint>

// THREADING: writers store the condition first (PendingError, a pending count, PauseFlag,
// StopRequest) and then EventFlag, both with release order; the program thread clears
// EventFlag before it examines the conditions (acquire), so a condition raised while it is
// servicing is seen at the next statement boundary at the latest.

// Writers: error_raise, TimerThread, keyboard handling (window thread), shutdown
// (main-loop thread) set it to 1. Cleared only by service_events (program thread).
extern std::atomic<int32_t> EventFlag;
// Writer: keyboard handling (window thread) sets/clears bit 0. Reader: service_events.
extern std::atomic<uint8_t> PauseFlag;
// Writer: shutdown (main-loop thread), 0 -> 1 once. Readers: program thread, TimerThread.
extern std::atomic<uint8_t> StopRequest;
// Writers: END, a declined error dialog (program thread), Ctrl+Break (window thread).
// Reader: main_loop.
extern std::atomic<uint8_t> CloseRequest;
// The bits below. Reader: main_loop. Set with fetch_or so that no writer loses another's bit.
extern std::atomic<int32_t> ExitRequest;
// The user closed the screen: the window's close button (window thread), the terminal
// gone or its input ended (the terminal's key reader).
constexpr int32_t EXIT_REQUEST_CLOSE = 1;
// Ctrl+Break while the exit trap is on (window thread).
constexpr int32_t EXIT_REQUEST_BREAK = 2;
// A request to end from the system (a signal handler, on any thread), which no exit trap
// holds back.
constexpr int32_t EXIT_REQUEST_SIGNAL = 4;
// Asks for the end as the close button does: EXIT_REQUEST_CLOSE. The screen stays; main_loop
// starts the shutdown unless the program has taken over exit requests. Any thread.
void exit_request_close();
// Writer: the program thread (END sets 0). Readers: main_loop, keyboard handling. Stays 0.
extern std::atomic<int32_t> ExitTrapEnabled;
// The bits below, set with fetch_or. Reader: the shutdown sequence (main-loop thread), which
// waits for THREADS_DONE_ALL.
extern std::atomic<int32_t> ThreadsDone;
constexpr int32_t THREADS_DONE_PROGRAM = 1;  // the program thread has parked
constexpr int32_t THREADS_DONE_TIMER = 2;    // TimerThread has ended
constexpr int32_t THREADS_DONE_ALL = THREADS_DONE_PROGRAM | THREADS_DONE_TIMER;
// Writer: start-up (main thread) sets 1 after the program and timer threads started and
// before MainLoopThread starts (sequentially consistent). Readers: statements that rebuild
// the display page (program thread, sequentially consistent after storing FrameHold).
extern std::atomic<int32_t> ThreadsStarted;
// Writer: start-up on the main thread once the window exists. Readers: any.
extern std::atomic<int32_t> WindowCreated;

// ---- The running statement (program thread only) ----------------------------------------
extern int32_t RetryStatement;
extern int32_t ResumeRequest;
extern int32_t HandlerEntry;
extern int32_t ErrorSourceLine;
extern double LastLineLabel;
// The compiled program's entry, run_program; set by start-up before any thread starts.
// The compiled program's trap handler routine: runs the handler of that number (given by
// the program's trap statements) to its RETURN. Null in a program without trap handlers.
// THREADING: program thread only (set by the program's entry, called by the dispatcher).
extern void (*TrapHandlerRun)(int32_t handler);
// Entered again (with HandlerEntry set) to run an ON ERROR handler.
extern void (*ProgramEntry)(int32_t);

// Marks the program thread done (ThreadsDone bit 0) and sleeps for ever. Wherever the
// program thread finds StopRequest, or must end, it parks here; the process then ends on
// MainLoopThread.
[[noreturn]] void park_program_thread();
