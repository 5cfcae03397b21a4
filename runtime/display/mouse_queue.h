// The mouse queue: every button change, wheel step and movement the window reports, kept in
// order for the mouse statements, with the newest entry standing for the mouse as it is now.
// The window thread writes it; the statements that read the mouse include this header.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// THREADING: one writer, the window thread (the mouse callbacks and the raw-motion hook);
// readers on the program thread. An entry is complete before MouseQueueWrite names it
// (release), so a reader that loads MouseQueueWrite with acquire may copy every entry up to
// it. When the ring is full the writer drops the oldest waiting entry by moving
// MouseQueueRead itself, so that word has two writers and both move it only by
// compare-and-swap. A reader copies an entry and then claims it by moving MouseQueueRead
// onto it; a failed claim means the writer dropped the entry meanwhile and may be rewriting
// it, so the copy is thrown away. The fields of entries are therefore read and written as
// relaxed atomics: a torn copy is possible, and is never returned. mouse_queue_take and
// mouse_queue_newest are the only reads a reader may make; the THREADING block of
// mouse_queue.cpp argues why they are sound and names what they cannot catch.

// One report of the mouse: where it is, what is held, and what moved with this report.
struct MouseEntry {
  int16_t x;           // client pixels from the window's left edge
  int16_t y;           // client pixels from the window's top edge
  int32_t buttons;     // MOUSE_* bits; 1 = held
  int16_t movement_x;  // relative movement reported with this entry, else 0
  int16_t movement_y;
};
static_assert(sizeof(MouseEntry) == 12);
static_assert(offsetof(MouseEntry, y) == 2);
static_assert(offsetof(MouseEntry, buttons) == 4);
static_assert(offsetof(MouseEntry, movement_x) == 8);
static_assert(offsetof(MouseEntry, movement_y) == 10);

// Bits of MouseEntry::buttons; button number n (1 to 5) is bit n - 1.
enum : int32_t {
  MOUSE_LEFT = 1,
  MOUSE_MIDDLE = 2,
  MOUSE_RIGHT = 4,
  MOUSE_WHEEL_UP = 8,
  MOUSE_WHEEL_DOWN = 16,
};

constexpr int32_t MOUSE_QUEUE_SIZE = 65536;
constexpr int32_t MOUSE_QUEUE_MASK = MOUSE_QUEUE_SIZE - 1;

// The ring. Lives for the whole process. Fields go through the queue's own operations only.
extern MouseEntry MouseQueue[MOUSE_QUEUE_SIZE];
// Index of the newest entry, which always holds the mouse's current state.
// Writer: the window thread (mouse_queue_append), release, after the entry is complete.
// Readers: any thread, acquire.
extern std::atomic<int32_t> MouseQueueWrite;
// Index of the entry the readers took last; entries after it up to MouseQueueWrite wait.
// Writers, by compare-and-swap only: a reader taking an entry (program thread), the window
// thread dropping the oldest waiting entry when the ring is full.
extern std::atomic<int32_t> MouseQueueRead;

// ---- Readers ----------------------------------------------------------------------------
// Copies the oldest waiting entry into *entry and takes it; false (and *entry untouched)
// when none waits. Entries dropped while the caller copied are skipped, never returned torn.
// NOT BUILT: the mouse statements that take entries; until they exist only tests do, and
// the ring drops its oldest entry at every report once it is full.
bool mouse_queue_take(MouseEntry* entry);
// A copy of the newest entry: the mouse as it is now. Takes nothing.
MouseEntry mouse_queue_newest();

// Tests only: when set, mouse_queue_take calls it between its copy of an entry and its
// claim, so that a test can append there as the window thread may. Null in the run-time.
// Writer: a test, while no other thread takes. Reader: mouse_queue_take (relaxed, for the
// same reason).
extern std::atomic<void (*)()> MouseQueueTakeBetween;

// ---- The window thread ------------------------------------------------------------------
// Writes the entry after the newest one and makes it the newest; when the ring is full the
// oldest waiting entry is dropped first.
void mouse_queue_append(const MouseEntry& entry);

// The run-time's button number (1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down) of a
// window-library button; an unknown one counts as the left button.
int32_t mouse_button_number(int32_t window_button);
// Button `number` (1 to 5; others are ignored) pressed or released at (x, y): one entry,
// the other buttons as they were.
void mouse_button_change(int32_t number, bool down, int32_t x, int32_t y);
// One wheel step at (x, y): away from the user (direction > 0) the wheel-up button goes down
// and up again, towards the user the wheel-down button; direction 0 appends nothing.
void mouse_wheel_step(int32_t direction, int32_t x, int32_t y);
// The pointer at (x, y), buttons as they are: two entries without movement.
void mouse_move(int32_t x, int32_t y);
// Relative movement from the device itself: an entry at the newest position that carries
// it, then one at the same place without it.
void mouse_raw_move(int32_t movement_x, int32_t movement_y);
