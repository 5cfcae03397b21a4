// labels: threads
// The mouse queue with the window appending on one thread and a reader taking on another, as
// fast as both can go, so that entries are copied while later ones are written and, when the
// writer runs ahead, dropped under the reader's hands.
#include "runtime/display/display.h"
#include "runtime/display/mouse_queue.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Every field derives from one counter, so a copy mixed from two entries shows.
MouseEntry entry_numbered(int32_t k) {
  return {static_cast<int16_t>(k), static_cast<int16_t>(~k), k, static_cast<int16_t>(k * 3),
          static_cast<int16_t>(k >> 16)};
}
bool entry_whole(const MouseEntry& e) {
  MouseEntry expected = entry_numbered(e.buttons);
  return e.x == expected.x && e.y == expected.y && e.movement_x == expected.movement_x &&
         e.movement_y == expected.movement_y;
}

struct RaceResult {
  int64_t taken = 0;
  int64_t faults = 0;  // mixed entries, or entries out of order
  int32_t last = 0;
};

// The writer appends `appends` numbered entries, but never more than `ahead` beyond the last
// entry the reader has finished with. The queue guarantees whole entries only to a reader
// that is not overtaken by a full ring while it copies; the bound keeps the test inside that
// promise (the queue's THREADING block names the limit) without slowing either side otherwise.
RaceResult queue_race(int32_t appends, int32_t ahead, bool peek) {
  MouseQueue[0] = entry_numbered(0);  // the reset keeps its position; the rest is 0 anyway
  mouse_queue_reset();
  std::atomic<int32_t> finished{0};
  std::atomic<int32_t> written{0};

  std::thread window([&] {
    for (int32_t k = 1; k <= appends; ++k) {
      while (k - finished.load(std::memory_order_acquire) > ahead) std::this_thread::yield();
      mouse_queue_append(entry_numbered(k));
      written.store(k, std::memory_order_release);
    }
  });

  // The reader starts once the writer waits at its bound: from then on every take races
  // with the append that the take makes room for, at the ring's full edge.
  while (written.load(std::memory_order_acquire) < std::min(ahead, appends))
    std::this_thread::yield();
  RaceResult run;
  while (run.last != appends && run.faults == 0) {
    MouseEntry e;
    if (mouse_queue_take(&e)) {
      if (!entry_whole(e) || e.buttons <= run.last) ++run.faults;
      run.last = e.buttons;
      ++run.taken;
    }
    // The current state, as the position functions would read it.
    if (peek) {
      MouseEntry now = mouse_queue_newest();
      if (!entry_whole(now) || now.buttons < run.last) ++run.faults;
    }
    finished.store(run.last, std::memory_order_release);
  }
  finished.store(appends, std::memory_order_release);  // let the writer end after a fault
  window.join();
  mouse_queue_reset();
  return run;
}

TEST(MouseQueueThreads, ReaderWithinTheRingTakesEveryEntryWholeAndInOrder) {
  const int32_t appends = 4 * MOUSE_QUEUE_SIZE;
  RaceResult run = queue_race(appends, MOUSE_QUEUE_SIZE - 1, true);
  EXPECT_EQ(run.faults, 0) << "after entry " << run.last;
  EXPECT_EQ(run.taken, appends) << "nothing is dropped while the ring has room";
}

TEST(MouseQueueThreads, EntriesDroppedWhileTheReaderCopiesAreSkippedNotTakenTorn) {
  const int32_t appends = 6 * MOUSE_QUEUE_SIZE;
  RaceResult run = queue_race(appends, MOUSE_QUEUE_SIZE + 1024, false);
  EXPECT_EQ(run.faults, 0) << "after entry " << run.last;
  EXPECT_EQ(run.last, appends);
}

}  // namespace
