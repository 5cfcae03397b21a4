// The cost of one typed character on its way through the keyboard: key_down on the producer
// side and INKEY$ (with the statement's temporary sweep) on the program side, against a
// plain 16-slot ring-buffer push and pop of the same pair, measured in the same run.
// The "ratio" counter of KeyDownInkeyAgainstRing is keyboard time / ring time (aim: <= 10).
#include "runtime/input/keyboard_internal.h"
#include "runtime/strings/strings.h"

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
    started = true;
  }
  keyboard_reset();
  return string_temporary_mark();
}

// A key held down auto-repeats: every call is a press that types one character. Nobody reads
// the key events here, as in the dialogue program, so the ring runs full and drops.
void keyboard_pass(uint32_t mark, bool release) {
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

void KeyDownInkey(benchmark::State& state) {
  uint32_t mark = keyboard_ready();
  for (auto _ : state) keyboard_pass(mark, false);
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownInkey);

void KeyDownUpInkey(benchmark::State& state) {
  uint32_t mark = keyboard_ready();
  for (auto _ : state) keyboard_pass(mark, true);
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownUpInkey);

// Both interleaved in one loop, so that both see the same machine load.
void KeyDownInkeyAgainstRing(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  uint32_t mark = keyboard_ready();
  PlainRing ring;
  Clock::duration ring_time{}, keyboard_time{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    ring_pass(ring);
    auto t1 = Clock::now();
    keyboard_pass(mark, false);
    auto t2 = Clock::now();
    ring_time += t1 - t0;
    keyboard_time += t2 - t1;
  }
  state.counters["ratio"] = double(keyboard_time.count()) / double(ring_time.count());
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(KeyDownInkeyAgainstRing);

}  // namespace
