// ItemList: blocks of slots that never move (capacities 1, 3, 7, 15, ...), an index table
// from index to slot, and a stack of released indices for reuse.
//
// THREADING: any thread may add, get and remove (the program thread adds graphics commands
// and hardware images, the window thread reads them and removes executed commands).
// - Updates (list_add, list_remove) hold the list's update_busy word for their whole
//   length: compare_exchange(0, 1) to enter, yielding between tries; store_release(0) to
//   leave. The free-index stack, the blocks' bookkeeping and every write to a slot tag or
//   table entry therefore happen one update at a time, in order.
//   This spin lock is one of the run-time's two locks, on purpose: an update changes the
//   free stack, a block and the index table together, and any thread may update. It costs
//   little because updates are rare and short, and the reads that matter (list_get, on the
//   frame path) never take it. A word rather than a mutex keeps the list a plain record.
// - list_get takes no lock. It loads highest_index (acquire), then index_table (acquire),
//   then the slot's tag (acquire). list_add writes a new index's tag and table entry first
//   and publishes highest_index last (release), so a reader that sees the index also sees
//   a table that holds it, and its tag.
// - A table entry, once written, never changes: an index keeps its slot for the life of
//   the list. Growing the table copies the entries into a new table and publishes it with
//   store_release; the old table is not freed (a reader may still hold it) but linked from
//   entry 0 of the new one and freed by list_free. So no reader ever reads through a table
//   that is being reallocated or released, and no one has to wait on index_table_moving.
// - The free-index stack is read and written only under update_busy, so reallocating it
//   in place is safe; free_stack_moving marks the reallocation for anyone inspecting it.
// - Item bytes are the caller's: list_add zero-fills a reused item before it stores the
//   tag (release), so a reader that sees the tag sees the zeros.
//
// FAILURE: the list never decides what running out of memory means. Every allocation is
// made before anything that depends on it changes, so an update that cannot get its memory
// returns with no index issued or released, and says why (ListFailure) to its caller.
#include "runtime/util/item_list.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

FaultCountdown ListMemoryFault;

namespace {

// Slots are rounded up to this, so that every item is aligned like a malloc'd object.
constexpr int64_t SLOT_ALIGNMENT = alignof(std::max_align_t);

void* list_calloc(size_t count, size_t size) {
  if (fault_next(ListMemoryFault)) return nullptr;
  return std::calloc(count, size);
}

void* list_realloc(void* memory, size_t size) {
  if (fault_next(ListMemoryFault)) return nullptr;
  return std::realloc(memory, size);
}

void list_lock(ItemList* list) {
  while (!compare_exchange(list->update_busy, 0, 1)) std::this_thread::yield();
}

void list_unlock(ItemList* list) { store_release(list->update_busy, 0); }

// Opens the next block, of capacity 2c + 1, as the current one. False, with nothing
// changed, when the block table is full or the block cannot be allocated.
bool list_block_open(ItemList* list) {
  int64_t capacity = 2 * int64_t(list->current_capacity) + 1;
  if (capacity > INT32_MAX || list->block_count + 1 >= LIST_BLOCK_TABLE_SIZE) return false;
  auto* block = static_cast<uint8_t*>(list_calloc(size_t(capacity) + 1, size_t(list->slot_size)));
  if (block == nullptr) return false;
  list->current_block = block;
  list->current_capacity = int32_t(capacity);
  list->current_used = 0;
  list->blocks[++list->block_count] = block;
  return true;
}

// Replaces the index table by one of capacity 2c + 1; the old one is kept for readers.
// False, with nothing changed, when the new table cannot be allocated.
bool list_index_table_grow(ItemList* list) {
  int64_t capacity = 2 * int64_t(list->index_capacity) + 1;
  if (capacity >= INT32_MAX) return false;
  auto** table = static_cast<uint8_t**>(list_calloc(size_t(capacity) + 1, sizeof(uint8_t*)));
  if (table == nullptr) return false;
  store_release(list->index_table_moving, 1);
  uint8_t** old = load_acquire(list->index_table);
  int32_t highest = load_acquire(list->highest_index);
  if (highest > 0) std::memcpy(table + 1, old + 1, size_t(highest) * sizeof(uint8_t*));
  table[0] = reinterpret_cast<uint8_t*>(old);  // retired tables, newest first
  store_release(list->index_table, table);
  list->index_capacity = int32_t(capacity);
  store_release(list->index_table_moving, 0);
  return true;
}

// Makes room for one more released index: 2c + 2 entries, capacity 2c + 1. False, with the
// stack as it was, when it cannot be reallocated.
bool list_free_stack_grow(ItemList* list) {
  int64_t capacity = 2 * int64_t(list->free_capacity) + 1;
  if (capacity >= INT32_MAX) return false;
  store_release(list->free_stack_moving, 1);
  void* stack = list_realloc(list->free_stack, (size_t(capacity) + 1) * sizeof(int32_t));
  if (stack != nullptr) {
    list->free_stack = static_cast<int32_t*>(stack);
    list->free_capacity = int32_t(capacity);
  }
  store_release(list->free_stack_moving, 0);
  return stack != nullptr;
}

}  // namespace

