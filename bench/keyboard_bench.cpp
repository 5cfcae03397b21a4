// The cost of one typed character on its way through the keyboard: key_down on the producer
// side, and on the program side the key taken as INPUT takes it (a byte pair) or as INKEY$
// gives it (a temporary string and the statement's sweep), against a plain 16-slot
// ring-buffer push and pop of the same pair, measured in the same run. In
// KeyDownAgainstRing, "ratio" is key_down + INPUT's take over the ring (aim: <= 10) and
// "ratio_inkey" key_down + INKEY$ over the ring. InputWaitNoKey counts the system
// allocations of INPUT's key wait while no key comes (aim: 0).
#include "bench/allocation_count.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard_internal.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

constexpr int32_t BATCH = 1000;

// The baseline: the BIOS buffer's shape without anything around it.
struct PlainRing {
  uint8_t slots[32];
  uint8_t head = 0, tail = 0;
};

void ring_pass(PlainRing& ring) {
  for (int32_t i = 0; i < BATCH; ++i) {
    uint8_t next = static_cast<uint8_t>((ring.tail + 2) & 31);
    if (next != ring.head) {
      ring.slots[ring.tail] = 'a';
      ring.slots[ring.tail + 1] = 0x1E;
      ring.tail = next;
    }
    benchmark::DoNotOptimize(ring);
    if (ring.head != ring.tail) {
      uint8_t character = ring.slots[ring.head];
      uint8_t scan = ring.slots[ring.head + 1];
      ring.head = static_cast<uint8_t>((ring.head + 2) & 31);
      benchmark::DoNotOptimize(character);
      benchmark::DoNotOptimize(scan);
    }
  }
}

uint32_t keyboard_ready() {
  static bool started = false;
  if (!started) {
    string_startup(0, nullptr);
    screen_startup();
    started = true;
  }
  keyboard_reset();
  return string_temporary_mark();
}

// A key held down auto-repeats: every call is a press that types one character. Nobody reads
// the key events here, as in the dialogue program, so the ring runs full and drops.
void keyboard_pass_take() {
  for (int32_t i = 0; i < BATCH; ++i) {
    key_down('a');
    KeyPair key;
    bool taken = key_take(&key);
    benchmark::DoNotOptimize(taken);
    benchmark::DoNotOptimize(key);
  }
}

void keyboard_pass_inkey(uint32_t mark, bool release) {
  for (int32_t i = 0; i < BATCH; ++i) {
    key_down('a');
    if (release) key_up('a');
    BasicString* s = inkey();
    benchmark::DoNotOptimize(s->chars[0]);
    string_release_temporaries(mark, 0);
  }
}

void RingPushPop(benchmark::State& state) {
  PlainRing ring;
  for (auto _ : state) ring_pass(ring);
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(RingPushPop);

void KeyDownTake(benchmark::State& state) {
  keyboard_ready();
  for (auto _ : state) keyboard_pass_take();
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownTake);

void KeyDownInkey(benchmark::State& state) {
  uint32_t mark = keyboard_ready();
  for (auto _ : state) keyboard_pass_inkey(mark, false);
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownInkey);

void KeyDownUpInkey(benchmark::State& state) {
  uint32_t mark = keyboard_ready();
  for (auto _ : state) keyboard_pass_inkey(mark, true);
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownUpInkey);

// All three interleaved in one loop, so that they see the same machine load.
void KeyDownAgainstRing(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  uint32_t mark = keyboard_ready();
  PlainRing ring;
  Clock::duration ring_time{}, take_time{}, inkey_time{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    ring_pass(ring);
    auto t1 = Clock::now();
    keyboard_pass_take();
    auto t2 = Clock::now();
    keyboard_pass_inkey(mark, false);
    auto t3 = Clock::now();
    ring_time += t1 - t0;
    take_time += t2 - t1;
    inkey_time += t3 - t2;
  }
  state.counters["ratio"] = double(take_time.count()) / double(ring_time.count());
  state.counters["ratio_inkey"] = double(inkey_time.count()) / double(ring_time.count());
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownAgainstRing);

// ---- INPUT waiting with no key ---------------------------------------------------------
// System allocations per pass of INPUT's key wait while no key comes (aim: 0), counted
// between two passes well after entry, so that entry's page copies are not counted. The
// wait polls without sleeping here; the last pass types Enter to end the statement.
constexpr int64_t WAIT_WARM_UP_POLLS = 1000;
constexpr int64_t WAIT_COUNTED_POLLS = 100000;

struct WaitCount {
  int64_t polls;
  uint64_t allocations_at_start;
  uint64_t allocations;
};
WaitCount Wait;

void wait_pass() {
  ++Wait.polls;
  if (Wait.polls == WAIT_WARM_UP_POLLS) Wait.allocations_at_start = allocations_now();
  if (Wait.polls == WAIT_WARM_UP_POLLS + WAIT_COUNTED_POLLS) {
    Wait.allocations += allocations_now() - Wait.allocations_at_start;
    key_down(13);
    key_up(13);
  }
}

void InputWaitNoKey(benchmark::State& state) {
  keyboard_ready();
  store_release(StopRequest, 0);
  store_release(AutoDisplay, 1);
  InputVariableTable[1] = string_new(0, 0);
  InputTypeTable[1] = INPUT_STRING;
  InputPollSleepMs = 0;
  InputWaitHook = wait_pass;
  Wait = WaitCount{};
  for (auto _ : state) {
    Wait.polls = 0;
    input_statement(1, 0);
  }
  InputWaitHook = nullptr;
  double polls = double(state.iterations()) * double(WAIT_COUNTED_POLLS);
  state.counters["allocs_per_poll"] = benchmark::Counter(double(Wait.allocations) / polls);
  state.counters["allocs"] = benchmark::Counter(double(Wait.allocations));
  // Counted polls per second; the time also holds entry and the warm-up polls (1%).
  state.counters["polls"] = benchmark::Counter(polls, benchmark::Counter::kIsRate);
}
BENCHMARK(InputWaitNoKey)->Unit(benchmark::kMillisecond);

}  // namespace
