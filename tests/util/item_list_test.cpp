// labels: threads
// The item list: index issue and reuse, zero-filled and stable items, rejected indices,
// running out of memory, and two threads adding, reading and removing at once.
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/util/item_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// True only when the index is in use and every one of its item_size bytes is zero; an index not in
// use counts as false, so each zero-fill check also proves the item exists.
bool item_is_zero(const ItemList* list, int32_t index) {
  auto* bytes = static_cast<const uint8_t*>(list_get(list, index));
  if (bytes == nullptr) return false;
  for (int32_t i = 0; i < list->item_size; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Overwrites the whole item, so later checks can tell whether growth, another item, a tag or a
// reuse has touched it.
void item_fill(ItemList* list, int32_t index, uint8_t value) {
  std::memset(list_get(list, index), value, size_t(list->item_size));
}

}  // namespace

TEST(ListAdd, IssuesOneThenTwoWithZeroFilledItems) {
  ItemList* list = list_new(24);
  EXPECT_EQ(list_add(list), 1);
  EXPECT_EQ(list_add(list), 2);
  EXPECT_TRUE(item_is_zero(list, 1));
  EXPECT_TRUE(item_is_zero(list, 2));
  // Two live indices must never share a slot.
  EXPECT_NE(list_get(list, 1), list_get(list, 2));
  list_free(list);
}

TEST(ListAdd, ReusesReleasedIndicesLastReleasedFirstAndZeroesThem) {
  ItemList* list = list_new(12);
  for (int32_t i = 1; i <= 6; ++i) {
    ASSERT_EQ(list_add(list), i);
    // Each item gets its own nonzero pattern (0xA1 to 0xA6), so the zero checks after reuse show
    // that the list cleared the reused slot.
    item_fill(list, i, uint8_t(0xA0 + i));
  }
  void* third = list_get(list, 3);
  // list_remove answers -1 when it releases an index in use and 0 otherwise, as the later tests
  // also expect.
  EXPECT_EQ(list_remove(list, 3), -1);
  EXPECT_EQ(list_remove(list, 5), -1);
  // 3 was released first and 5 last, so 5 comes back first.
  EXPECT_EQ(list_add(list), 5);
  EXPECT_EQ(list_add(list), 3);
  EXPECT_EQ(list_get(list, 3), third) << "a reused index keeps its slot";
  EXPECT_TRUE(item_is_zero(list, 5));
  EXPECT_TRUE(item_is_zero(list, 3));
  // Reuse issues no new index, so the highest issued index stays at 6 and the next fresh one is 7.
  EXPECT_EQ(load_acquire(list->highest_index), 6);
  EXPECT_EQ(list_add(list), 7) << "with nothing released, a new index is issued";
  list_free(list);
}

TEST(ListGet, AnswersNullForIndicesNotInUse) {
  ItemList* list = list_new(8);
  for (int i = 0; i < 4; ++i) list_add(list);
  list_remove(list, 2);
  struct Case {
    const char* name;
    int32_t index;
    bool found;
  } cases[] = {
      {"zero", 0, false},          {"negative", -1, false},   {"most negative", INT32_MIN, false},
      {"highest + 1", 5, false},   {"far above", INT32_MAX, false},
      {"released", 2, false},      {"first", 1, true},        {"highest", 4, true},
  };
  // In use are 1, 3 and 4; zero, negative, above the highest issued (4) and released indices must
  // all answer null.
  for (const Case& c : cases)
    EXPECT_EQ(list_get(list, c.index) != nullptr, c.found) << c.name;
  // An empty list has no table yet and must still answer.
  ItemList* empty = list_new(8);
  EXPECT_EQ(list_get(empty, 1), nullptr);
  // Removing from a list that has issued nothing answers 0, like any index not in use.
  EXPECT_EQ(list_remove(empty, 1), 0);
  list_free(empty);
  list_free(list);
}

TEST(ListRemove, ReleasesAnIndexOnlyOnce) {
  ItemList* list = list_new(4);
  for (int i = 0; i < 3; ++i) list_add(list);
  // The first remove releases 2; the second finds it already free and answers 0 without pushing it
  // again.
  EXPECT_EQ(list_remove(list, 2), -1);
  EXPECT_EQ(list_remove(list, 2), 0);
  // Indices never issued (zero, negative, above the highest issued, 3) are refused the same way.
  for (int32_t bad : {0, -7, 4, INT32_MAX}) EXPECT_EQ(list_remove(list, bad), 0) << bad;
  // Only the one valid release reached the free-index stack.
  EXPECT_EQ(list->free_count, 1);
  EXPECT_EQ(list_add(list), 2);
  // Once 2 is reused nothing is free, so a fresh 4 follows; a second stack entry for 2 would have
  // returned 2 here.
  EXPECT_EQ(list_add(list), 4) << "the twice-removed index must not be handed out again";
  list_free(list);
}

TEST(ListAdd, ItemsNeverMoveAndNeverOverlapAsTheListGrows) {
  ItemList* list = list_new(20);
  ASSERT_EQ(list_add(list), 1);
  void* first = list_get(list, 1);
  // Item 1 is filled before the list grows through several blocks, so its bytes after 1000 more
  // adds show that growth neither moved nor overwrote it.
  item_fill(list, 1, 0x5A);
  for (int32_t i = 2; i <= 1001; ++i) {
    ASSERT_EQ(list_add(list), i);
    item_fill(list, i, uint8_t(i));
  }
  EXPECT_EQ(list_get(list, 1), first);
  auto* bytes = static_cast<uint8_t*>(first);
  for (int32_t b = 0; b < 20; ++b) EXPECT_EQ(bytes[b], 0x5A) << "byte " << b;
  for (int32_t i = 2; i <= 1001; ++i) {
    auto* item = static_cast<uint8_t*>(list_get(list, i));
    // First and last byte of each 20-byte item: an overlap with a neighbour or with a tag would
    // change one of them.
    ASSERT_EQ(item[0], uint8_t(i)) << "item " << i;
    ASSERT_EQ(item[19], uint8_t(i)) << "item " << i;
    ASSERT_EQ(list_index_of(list, item), i);
  }
  // Blocks of 1, 3, 7, ..., 511 slots (1013 in all) hold 1001 items: nine after the placeholder.
  EXPECT_EQ(list->block_count, 10);
  // The newest block is the 511-slot one.
  EXPECT_EQ(list->current_capacity, 511);
  // The table holds index 0 plus 1001 issued indices, 1002 entries; of the sizes 1, 3, 7, ...,
  // 1023 is the first that large.
  EXPECT_EQ(list->index_capacity, 1023);
  list_free(list);
}

TEST(ListIndexOf, ReadsTheTagOfLiveAndReleasedItems) {
  ItemList* list = list_new(16);
  for (int i = 0; i < 5; ++i) list_add(list);
  void* item = list_get(list, 4);
  EXPECT_EQ(list_index_of(list, item), 4);
  list_remove(list, 4);
  // A released item's tag reads 0, and a null pointer also answers 0.
  EXPECT_EQ(list_index_of(list, item), 0);
  EXPECT_EQ(list_index_of(list, nullptr), 0);
  list_free(list);
}

TEST(ListNew, AlignsItemsAndKeepsTheTagBehindEveryByteOfTheItem) {
  for (int32_t size : {0, 1, 3, 4, 8, 12, 24, 40, 100}) {
    ItemList* list = list_new(size);
    // Each slot has room for the item plus a 4-byte tag, even when the item size is 0.
    EXPECT_GE(list->slot_size, size + 4) << "item size " << size;
    for (int32_t i = 1; i <= 10; ++i) {
      ASSERT_EQ(list_add(list), i);
      auto address = reinterpret_cast<uintptr_t>(list_get(list, i));
      // Every item starts on the strictest fundamental alignment, whatever its size.
      EXPECT_EQ(address % alignof(std::max_align_t), 0u) << "item size " << size << ", index " << i;
      // Every byte set to 0xFF before the tags are read: the tags must sit outside the item's
      // bytes.
      item_fill(list, i, 0xFF);
    }
    for (int32_t i = 1; i <= 10; ++i)
      EXPECT_EQ(list_index_of(list, list_get(list, i)), i) << "item size " << size;
    list_free(list);
  }
}

// ---- Running out of memory ----------------------------------------------------------------

TEST(ListOutOfMemory, ReportedToTheCallerWithNothingIssuedOrReleased) {
  struct Case {
    const char* name;
    int32_t item_size;
    int32_t adds_before;      // list_add calls that succeed first
    bool failing_remove;      // the failing update is list_remove(1), not list_add
    ListFailure failure;
    int32_t index_after;      // what list_add issues once memory is back
  } cases[] = {
      {"first block", 8, 0, false, LIST_NO_BLOCK, 1},
      {"later block", 40, 1, false, LIST_NO_BLOCK, 2},
      {"index table", 8, 3, false, LIST_NO_MEMORY, 4},
      {"free-index stack", 8, 1, true, LIST_NO_MEMORY, 2},
  };
  for (const Case& c : cases) {
    ItemList* list = list_new(c.item_size);
    for (int32_t i = 1; i <= c.adds_before; ++i) ASSERT_EQ(list_add(list), i) << c.name;
    ListFailure failure = LIST_OK;
    // The next list update fails for want of memory; the test expects the retry below to succeed,
    // so the fault fires once.
    fault_arm(ListMemoryFault, 1);
    if (c.failing_remove) {
      // A failed remove answers 0, as for an index not in use; only the failure code tells the two
      // apart.
      EXPECT_EQ(list_remove(list, 1, &failure), 0) << c.name;
      EXPECT_NE(list_get(list, 1), nullptr) << c.name << ": the index stays in use";
    } else {
      EXPECT_EQ(list_add(list, &failure), 0) << c.name;
    }
    EXPECT_EQ(failure, c.failure) << c.name;
    // The failed update must not have issued or used up an index: the retry gets the index the
    // failed add would have had.
    EXPECT_EQ(list_add(list, &failure), c.index_after) << c.name;
    EXPECT_EQ(failure, LIST_OK) << c.name;
    if (c.failing_remove) {
      // The index whose release failed can still be released.
      EXPECT_EQ(list_remove(list, 1), -1) << c.name << ": released at the retry";
    }
    // Every index still in use keeps its own tag after the failure.
    for (int32_t i = 1; i <= c.index_after; ++i) {
      if (void* item = list_get(list, i)) {
        EXPECT_EQ(list_index_of(list, item), i) << c.name;
      }
    }
    list_free(list);
  }
}

// Each case in a child process: the run-time's answer to a list that cannot grow.
namespace {

// Replaces the platform message box with a "[caption] text" line on stderr that EXPECT_EXIT can
// match, and answers IDOK as if the user confirmed it.
int32_t print_box(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "[%s] %s\n", caption, text);
  return IDOK;
}

// What the run-time's own lists do with a failed update.
void add_or_end(ItemList* list) {
  ListFailure failure = LIST_OK;
  // list_add answers 0 only on failure, so any 0 here ends the process.
  if (list_add(list, &failure) == 0) error_list_failed(list, failure);
}

void remove_or_end(ItemList* list, int32_t index) {
  ListFailure failure = LIST_OK;
  // list_remove also answers 0 for an index not in use, which is no failure; only a failure code
  // other than LIST_OK ends the process.
  if (list_remove(list, index, &failure) == 0 && failure != LIST_OK) error_list_failed(list, failure);
}

}  // namespace

