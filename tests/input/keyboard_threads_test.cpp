// labels: threads
// The keyboard across threads: a window thread typing and a main-loop thread toggling Caps
// Lock while the program thread reads INKEY$, the key events and port 0x60; the key-event
// ring dropping its oldest entries while the program thread takes them; and the wake of a
// thread that waits for a key.
#include "runtime/platform/platform.h"
#include "runtime/strings/strings.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace keyboard_testing;

namespace {

constexpr int32_t KEYS = 4000;
constexpr int32_t LOCK_TOGGLES = 400;

int32_t key_for(int32_t i) { return 'a' + i % 26; }

TEST(KeyboardThreads, TypedKeysArriveOnceAndInOrderWhileLocksChange) {
  string_startup(0, nullptr);
  uint32_t mark = string_temporary_mark();
  keyboard_fresh();
  std::atomic<int32_t> consumed{0};

  std::thread window([&] {
    for (int32_t i = 0; i < KEYS; ++i) {
      // Never more than the buffer's 15 keys ahead of the reader.
      while (i - load_acquire(consumed) >= 15) std::this_thread::yield();
      key_down(key_for(i));
      key_up(key_for(i));
    }
  });
  std::thread main_loop([] {
    for (int32_t j = 0; j < LOCK_TOGGLES; ++j) {
      if (key_is_down(KEY_CAPS_LOCK)) {
        key_up(KEY_CAPS_LOCK);
      } else {
        key_down(KEY_CAPS_LOCK);
      }
      bios_flags_update();
      std::this_thread::yield();
    }
  });

  std::vector<int32_t> events;
  int32_t received = 0;
  int32_t wrong = 0;
  while (received < KEYS) {
    BasicString* key = inkey();  // the program thread's INKEY$, one statement each
    if (key->length != 0) {
      if (key->length != 1 || key->chars[0] != key_for(received)) ++wrong;
      store_release(consumed, ++received);
    }
    string_release_temporaries(mark, 0);
    for (int32_t e = key_event_take(); e != 0; e = key_event_take()) events.push_back(e);
    if (received % 64 == 0) scan_code_read();
    (void)dos_byte(BIOS_KEY_FLAGS);
  }
  window.join();
  main_loop.join();
  for (int32_t e = key_event_take(); e != 0; e = key_event_take()) events.push_back(e);

  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(inkey()->length, 0);
  string_release_temporaries(mark, 0);
  std::vector<int32_t> typed, locks;
  for (int32_t e : events) (e == KEY_CAPS_LOCK || e == -KEY_CAPS_LOCK ? locks : typed).push_back(e);
  ASSERT_EQ(typed.size(), static_cast<size_t>(2 * KEYS));
  for (int32_t i = 0; i < KEYS; ++i) {
    ASSERT_EQ(typed[2 * i], key_for(i)) << i;
    ASSERT_EQ(typed[2 * i + 1], -key_for(i)) << i;
  }
  EXPECT_EQ(locks.size(), static_cast<size_t>(LOCK_TOGGLES));
  EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS) & 0x40, 0);  // an even number of toggles
}

TEST(KeyboardThreads, EventRingDropsAndTakesNeverMeetOnOneEvent) {
  keyboard_fresh();
  constexpr int32_t EVENTS = 100000;
  std::thread producer([] {
    for (int32_t e = 1; e <= EVENTS; ++e) {
      std::lock_guard<std::mutex> hold(KeyboardLock);
      key_event_push(e, 0);
    }
  });
  int32_t last = 0;
  int32_t out_of_order = 0;
  int32_t taken = 0;
  while (last < EVENTS) {
    int32_t e = key_event_take();
    if (e == 0) continue;
    if (e <= last) ++out_of_order;
    last = e;
    ++taken;
  }
  producer.join();
  EXPECT_EQ(out_of_order, 0);
  EXPECT_EQ(key_event_take(), 0);
  EXPECT_GE(taken, KEY_EVENT_SLOTS - 1);
}

// A key put while nobody waits makes no system call; a thread that waits for a key is woken
// by the next one (with a timeout far beyond the test's, a missed wake hangs the test).
TEST(KeyboardThreads, AKeyWakesOnlyAThreadThatWaits) {
  keyboard_fresh();
  const int64_t wakes_before = PlatformWordWakes.load();
  for (int i = 0; i < 10; ++i) {
    key_down('a');
    key_up('a');
  }
  EXPECT_EQ(PlatformWordWakes.load(), wakes_before) << "keys typed with nobody waiting";
  keyboard_fresh();

  std::atomic<int32_t> woken{0};
  std::thread waiter([&] {
    const int32_t arrivals = load_acquire(KeyArrivals);
    while (key_queue_count() == 0 && load_acquire(KeyArrivals) == arrivals)
      key_arrival_wait(arrivals, 3600000);
    woken.store(1);
  });
  while (load_acquire(KeyWaiters) == 0) std::this_thread::yield();
  key_down('b');
  key_up('b');
  waiter.join();
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(load_acquire(KeyWaiters), 0);
  keyboard_fresh();
}

}  // namespace
