// labels: threads
// The FrameHold handshake between screen statements and the frame producer: the producer
// never reads a page that is being freed or rebuilt, nor a record that moved.
#include "tests/screen/screen_support.h"

#include "runtime/display/display.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen_internal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A stand-in for produce_frame: acknowledges holds, and otherwise reads the displayed
// page's record, cells and palette the way the renderer does.
struct FakeProducer {
  std::atomic<bool> stop{false};
  std::atomic<int64_t> frames{0};
  std::atomic<int64_t> checksum{0};
  std::thread thread;

  void start() {
    thread = std::thread([this] {
      while (!stop.load(std::memory_order_acquire)) {
        int32_t hold = load_acquire(FrameHold);
        if (hold == 1) {
          store_release(FrameHold, 2);
        } else if (hold == 0) {
          const ImageRecord* r = load_acquire(DisplayPage.record);
          size_t bytes = size_t(r->width) * r->height * r->bytes_per_pixel;
          const uint8_t* data = image_data(r);
          int64_t sum = r->font + (image_palette(r) ? image_palette(r)[7] & 0xFF : 0);
          for (size_t i = 0; i < bytes; i += 97) sum += data[i];
          sum += data[bytes - 1];
          checksum.fetch_add(sum, std::memory_order_relaxed);
          frames.fetch_add(1, std::memory_order_relaxed);
        }
        std::this_thread::yield();
      }
    });
  }
  void finish() {
    stop.store(true, std::memory_order_release);
    if (thread.joinable()) thread.join();
  }
  ~FakeProducer() { finish(); }
};

}  // namespace

TEST(FrameHold, ProducerNeverReadsFreedOrMovedPages) {
  screen_fresh();
  store_release(AutoDisplay, 1);
  store_release(FrameHold, 0);
  store_release(ThreadsStarted, 1);
  FakeProducer producer;
  producer.start();

  struct Step {
    int kind;  // 0 SCREEN mode, 1 WIDTH columns, rows
    int a, b;
  } steps[] = {{1, 40, 25}, {0, 12, 0}, {0, 13, 0}, {0, 0, 0},
               {1, 80, 60}, {0, 9, 0},  {0, 0, 0},  {1, 80, 25}};
  for (int round = 0; round < 6; ++round) {
    // With automatic display off too: the producer may still be drawing a frame it began
    // before the program turned it off.
    store_release(AutoDisplay, round % 2);
    for (const Step& s : steps) {
      if (s.kind == 0)
        screen_set(s.a, 0, 0, 0, 1);
      else
        width_set(0, s.a, s.b, 3);
      ASSERT_EQ(error_take(), 0);
      EXPECT_EQ(load_acquire(FrameHold), 0) << "the hold is released";
    }
    // Grow the image table while frames are read: records must not move.
    for (int i = 0; i < IMAGE_TABLE_STEP / 2; ++i) image_new(1, 1, 13, true);
  }
  // On a loaded machine the producer may not have had the processor yet: it must read at
  // least one page before it stops, or the test showed nothing.
  for (int waited = 0; producer.frames.load() == 0 && waited < 5000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  producer.finish();
  store_release(ThreadsStarted, 0);
  EXPECT_GT(producer.frames.load(), 0);
  EXPECT_EQ(error_take(), 0);
}

TEST(FrameHold, NotWaitedForBeforeTheThreadsRun) {
  screen_fresh();
  store_release(AutoDisplay, 1);
  store_release(ThreadsStarted, 0);
  store_release(FrameHold, 0);
  screen_set(12, 0, 0, 0, 1);  // with nobody to acknowledge, a wait would never end
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(load_acquire(FrameHold), 0);
  EXPECT_EQ(WritePage.record->mode, 12);
}

// A rebuild that starts just before start-up marks the threads started must not meet a
// producer that starts in its middle: the hold stands for the whole rebuild even though
// nobody can acknowledge it yet.
TEST(FrameHold, StandsDuringARebuildThatBeganBeforeTheThreadsRun) {
  screen_fresh();
  store_release(AutoDisplay, 1);
  store_release(ThreadsStarted, 0);
  store_release(FrameHold, 0);
  frame_hold_begin();
  EXPECT_EQ(load_acquire(FrameHold), 1) << "a producer starting now finds the hold";
  frame_hold_begin();  // nested
  frame_hold_end();
  EXPECT_EQ(load_acquire(FrameHold), 1) << "still held by the outer rebuild";
  frame_hold_end();
  EXPECT_EQ(load_acquire(FrameHold), 0) << "released at the end";
}

TEST(FrameHold, AWaitingStatementParksWhenShutdownBegins) {
  EXPECT_EXIT(
      {
        screen_fresh();
        store_release(AutoDisplay, 1);
        store_release(ThreadsStarted, 1);
        store_release(StopRequest, 1);  // the producer has stopped and will never answer
        std::thread watcher([] {
          while ((load_acquire(ThreadsDone) & 1) == 0) platform_sleep_ms(1);
          platform_exit(3);
        });
        watcher.detach();
        screen_set(12, 0, 0, 0, 1);
      },
      testing::ExitedWithCode(3), "");
}