TEST(ListOutOfMemory, EndsTheProcessAfterSayingWhy) {
  // The threadsafe style re-runs the test binary for each death case, so the child starts without
  // this process's threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    // The lambdas capture nothing, so each converts to this plain function pointer.
    void (*run)();
    const char* boxes;
  } cases[] = {
      {"first block",
       [] {
         ItemList* list = list_new(8);
         fault_arm(ListMemoryFault, 1);
         add_or_end(list);
       },
       "\\[Alert\\] list_add: failed to allocate new buffer, structure size:\n\\[Alert\\] 16\n"},
      {"later block",
       [] {
         ItemList* list = list_new(40);
         list_add(list);
         fault_arm(ListMemoryFault, 1);
         add_or_end(list);
       },
       "\\[Alert\\] list_add: failed to allocate new buffer, structure size:\n\\[Alert\\] 48\n"},
      {"index table",
       [] {
         ItemList* list = list_new(8);
         list_add(list);
         list_add(list);  // opens the 3-slot block and grows the table to 3
         list_add(list);
         fault_arm(ListMemoryFault, 1);
         add_or_end(list);  // slot 3 of that block: no new block, but the table grows to 7
       },
       "Out of memory"},
      {"free-index stack",
       [] {
         ItemList* list = list_new(8);
         list_add(list);
         fault_arm(ListMemoryFault, 1);
         remove_or_end(list, 1);
       },
       "Out of memory"},
  };
  for (const Case& c : cases) {
    // error_list_failed must print its boxes and end the process with code 0; if it returns,
    // "survived" and exit code 3 make the case fail.
    EXPECT_EXIT(
        {
          platform_message_box_hook_set(print_box);
          c.run();
          std::fprintf(stderr, "survived\n");
          std::_Exit(3);
        },
        testing::ExitedWithCode(0), c.boxes)
        << c.name;
  }
}

