// Shared by the string tests: a fresh string memory for every test, value helpers, and the
// structural checks of string memory (list order, `used` bounds, segment descriptors,
// temporaries list shape) that the table tests and the randomized model test run.
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/strings/strings.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace strings_testing {

// A message box nobody expected (a critical error) fails the test loudly instead of ending
// the process with exit code 0.
inline int32_t box_unexpected(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "unexpected message box [%s] %s\n", caption, text);
  std::abort();
}

// Starts a test from an empty string memory, no pending error.
inline void fresh(size_t heap_size = STRING_HEAP_INITIAL_SIZE,
                  int32_t list_capacity = STRING_LIST_INITIAL_CAPACITY) {
  platform_message_box_hook_set(box_unexpected);
  strings_memory_discard();
  fault_disarm(StringMemoryFault);
  strings_memory_init(heap_size, list_capacity);
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
}

struct FreshStrings : ::testing::Test {
  void SetUp() override { fresh(); }
  void TearDown() override { store_release(PendingError, 0); }
};

inline std::string text(const BasicString* s) {
  if (s->length == 0) return {};
  return std::string(reinterpret_cast<const char*>(s->chars), size_t(s->length));
}

// A new non-temporary heap string holding `value` (a string variable), placed at `used`.
inline BasicString* variable(const std::string& value) {
  BasicString* v = string_new(uint32_t(value.size()), 0);
  if (!value.empty()) std::memcpy(v->chars, value.data(), value.size());
  return v;
}

// A new heap temporary holding `value`.
inline BasicString* temporary(const std::string& value) {
  BasicString* t = string_new(uint32_t(value.size()), 1);
  if (!value.empty()) std::memcpy(t->chars, value.data(), value.size());
  return t;
}

inline size_t heap_offset(const BasicString* s) {
  return size_t(s->chars - StringHeap.start);
}

inline int32_t live_slots(const StringList& list) {
  int32_t n = 0;
  for (int32_t i = 0; i < list.count; ++i) n += list.slots[i] != DEAD_SLOT;
  return n;
}

inline int32_t live_temporaries() {
  int32_t n = 0;
  for (uint32_t i = 1; i < TempStringList.count; ++i) n += TempStringList.slots[i] != DEAD_SLOT;
  return n;
}

// Descriptors handed out and not given back.
inline size_t live_descriptors() {
  size_t blocks = 0;
  for (DescriptorBlock* b = DescriptorPool.block; b; b = b->previous) ++blocks;
  return (blocks - 1) * DESCRIPTOR_BLOCK_RECORDS + size_t(DescriptorPool.next) -
         DescriptorPool.free_count;
}

inline uint16_t descriptor_word(const uint8_t* d, int at) {
  return uint16_t(d[at] | (d[at + 1] << 8));
}

// The structural invariants of string memory; returns "" or the first violation found.
inline std::string memory_violation() {
  std::ostringstream out;
  // Heap list: live strings in ascending, non-overlapping order inside [0, used].
  if (StringHeap.used > StringHeap.size) return "heap used beyond size";
  if (HeapStringList.count > HeapStringList.capacity + 1) return "heap list count too big";
  uintptr_t previous_end = uintptr_t(StringHeap.start);
  for (int32_t i = 0; i < HeapStringList.count; ++i) {
    const BasicString* s = HeapStringList.slots[i];
    if (s == DEAD_SLOT) continue;
    if (s == nullptr) return "null slot in heap list";
    if (s->list_index != i) return (out << "heap slot " << i << " has list_index " << s->list_index, out.str());
    if (s->in_segment_area || s->is_fixed_length || s->is_borrowed) return "non-heap string in heap list";
    if (s->length < 0) return "negative length";
    if (uintptr_t(s->chars) < previous_end)
      return (out << "heap list out of order at slot " << i, out.str());
    previous_end = uintptr_t(s->chars) + uintptr_t(s->length);
    if (previous_end > uintptr_t(StringHeap.start) + StringHeap.used)
      return (out << "heap string at slot " << i << " ends beyond used", out.str());
  }
  // Segment list: ascending inside [256, used], used <= top, descriptors current.
  const SegmentAreaRecord& area = SegmentStringArea;
  if (area.used < SEGMENT_FIRST_CHARS || area.used > area.top) return "segment used out of bounds";
  if (area.top > SEGMENT_AREA_SIZE - SEGMENT_RESERVED_TOP) return "segment top above reserve";
  if (SegmentStringList.count > SegmentStringList.capacity + 1) return "segment list count too big";
  previous_end = uintptr_t(area.start + SEGMENT_FIRST_CHARS);
  for (int32_t i = 0; i < SegmentStringList.count; ++i) {
    const BasicString* s = SegmentStringList.slots[i];
    if (s == DEAD_SLOT) continue;
    if (s->list_index != i) return "segment list_index wrong";
    if (!s->in_segment_area) return "non-segment string in segment list";
    if (uintptr_t(s->chars) < previous_end)
      return (out << "segment list out of order at slot " << i, out.str());
    previous_end = uintptr_t(s->chars) + uintptr_t(s->length);
    if (previous_end > uintptr_t(area.start) + uintptr_t(area.used)) return "segment string beyond used";
    if (!s->is_temporary && !s->segment_descriptor) return "segment variable without descriptor";
    if (s->segment_descriptor) {
      if (s->segment_descriptor != area.start + s->segment_descriptor_offset)
        return "descriptor pointer and offset disagree";
      if (s->segment_descriptor_offset < area.top) return "descriptor below top";
      if (descriptor_word(s->segment_descriptor, 0) != uint16_t(s->length))
        return (out << "segment descriptor length stale at slot " << i, out.str());
      if (descriptor_word(s->segment_descriptor, 2) != uint16_t(s->chars - area.start))
        return (out << "segment descriptor offset stale at slot " << i, out.str());
    }
  }
  // Temporaries: sentinel intact, every live slot points back, count just past the last one.
  const TempListRecord& temps = TempStringList;
  if (temps.count < 1 || temps.count > temps.capacity + 1) return "temporaries count out of range";
  if (temps.slots[0] == DEAD_SLOT) return "temporaries sentinel dead";
  if (temps.count > 1 && temps.slots[temps.count - 1] == DEAD_SLOT)
    return "temporaries count past a dead slot";
  for (uint32_t i = 1; i < temps.count; ++i) {
    const BasicString* s = temps.slots[i];
    if (s == DEAD_SLOT) continue;
    if (uint32_t(s->temp_index) != i || !s->is_temporary) return "temporary slot mismatch";
  }
  return {};
}

// Message boxes go to stderr, so that a child process's critical box can be matched.
inline int32_t box_to_stderr(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "[%s] %s\n", caption, text);
  std::fflush(stderr);
  return IDOK;
}

}  // namespace strings_testing
