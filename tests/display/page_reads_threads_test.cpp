// labels: threads
// The producer's reads of the cursor of the page on display while the program thread moves
// it: every writer of the cursor fields must store them so that the producer's loads are not
// a data race (ThreadSanitizer reports any plain store). What the producer reads may be a
// value the cursor holds for a moment inside a statement (one row below the page before the
// scroll brings it back), never more than one step off the page.
#include "tests/screen/screen_support.h"

#include "runtime/display/frame_production.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(PageReads, CursorReadWhilePrintLocateAndClsMoveIt) {
  screen_fresh();
  std::atomic<bool> done{false};
  std::thread program([&] {
    const uint8_t line[] = "a line of text that is long enough to wrap round the screen's edge "
                           "and go on to the next row of the page";
    for (int round = 0; round < 400; ++round) {
      print_text(line, int32_t(sizeof line - 1), round % 3 != 0);
      locate(1 + round % 25, 1 + round % 80, round % 2, 0, 31, 0x1F);
      if (round % 50 == 0) cls(0, 0, 0);
    }
    done.store(true, std::memory_order_release);
  });
  int64_t reads = 0;
  while (!done.load(std::memory_order_acquire) || reads == 0) {
    TextCursor c = page_cursor_read(load_acquire(DisplayPage.record));
    ASSERT_GE(c.column, 0);
    ASSERT_LE(c.column, 81);
    ASSERT_GE(c.row, 0);
    ASSERT_LE(c.row, 26);
    ++reads;
  }
  program.join();
  EXPECT_EQ(error_take(), 0);
}

}  // namespace