// ---- Two threads at once --------------------------------------------------------------

namespace {

struct Record {
  int32_t owner;
  int32_t index;
  uint64_t serial;
};

// Each thread takes this many steps with at most one add per step, so no issued index can exceed 2
// * ROUNDS.
constexpr int32_t ROUNDS = 20000;

// Each thread adds, reads and removes its own items and probes every index, its own and
// the other thread's. Owners[i] says which thread holds index i; a thread claims it right
// after list_add and gives it up just before list_remove, so two live holders of one index
// show up as a failed claim.
struct Shared {
  ItemList* list;
  std::vector<std::atomic<int32_t>> owners;
  std::atomic<int32_t> failures{0};
};

void fail(Shared& shared, const char* what, int32_t index) {
  // Counts every failure but prints only the first five, so a broken list does not flood the log.
  if (shared.failures.fetch_add(1) < 5) std::fprintf(stderr, "%s: index %d\n", what, int(index));
}

void worker(Shared& shared, int32_t me) {
  struct Held {
    int32_t index;
    Record* item;
  };
  std::vector<Held> held;
  // Thread 1 starts from 12345 and thread 2 from 24690, so their sequences of steps differ.
  uint32_t seed = 12345u * uint32_t(me);
  // A linear congruential generator; callers drop its low 8 bits, which repeat with short periods.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int32_t round = 0; round < ROUNDS; ++round) {
    // 0 to 2 add (3 in 8), 3 to 4 remove, 5 to 6 read a held item, 7 probes any index; with
    // nothing held the step always adds.
    uint32_t choice = (next() >> 8) % 8;
    if (choice < 3 || held.empty()) {
      int32_t index = list_add(shared.list);
      auto* item = static_cast<Record*>(list_get(shared.list, index));
      int32_t nobody = 0;
      // The claim fails only while owners still names a live holder of this index, that is, when
      // the list has issued an index another thread holds.
      if (!shared.owners[size_t(index)].compare_exchange_strong(nobody, me))
        fail(shared, "index handed out while live", index);
      if (item == nullptr || item->owner != 0 || item->index != 0 || item->serial != 0)
        fail(shared, "new item not zero-filled", index);
      if (item == nullptr) continue;
      *item = Record{me, index, uint64_t(round)};
      held.push_back({index, item});
    } else if (choice < 5) {
      size_t k = (next() >> 8) % held.size();
      Held h = held[k];
      // Moving the last entry into the gap removes from held in constant time; the order of held
      // does not matter.
      held[k] = held.back();
      held.pop_back();
      // Ownership is given up before the remove, because once list_remove returns the other thread
      // may get this index and claim it; a claim still standing would be counted as a failure.
      shared.owners[size_t(h.index)].store(0);
      if (list_remove(shared.list, h.index) != -1) fail(shared, "remove of live index", h.index);
    } else if (choice < 7) {
      // held is never empty here, since an empty held always takes the add branch.
      const Held& h = held[(next() >> 8) % held.size()];
      auto* item = static_cast<Record*>(list_get(shared.list, h.index));
      if (item != h.item) fail(shared, "live item moved or vanished", h.index);
      if (item && (item->owner != me || item->index != h.index)) fail(shared, "item changed", h.index);
    } else {
      int32_t highest = load_acquire(shared.list->highest_index);
      // Probes 0 to highest + 1, covering both never-issued edges; the owner may release the item
      // between list_get and list_index_of, so a tag of 0 is allowed, but another index is not.
      int32_t index = int32_t((next() >> 8) % uint32_t(highest + 2));
      if (void* item = list_get(shared.list, index)) {
        int32_t tag = list_index_of(shared.list, item);
        if (tag != index && tag != 0) fail(shared, "slot carries another index", index);
      }
    }
  }
  for (const Held& h : held) {
    shared.owners[size_t(h.index)].store(0);
    list_remove(shared.list, h.index);
  }
}

}  // namespace

