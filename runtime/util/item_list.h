// ItemList: the run-time's container of fixed-size records addressed by small reusable
// indices (1, 2, ...). Items are zero-filled when handed out and never move while they
// live; released indices are reused, last released first, before new ones are issued.
#pragma once

#include "runtime/util/fault_countdown.h"
#include "runtime/util/shared_word.h"

#include <atomic>
#include <cstdint>

constexpr int32_t LIST_BLOCK_TABLE_SIZE = 64;  // entry 0 unused: 63 blocks

// THREADING: see item_list.cpp. In short: list_add and list_remove take the list's
// update_busy word, so updates of one list never interleave; list_get and list_index_of
// take nothing and may run on any thread at any time.
struct ItemList {
  int32_t item_size;         // bytes of one caller's item
  int32_t slot_size;         // item, padding to keep items aligned, then the 32-bit slot tag
  uint8_t* current_block;    // the block that receives new slots
  int32_t current_used;      // slots handed out from the current block
  int32_t current_capacity;  // usable slots in the current block (slot 0 is never used)
  // Released indices, entries 1..free_count; touched only under update_busy.
  int32_t* free_stack;
  int32_t free_count;
  int32_t free_capacity;
  uint8_t* blocks[LIST_BLOCK_TABLE_SIZE];  // every block ever allocated, 1..block_count
  int32_t block_count;
  // Slot address of every index handed out, entries 1..index_capacity. Writer: the holder
  // of update_busy publishes a grown table (release); the table it replaces stays alive
  // until list_free, linked from entry 0 of its successor. Readers: list_get (acquire).
  std::atomic<uint8_t**> index_table;
  // Largest index handed out; only grows. Writer: list_add under update_busy (release,
  // after the slot's tag and table entry). Readers: list_get, list_remove (acquire).
  std::atomic<int32_t> highest_index;
  int32_t index_capacity;
  // 1 while the free-index stack / index table is being reallocated. Writer: the holder
  // of update_busy. No reader has to wait on them (see THREADING in item_list.cpp).
  std::atomic<uint8_t> free_stack_moving;
  std::atomic<uint8_t> index_table_moving;
  // 0 free, 1 an add or remove is running. Taken by compare_exchange(0, 1), released by
  // store_release(0), so each update sees everything the previous one wrote.
  std::atomic<uint8_t> update_busy;
};

// Why an update could not be made. A failed update issues or releases nothing, and the
// list stays as usable as it was. What running out means is the caller's to decide (the
// run-time's own lists end the process: error_list_failed).
enum ListFailure : int32_t {
  LIST_OK = 0,
  LIST_NO_BLOCK = 1,   // no memory for the next block of slots, or every block is in use
  LIST_NO_MEMORY = 2,  // no memory to grow the index table or the free-index stack
};

// A new, empty list for items of item_size bytes, or null when memory cannot be obtained.
// Lives until list_free.
ItemList* list_new(int32_t item_size);
// The new item's index (1 or more); its item is zero-filled and aligned as malloc aligns.
// 0 when the list cannot grow; then *failure, when given, says why (LIST_OK otherwise).
int32_t list_add(ItemList* list, ListFailure* failure = nullptr);
// -1 when the index was in use and is now released; 0 when it was out of range or already
// released, and 0 with *failure LIST_NO_MEMORY when the free-index stack cannot grow (the
// index then stays in use). The item's bytes stay as they are until the index is reused.
int32_t list_remove(ItemList* list, int32_t index, ListFailure* failure = nullptr);
// The item's index, or 0 once it has been released.
int32_t list_index_of(const ItemList* list, const void* item);
// Releases the list and all its memory. No other thread may be using it.
void list_free(ItemList* list);

// The 32-bit tag that ends every slot: the item's index while in use, 0 once released.
inline std::atomic<int32_t>* list_slot_tag(const ItemList* list, uint8_t* slot) {
  return reinterpret_cast<std::atomic<int32_t>*>(slot + list->slot_size - 4);
}

// The item's address, or null for an index of 0 or less, above the highest index, or
// released. Constant time, no waiting: one range test, one table read, one tag test.
// The address stays valid until the index is removed.
inline void* list_get(const ItemList* list, int32_t index) {
  if (index <= 0 || index > load_acquire(list->highest_index)) return nullptr;
  uint8_t* slot = load_acquire(list->index_table)[index];
  return load_acquire(*list_slot_tag(list, slot)) != 0 ? slot : nullptr;
}

// Test hook: fault_arm(ListMemoryFault, n) makes the n-th next allocation that any list makes
// for a block, its index table or its free-index stack fail as if memory had run out. Set by
// tests only, in a child process.
extern FaultCountdown ListMemoryFault;
