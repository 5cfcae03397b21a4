// The cost of list_get, which runs for every drawn image and executed graphics command of
// every frame, against the plain array read it replaces, measured in the same run.
// The "ratio" counter of ListGetAgainstArray is list_get time / array time (aim: <= 3).
#include "runtime/util/item_list.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t ITEMS = 4096;

struct Fixture {
  ItemList* list = list_new(32);
  std::vector<void*> array;
  Fixture() {
    array.push_back(nullptr);  // index 0, as in the list
    for (int32_t i = 1; i <= ITEMS; ++i) {
      list_add(list);
      array.push_back(list_get(list, i));
    }
  }
  ~Fixture() { list_free(list); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Each read goes through DoNotOptimize so that neither loop is vectorised or folded away.
void array_pass(const std::vector<void*>& array) {
  for (int32_t i = 1; i <= ITEMS; ++i) benchmark::DoNotOptimize(array[size_t(i)]);
}

void list_pass(const ItemList* list) {
  for (int32_t i = 1; i <= ITEMS; ++i) benchmark::DoNotOptimize(list_get(list, i));
}

void ArrayRead(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) array_pass(f.array);
  state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(ArrayRead);

void ListGet(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) list_pass(f.list);
  state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(ListGet);

// Both passes interleaved in one loop, so that both see the same machine load.
void ListGetAgainstArray(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Fixture& f = fixture();
  Clock::duration array_time{}, list_time{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    array_pass(f.array);
    auto t1 = Clock::now();
    list_pass(f.list);
    auto t2 = Clock::now();
    array_time += t1 - t0;
    list_time += t2 - t1;
  }
  state.counters["ratio"] = double(list_time.count()) / double(array_time.count());
  state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(ListGetAgainstArray);

}  // namespace
