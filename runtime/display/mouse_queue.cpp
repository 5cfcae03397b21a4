// The mouse queue's ring: appending on the window thread, taking and peeking for readers,
// and the start-up reset. What the window's reports append lives in mouse_input.cpp.
#include "runtime/display/display.h"
#include "runtime/display/mouse_queue.h"
#include "runtime/util/shared_word.h"

// THREADING: why a reader never gets a torn entry.
//
// The writer writes slot X = MouseQueueWrite + 1, which is never a waiting entry (those are
// MouseQueueRead + 1 up to MouseQueueWrite); when X is MouseQueueRead, the slot a reader
// took last, it first drops the oldest waiting entry, X + 1. A reader copies slot R + 1
// after it has loaded MouseQueueRead = R, and keeps the copy only if its compare-and-swap
// R -> R + 1 succeeds. Two ways the writer can come to write the slot a reader is copying:
// - The writer dropped that entry (MouseQueueRead R -> R + 1, by compare-and-swap) and
//   rewrites it on its next append. Both swaps expect R and only one succeeds: the reader's
//   fails and the copy is thrown away. This is the only case in which the two threads touch
//   the same fields at once, which is why fields are accessed as relaxed atomics; the
//   reader's swap is a release, so its copy is complete before the swap decides.
// - The reader's swap came first. The writer reads MouseQueueRead (acquire, or its own
//   failed swap's acquire) from that swap or later, so the copy happened before its writes.
// MouseQueueWrite is stored with release after the fields, and the reader loads it with
// acquire after MouseQueueRead: the entry after R was complete when the reader looked.
//
// What this cannot catch: a reader stalled between its copy and its swap while the writer
// drops a full 65,536 entries brings MouseQueueRead round to R again, and the swap then
// succeeds on a copy that may be torn. At the rate a window reports the mouse that is a
// stall of a minute or more. mouse_queue_newest has the same limit: the slot it copies is
// rewritten by the 65,536th append after it, and not before.

MouseEntry MouseQueue[MOUSE_QUEUE_SIZE];
std::atomic<int32_t> MouseQueueWrite{0};
std::atomic<int32_t> MouseQueueRead{0};
std::atomic<void (*)()> MouseQueueTakeBetween{nullptr};

namespace {

MouseEntry entry_load(MouseEntry& slot) {
  return {load_relaxed(std::atomic_ref<int16_t>(slot.x)),
          load_relaxed(std::atomic_ref<int16_t>(slot.y)),
          load_relaxed(std::atomic_ref<int32_t>(slot.buttons)),
          load_relaxed(std::atomic_ref<int16_t>(slot.movement_x)),
          load_relaxed(std::atomic_ref<int16_t>(slot.movement_y))};
}

void entry_store(MouseEntry& slot, const MouseEntry& e) {
  store_relaxed(std::atomic_ref<int16_t>(slot.x), e.x);
  store_relaxed(std::atomic_ref<int16_t>(slot.y), e.y);
  store_relaxed(std::atomic_ref<int32_t>(slot.buttons), e.buttons);
  store_relaxed(std::atomic_ref<int16_t>(slot.movement_x), e.movement_x);
  store_relaxed(std::atomic_ref<int16_t>(slot.movement_y), e.movement_y);
}

}  // namespace

// Start-up, before any other thread exists (relaxed is enough). The position is whatever
// the first entry held; nothing has been reported yet, and the first report replaces it.
// The indices start at 0 as they do at load, so that a second reset starts over.
void mouse_queue_reset() {
  MouseEntry first = entry_load(MouseQueue[0]);
  entry_store(MouseQueue[0], {first.x, first.y, 0, 0, 0});
  store_relaxed(MouseQueueRead, 0);
  store_relaxed(MouseQueueWrite, 0);
}

void mouse_queue_append(const MouseEntry& entry) {
  // Relaxed: the window thread is the only writer of MouseQueueWrite.
  int32_t next = (load_relaxed(MouseQueueWrite) + 1) & MOUSE_QUEUE_MASK;
  // Full: the oldest waiting entry goes. A failed swap means a reader took it meanwhile,
  // which frees the slot just the same.
  if (load_acquire(MouseQueueRead) == next)
    compare_exchange(MouseQueueRead, next, (next + 1) & MOUSE_QUEUE_MASK);
  entry_store(MouseQueue[next], entry);
  store_release(MouseQueueWrite, next);
}

bool mouse_queue_take(MouseEntry* entry) {
  for (;;) {
    int32_t read = load_acquire(MouseQueueRead);
    if (read == load_acquire(MouseQueueWrite)) return false;
    int32_t next = (read + 1) & MOUSE_QUEUE_MASK;
    MouseEntry copy = entry_load(MouseQueue[next]);
    if (void (*between)() = load_relaxed(MouseQueueTakeBetween)) between();
    if (compare_exchange(MouseQueueRead, read, next)) {
      *entry = copy;
      return true;
    }
    // Dropped by the writer while we copied: the copy may be torn. Try the next one.
  }
}

MouseEntry mouse_queue_newest() {
  return entry_load(MouseQueue[load_acquire(MouseQueueWrite)]);
}
