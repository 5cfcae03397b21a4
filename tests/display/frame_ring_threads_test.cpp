// labels: threads
// The frame ring under load: produce_frame on one thread and a renderer on another, moving
// slots by compare-and-swap as the window thread does, as fast as both can go.
#include "tests/display/frame_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(FrameRingThreads, ProducerAndRendererNeverShareASlot) {
  display_fresh();
  ImageRecord* r = text_page_show(8, 2, 16);
  text_put(r, 0, 0, "ring", 0x07);
  std::atomic<bool> done{false};
  std::atomic<int64_t> frames_shown{0};
  std::atomic<int32_t> faults{0};

  // The renderer: the newest READY slot becomes SHOWN, its pixels are read (the frame must
  // be whole: one of the pictures the producer drew), then every older slot goes back to
  // FREE. Orders of shown frames only grow.
  std::thread renderer([&] {
    int64_t last_order = 0;
    while (!done.load(std::memory_order_acquire)) {
      int32_t slot = renderer_take();
      if (slot < 0) {
        std::this_thread::yield();
        continue;
      }
      const SoftwareFrame& f = FrameRing[slot];
      int64_t order = load_acquire(f.order);
      if (order <= last_order) faults.fetch_add(1);
      last_order = order;
      if (f.width != 64 || f.height != 32) faults.fetch_add(1);
      std::vector<testkit::FrameCell> cells = testkit::frame_cells_decode(f.pixels, f.width, f.height, 16);
      bool whole = cells.size() == 16 && cells[0].code == 'r' && cells[8].matched &&
                   (cells[8].code == '0' || cells[8].code == '1' || cells[8].code == ' ');
      if (!whole) faults.fetch_add(1);
      frames_shown.fetch_add(1);
    }
  });

  // The producer changes the page between its frames, so that most frames are published.
  // It goes on until the renderer has shown a good number of them.
  for (int32_t n = 0; n < 1000 || (frames_shown.load() < 200 && n < 5000000); ++n) {
    cell_put(r, 0, 1, uint8_t('0' + n % 2), 0x07);
    produce_frame();
    if (n % 3 == 0) produce_frame();  // an unchanged page now and then: discarded
  }
  done.store(true, std::memory_order_release);
  renderer.join();

  EXPECT_EQ(faults.load(), 0);
  EXPECT_GT(frames_shown.load(), 0);
  EXPECT_TRUE(alerts_shown().empty()) << "the renderer never shows more than one frame";
  EXPECT_EQ(slots_in(FRAME_WRITING), 0);
}

}  // namespace
