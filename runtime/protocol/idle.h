// Who sleeps while nothing happens, and who wakes them: the program thread says when it
// sleeps in a wait that only a key (or a wake) ends, and the main loop, which has nothing to
// show while the program sleeps and the screen does not blink, sleeps too until someone
// brings it news. Anything that the main loop must act on while it sleeps wakes it.
#pragma once

#include <atomic>
#include <cstdint>

// 1 while the program thread sleeps in a key wait; 0 otherwise. Writer: the program thread,
// 1 (release) after its last write to the screen before the sleep, 0 when it wakes, before
// it bumps MainLoopNews. Reader: main_loop (acquire), which then may read the page as the
// program left it.
extern std::atomic<int32_t> ProgramAsleep;

// Counts the news the main loop must not sleep through: the program thread waking, a request
// to end, a change of full screen, a resized terminal. Writers: any thread, also a signal
// handler (main_loop_wake, sequentially consistent). Reader: main_loop, which reads it before
// it looks at the program and at the requests, and sleeps only while it still holds that
// value (the compare and the sleep are one step).
extern std::atomic<int32_t> MainLoopNews;

// 1 while main_loop sleeps on MainLoopNews, or is about to. Writer: main_loop (sequentially
// consistent, before the sleep compares MainLoopNews; 0 after it). Reader: main_loop_wake,
// after it bumped MainLoopNews (sequentially consistent). So either the waker sees 1 and wakes
// the sleeper, or the sleeper's compare sees the bumped count and does not sleep: news while
// the main loop is awake costs no system call.
extern std::atomic<int32_t> MainLoopAsleep;

// Brings the main loop news. Any thread; only atomic operations and a futex wake, so also
// safe in a signal handler.
void main_loop_wake();

// The program thread around a key wait's sleep: _begin before it, _end after it. _end makes
// the tick count current (the main loop may have slept through its ticks) and wakes the main
// loop, so that whatever the program now draws is shown.
void program_sleep_begin();
void program_sleep_end();

// main_loop's sleep: until MainLoopNews no longer holds `news_seen`, or timeout_ms have
// passed (negative: no limit). Main-loop thread.
void main_loop_sleep(int32_t news_seen, int32_t timeout_ms);
