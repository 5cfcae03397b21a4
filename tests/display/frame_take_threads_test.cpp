// labels: threads
// The renderer's take of frames against a producer that runs at the same time and follows
// the ring's rules: the renderer only ever reads complete frames that nobody writes, never
// goes back to an older frame, never frees the newest one, and never leaves the producer
// without a slot.
#include "runtime/display/renderer.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int32_t PIXELS = 64;
constexpr int64_t FRAMES = 20000;

struct Ring {
  SoftwareFrame slots[FRAME_SLOT_COUNT] = {};
  uint32_t buffers[FRAME_SLOT_COUNT][PIXELS] = {};
  std::atomic<int64_t> published{0};
  std::atomic<int32_t> done{0};
  std::atomic<int64_t> takes{0};  // renderer passes so far
};

// The newest frame the ring holds for the renderer: what the producer draws its next frame
// from, so losing it would lose the picture.
int64_t ring_newest(Ring& ring) {
  int64_t newest = 0;
  for (SoftwareFrame& slot : ring.slots) {
    int32_t state = load_acquire(slot.state);
    if (state == FRAME_READY || state == FRAME_SHOWN)
      newest = std::max(newest, load_acquire(slot.order));
  }
  return newest;
}

// What the producer checks; written by the producer thread only, read after it is joined.
struct ProducerFindings {
  int64_t no_slot = 0;
  int64_t newest_lost = 0;
};

void producer_run(Ring& ring, ProducerFindings& findings) {
  int64_t takes_seen = 0;
  for (int64_t order = 1; order <= FRAMES; ++order) {
    // Now and then let the renderer catch up, so that the two really meet in the ring
    // however the threads are scheduled.
    if (order % 16 == 0) {
      while (load_acquire(ring.takes) == takes_seen) std::this_thread::yield();
      takes_seen = load_acquire(ring.takes);
    }
    if (ring_newest(ring) < load_acquire(ring.published)) ++findings.newest_lost;
    // The oldest ready slot, unless a free one is found (the last free one wins).
    int32_t taken = -1;
    for (int32_t attempt = 0; attempt < 8 && taken < 0; ++attempt) {
      int32_t choice = -1;
      int64_t oldest = INT64_MAX;
      for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
        if (load_acquire(ring.slots[i].state) == FRAME_READY &&
            load_acquire(ring.slots[i].order) < oldest) {
          choice = i;
          oldest = load_acquire(ring.slots[i].order);
        }
      }
      for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i)
        if (load_acquire(ring.slots[i].state) == FRAME_FREE) choice = i;
      if (choice < 0) break;
      int32_t seen = load_acquire(ring.slots[choice].state);
      if ((seen == FRAME_FREE || seen == FRAME_READY) &&
          compare_exchange(ring.slots[choice].state, seen, FRAME_WRITING))
        taken = choice;
    }
    if (taken < 0) {
      ++findings.no_slot;
      continue;
    }
    SoftwareFrame& slot = ring.slots[taken];
    store_relaxed(slot.order, order);  // only the owner of a WRITING slot writes it
    for (int32_t p = 0; p < PIXELS; ++p) slot.pixels[p] = static_cast<uint32_t>(order);
    compare_exchange(slot.state, FRAME_WRITING, FRAME_READY);
    store_release(ring.published, order);
  }
  store_release(ring.done, 1);
}

TEST(FrameTakeThreads, TakesOnlyCompleteFramesAndNeverGoesBack) {
  Ring ring;
  for (int32_t i = 0; i < FRAME_SLOT_COUNT; ++i) {
    ring.slots[i].pixels = ring.buffers[i];
    ring.slots[i].width = PIXELS;
    ring.slots[i].height = 1;
    store_relaxed(ring.slots[i].state, FRAME_FREE);
  }
  ProducerFindings findings;
  std::thread producer(producer_run, std::ref(ring), std::ref(findings));

  int64_t last_presented = 0;
  int64_t torn = 0, backwards = 0, shown_count_wrong = 0, presented = 0;
  while (load_acquire(ring.done) == 0) {
    FrameChoice c = frame_take(ring.slots);
    fetch_add_release(ring.takes, 1);
    if (c.chosen < 0) continue;
    SoftwareFrame& slot = ring.slots[c.chosen];
    int64_t order = load_acquire(slot.order);
    for (int32_t p = 0; p < PIXELS; ++p)
      if (slot.pixels[p] != static_cast<uint32_t>(order)) ++torn;
    if (order < last_presented) ++backwards;
    if (order != last_presented) ++presented;
    last_presented = order;
    int32_t shown = 0;
    for (SoftwareFrame& s : ring.slots) shown += load_acquire(s.state) == FRAME_SHOWN;
    if (shown != 1) ++shown_count_wrong;
  }
  producer.join();
  EXPECT_EQ(torn, 0) << "pixels read while the producer wrote them";
  EXPECT_EQ(backwards, 0) << "an older frame presented after a newer one";
  EXPECT_EQ(shown_count_wrong, 0) << "not exactly one slot SHOWN after a take";
  EXPECT_EQ(findings.no_slot, 0) << "the producer found no slot to take";
  EXPECT_EQ(findings.newest_lost, 0) << "the newest published frame was freed";
  EXPECT_GT(presented, 0);
}

}  // namespace