ItemList* list_new(int32_t item_size) {
  if (item_size < 0) item_size = 0;
  int64_t slot_size = (int64_t(item_size) + 4 + SLOT_ALIGNMENT - 1) / SLOT_ALIGNMENT * SLOT_ALIGNMENT;
  if (slot_size > INT32_MAX) return nullptr;
  auto* list = new (std::nothrow) ItemList{};
  if (list == nullptr) return nullptr;
  list->item_size = item_size;
  list->slot_size = int32_t(slot_size);
  // One-byte placeholders: block 1 has capacity 0, so the first add opens a real block.
  auto* placeholder = static_cast<uint8_t*>(std::calloc(1, 1));
  list->free_stack = static_cast<int32_t*>(std::calloc(1, 1));
  if (placeholder == nullptr || list->free_stack == nullptr) {
    std::free(placeholder);
    std::free(list->free_stack);
    delete list;
    return nullptr;
  }
  list->blocks[1] = placeholder;
  list->current_block = placeholder;
  list->block_count = 1;
  return list;
}

int32_t list_add(ItemList* list, ListFailure* failure) {
  list_lock(list);
  int32_t index = 0;
  ListFailure why = LIST_OK;
  if (list->free_count > 0) {
    index = list->free_stack[list->free_count--];
    uint8_t* slot = load_acquire(list->index_table)[index];
    std::memset(slot, 0, size_t(list->item_size));
    store_release(*list_slot_tag(list, slot), index);
  } else if (list->current_used + 1 > list->current_capacity && !list_block_open(list)) {
    why = LIST_NO_BLOCK;
  } else if (load_acquire(list->highest_index) + 1 > list->index_capacity &&
             !list_index_table_grow(list)) {
    why = LIST_NO_MEMORY;
  } else {
    index = load_acquire(list->highest_index) + 1;
    uint8_t* slot = list->current_block + size_t(list->slot_size) * size_t(++list->current_used);
    // The tag word comes to life here; the block's zeros were never a tag before.
    new (slot + list->slot_size - 4) std::atomic<int32_t>(index);
    load_acquire(list->index_table)[index] = slot;
    store_release(list->highest_index, index);
  }
  list_unlock(list);
  if (failure != nullptr) *failure = why;
  return index;
}

int32_t list_remove(ItemList* list, int32_t index, ListFailure* failure) {
  list_lock(list);
  int32_t result = 0;
  ListFailure why = LIST_OK;
  if (index > 0 && index <= load_acquire(list->highest_index)) {
    std::atomic<int32_t>* tag = list_slot_tag(list, load_acquire(list->index_table)[index]);
    if (load_acquire(*tag) != 0) {
      // Room on the free-index stack first: an index released without it could never be
      // issued again.
      if (list->free_count + 1 > list->free_capacity && !list_free_stack_grow(list)) {
        why = LIST_NO_MEMORY;
      } else {
        store_release(*tag, 0);
        list->free_stack[++list->free_count] = index;
        result = -1;
      }
    }
  }
  list_unlock(list);
  if (failure != nullptr) *failure = why;
  return result;
}

int32_t list_index_of(const ItemList* list, const void* item) {
  if (item == nullptr) return 0;
  auto* slot = const_cast<uint8_t*>(static_cast<const uint8_t*>(item));
  return load_acquire(*list_slot_tag(list, slot));
}

void list_free(ItemList* list) {
  if (list == nullptr) return;
  for (int32_t b = 1; b <= list->block_count; ++b) std::free(list->blocks[b]);
  std::free(list->free_stack);
  uint8_t** table = load_acquire(list->index_table);
  while (table != nullptr) {
    auto** older = reinterpret_cast<uint8_t**>(table[0]);
    std::free(table);
    table = older;
  }
  delete list;
}
