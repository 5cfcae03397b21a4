// The string heap: one relocatable buffer filled from the bottom. New strings are a bump of
// `used` with 32 bytes of slack; releasing the newest strings lowers `used` at once; holes
// are reclaimed only by compaction, which runs when a request does not fit and grows the
// buffer when it stays more than about half full.
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/strings/strings_internal.h"

#include <climits>
#include <cstdint>

StringHeapRecord StringHeap{};

namespace {

size_t heap_offset_of(const uint8_t* chars) {
  return size_t(uintptr_t(chars) - uintptr_t(StringHeap.start));
}

// Reallocates the heap to `size` bytes and re-points every live heap string.
void heap_grow(size_t size) {
  uintptr_t old_start = uintptr_t(StringHeap.start);
  StringBytesCopied += StringHeap.size;  // what a reallocation may carry over
  auto* start = static_cast<uint8_t*>(memory_resize(StringHeap.start, size));
  if (!start) error_critical(CRITICAL_HEAP_GROW);
  StringHeap.start = start;
  StringHeap.size = size;
  // A heap grows mostly for one long string about to be filled (STRING$ of a billion
  // characters): with large pages the fill takes far fewer page faults.
  platform_memory_large_pages(start, size);
  for (int32_t i = 0; i < HeapStringList.count; ++i) {
    BasicString* s = HeapStringList.slots[i];
    if (s != DEAD_SLOT) s->chars = start + (uintptr_t(s->chars) - old_start);
  }
}

}  // namespace

void heap_compact(size_t r) {
  if (HeapStringList.count > 0) {
    size_t cursor = 0;
    for (int32_t i = 0; i < HeapStringList.count; ++i) {
      BasicString* s = HeapStringList.slots[i];
      if (s == DEAD_SLOT) continue;
      size_t at = heap_offset_of(s->chars);
      if (at > cursor + STRING_SLACK) {  // gaps of up to 32 bytes stay
        characters_copy(StringHeap.start + cursor, s->chars, size_t(s->length));
        s->chars = StringHeap.start + cursor;
        at = cursor;
      }
      cursor = at + size_t(s->length);
    }
    StringHeap.used = cursor;
  }
  if (r + 2 * StringHeap.used + STRING_SLACK < StringHeap.size) return;
  if (r > SIZE_MAX / 4 || StringHeap.size > SIZE_MAX / 4) error_critical(CRITICAL_HEAP_GROW);
  heap_grow(r + 2 * StringHeap.size);
}

uint8_t* heap_reserve(size_t n, size_t slack) {
  if (StringHeap.used + n + slack > StringHeap.size) heap_compact(n + slack);
  uint8_t* chars = StringHeap.start + StringHeap.used;
  StringHeap.used += n + slack;
  return chars;
}

void heap_list_trim() {
  StringList& list = HeapStringList;
  while (list.count > 0 && list.slots[list.count - 1] == DEAD_SLOT) --list.count;
  if (list.count == 0) {
    StringHeap.used = 0;
    return;
  }
  const BasicString* last = list.slots[list.count - 1];
  size_t end = heap_offset_of(last->chars) + size_t(last->length) + STRING_SLACK;
  StringHeap.used = end < StringHeap.size ? end : StringHeap.size;
}

BasicString* string_new(uint32_t length, uint8_t temporary) {
  // The length field is signed: a longer string is a request no memory can hold.
  if (length > uint32_t(INT32_MAX)) error_critical(CRITICAL_HEAP_GROW);
  uint8_t* chars = heap_reserve(length, STRING_SLACK);
  BasicString* s = descriptor_acquire();
  s->length = int32_t(length);
  s->chars = chars;
  string_list_append(HeapStringList, s);
  if (temporary) temporary_register(s);
  return s;
}
