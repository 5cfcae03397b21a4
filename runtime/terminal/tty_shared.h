// What the terminal's parts share: the one lock that keeps their writes apart, the
// terminal's size, the requests to repaint, and the box's hand-over with the key reader.
//
// THREADING: the presenter writes on MainLoopThread, a box on the thread that asked for it
// (the program thread), the exit hook on whichever thread ends the process. The first two
// hold TerminalWriteLock for a whole write; the exit hook takes no lock (it may run in a
// signal handler) and writes last.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

extern std::mutex TerminalWriteLock;

// The terminal's size. Writer: the key reader (main thread) on start and on SIGWINCH, then
// TerminalRepaints. Readers: the presenter and boxes, after reading TerminalRepaints
// (acquire); a size read in between is corrected by the repaint that follows (relaxed).
extern std::atomic<int32_t> TerminalColumns;
extern std::atomic<int32_t> TerminalRows;
// Counts the times something other than the presenter changed the screen (a resize, a box
// taken down): the presenter repaints in full when it moved. Writers: the key reader, a box
// (fetch_add, release). Reader: the presenter (acquire).
extern std::atomic<int32_t> TerminalRepaints;

// 0 no box; TTY_BOX_OK or TTY_BOX_YES_NO while one is up. Writer: the box's thread, before
// it draws (release) and after its answer (release). Readers: the key reader, which then
// sends keys to the box (acquire); the presenter, which then keeps off the screen (under
// TerminalWriteLock, the box stores it holding the lock).
enum : int32_t { TTY_BOX_OK = 1, TTY_BOX_YES_NO = 2 };
extern std::atomic<int32_t> TerminalBoxOpen;
// The box's answer (IDOK, IDYES, IDNO), 0 while none. Writers: the key reader (release,
// then a word wake); the box's thread clears it before it opens. Reader: the box's thread.
extern std::atomic<int32_t> TerminalBoxAnswer;

// The answer a key gives to the box that is up, 0 when the key answers nothing: Y/N, Enter
// (Yes or OK), Escape (No or OK).
int32_t tty_box_answer_of(int32_t box, int32_t code);

// The terminal's size from the system; 80 x 25 when it cannot say.
void tty_size_read(int32_t* columns, int32_t* rows);