TEST(ListThreads, TwoThreadsAddGetAndRemoveWithoutCrossingEachOther) {
  // Issued indices go no higher than 2 * ROUNDS, so 2 * ROUNDS + 2 entries cover every index a
  // thread can claim.
  Shared shared{list_new(sizeof(Record)), std::vector<std::atomic<int32_t>>(2 * ROUNDS + 2), {}};
  std::thread a(worker, std::ref(shared), 1);
  std::thread b(worker, std::ref(shared), 2);
  a.join();
  b.join();
  EXPECT_EQ(shared.failures.load(), 0);
  // Every issued index is now released exactly once.
  int32_t highest = load_acquire(shared.list->highest_index);
  // Both threads released all they held, so each of the indices 1 to highest sits once on the free
  // stack.
  EXPECT_EQ(shared.list->free_count, highest);
  for (int32_t i = 1; i <= highest; ++i) ASSERT_EQ(list_get(shared.list, i), nullptr) << i;
  list_free(shared.list);
}

// A reader that never updates the list has no lock to synchronise with: only the retired
// tables keep it from reading through memory that a growing table has released.
TEST(ListThreads, ReaderKeepsReadingWhileTheTableGrows) {
  ItemList* list = list_new(sizeof(Record));
  std::atomic<bool> done{false};
  std::atomic<int32_t> failures{0};
  std::thread reader([&] {
    uint32_t seed = 7;
    while (!done.load(std::memory_order_acquire)) {
      int32_t highest = load_acquire(list->highest_index);
      seed = seed * 1103515245u + 12345u;
      // Picks 1 to highest + 1: with nothing ever removed, every index up to the highest read
      // before the pick must be found, while highest + 1 may not be issued yet.
      int32_t index = int32_t((seed >> 8) % uint32_t(highest + 1)) + 1;
      void* item = list_get(list, index);
      if (index <= highest && item == nullptr) failures.fetch_add(1);
      if (item != nullptr && list_index_of(list, item) != index) failures.fetch_add(1);
    }
  });
  // 100000 adds make the table grow many times while the reader runs.
  for (int32_t i = 1; i <= 100000; ++i) ASSERT_EQ(list_add(list), i);
  done.store(true, std::memory_order_release);
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  list_free(list);
}
