// String memory internals shared by the files of runtime/strings only: the descriptor pool,
// the string heap, the segment string area, the two string lists, the temporaries list, the
// scratch stack, and the one gate through which all of them obtain system memory.
#pragma once

#include "runtime/strings/strings.h"
#include "runtime/util/fault_countdown.h"
#include "runtime/util/pc_memory.h"  // the segment area's place in DosMemory

#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- Sizes and constants -----------------------------------------------------------------
constexpr int32_t DESCRIPTOR_BLOCK_RECORDS = 65536;
constexpr size_t DESCRIPTOR_FREE_STACK_INITIAL = 65536;
// Both string lists and the temporaries list; each has room for capacity + 1 slots.
constexpr int32_t STRING_LIST_INITIAL_CAPACITY = 65535;
constexpr size_t STRING_HEAP_INITIAL_SIZE = 1048576;
constexpr size_t STRING_SLACK = 32;                       // reserved after each new heap string
constexpr size_t SCRATCH_FIRST_BLOCK_SIZE = 1048576;

constexpr int32_t SEGMENT_FIRST_CHARS = 256;              // offsets below are never strings
constexpr int32_t SEGMENT_RESERVED_TOP = 8;               // zeroed, never used
constexpr int32_t SEGMENT_DESCRIPTOR_SIZE = 4;            // u16 length, u16 offset (LE)

// Critical errors of string memory ("Out of memory"; each ends the process).
constexpr int32_t CRITICAL_SCRATCH_BLOCK = 504;
constexpr int32_t CRITICAL_DESCRIPTOR_POOL = 508;
constexpr int32_t CRITICAL_SEGMENT_LIST = 509;
constexpr int32_t CRITICAL_HEAP_LIST = 510;
constexpr int32_t CRITICAL_TEMP_LIST = 511;
constexpr int32_t CRITICAL_HEAP_GROW = 512;
constexpr int32_t CRITICAL_SEGMENT_FULL = 513;
constexpr int32_t CRITICAL_SEGMENT_DESCRIPTOR = 514;
constexpr int32_t CRITICAL_FIXED_DESCRIPTOR = 515;

// A dead slot of a string list or of the temporaries list: all bits set.
inline BasicString* const DEAD_SLOT = reinterpret_cast<BasicString*>(~uintptr_t(0));

// ---- System memory -------------------------------------------------------------------------
// Every block that string memory takes from the system goes through here, so that a test can
// make the n-th next request fail (fault_arm(StringMemoryFault, n)).
extern FaultCountdown StringMemoryFault;
void* memory_obtain(size_t bytes, bool zeroed);  // null on failure
void* memory_resize(void* block, size_t bytes);  // null on failure; the old block stays
void memory_free(void* block);

// ---- Copying characters --------------------------------------------------------------------
// Every copy of characters from one string's place to another's goes through here (the
// ranges may overlap) and is counted, with the old heap at each reallocation, so that a test
// can tell what a run of operations costs in copying: linear or quadratic.
extern uint64_t StringBytesCopied;
inline void characters_copy(uint8_t* to, const uint8_t* from, size_t n) {
  if (n == 0) return;
  std::memmove(to, from, n);
  StringBytesCopied += n;
}

// ---- Descriptor pool -----------------------------------------------------------------------
struct DescriptorBlock {
  DescriptorBlock* previous;  // chain of every block obtained, for the test reset only
  BasicString records[DESCRIPTOR_BLOCK_RECORDS];
};
struct DescriptorPoolRecord {
  DescriptorBlock* block;     // the current block
  int32_t next;               // its first record not handed out yet
  BasicString** free_stack;   // released records
  size_t free_count;
  size_t free_capacity;
};
extern DescriptorPoolRecord DescriptorPool;
// A zero-filled record, from the free stack first.
BasicString* descriptor_acquire();
void descriptor_release(BasicString* s);

// ---- String lists --------------------------------------------------------------------------
// One slot per string of an area, in ascending address order of the characters; a dead slot
// holds DEAD_SLOT. `slots` has room for capacity + 1 entries.
struct StringList {
  BasicString** slots;
  int32_t count;
  int32_t capacity;
  int32_t critical_error;  // raised when the list cannot grow
};
extern StringList HeapStringList;
extern StringList SegmentStringList;
// The list a listed string belongs to.
inline StringList& area_list_of(const BasicString* s) {
  return s->in_segment_area ? SegmentStringList : HeapStringList;
}

// ---- String heap ---------------------------------------------------------------------------
struct StringHeapRecord {
  uint8_t* start;
  size_t size;
  size_t used;  // end of the reserved region; new characters go here
};
extern StringHeapRecord StringHeap;
// Places n bytes (plus slack) at `used`, compacting and growing the heap first when they do
// not fit. Every live heap string's `chars` may change.
uint8_t* heap_reserve(size_t n, size_t slack);
// Compacts (keeping gaps of up to 32 bytes) and, when the heap stays more than about half
// full, grows it for a request of r bytes.
void heap_compact(size_t r);
// After a heap string's slot was marked dead: drops trailing dead slots and lowers `used`
// to just past the last live string's slack.
void heap_list_trim();

// ---- Segment string area -------------------------------------------------------------------
struct SegmentAreaRecord {
  uint8_t* start;  // DosMemory + 0x500
  int32_t used;    // characters grow upwards from 256
  int32_t top;     // descriptors grow downwards from 65,528
};
extern SegmentAreaRecord SegmentStringArea;
uint8_t* segment_reserve(size_t n);
void segment_compact(size_t r);
// Takes a 4-byte descriptor below `top` for s; raises `critical` when it would reach the
// characters (below `used`, or, for a buffer inside the area, the buffer itself).
void segment_descriptor_attach(BasicString* s, int32_t critical);
// Rewrites s's descriptor, if it has one, with its length and the offset of its characters.
void segment_descriptor_write(BasicString* s);
inline bool segment_contains(const void* address) {
  const uint8_t* a = static_cast<const uint8_t*>(address);
  return a > SegmentStringArea.start && a < SegmentStringArea.start + SEGMENT_AREA_SIZE;
}

// ---- Temporaries ---------------------------------------------------------------------------
// The list itself (TempListRecord, TempStringList) is in strings.h, for the inline sweep.
void temporary_register(BasicString* s);
// Removes s from the temporaries list (its slot becomes dead, trailing dead slots drop).
void temporary_unregister(BasicString* s);

// ---- Scratch stack -------------------------------------------------------------------------
struct ScratchStackRecord {
  uint8_t* base;
  uint8_t* top;
  uint8_t* limit;
};
extern ScratchStackRecord ScratchStack;
void scratch_startup();

// ---- Whole string memory -------------------------------------------------------------------
// Obtains the descriptor pool, the lists, the temporaries list and a string heap of
// `heap_size` bytes, and places the segment string area with its two permanent strings.
// Tests pass a small heap and small list capacities so that compaction and growth happen
// often; start-up uses the initial sizes.
void strings_memory_init(size_t heap_size, int32_t list_capacity = STRING_LIST_INITIAL_CAPACITY);
// Tests only: gives back everything strings_memory_init obtained, so that the next test
// starts from a fresh string memory (possibly with a small heap).
void strings_memory_discard();

// ---- Helpers of the operations -------------------------------------------------------------
// A heap temporary that nobody else refers to: its characters may be changed in place.
inline bool operand_is_reusable(const BasicString* s) {
  return s->is_temporary && !s->is_fixed_length && !s->is_borrowed && !s->in_segment_area;
}
// Releases s if it is temporary.
inline void operand_consume(BasicString* s) {
  if (s->is_temporary) string_release(s);
}
// A new temporary holding a copy of n bytes of s from offset `from` (read after the new
// string exists, since making it may move s's characters); then s is consumed.
BasicString* operand_copy_part(BasicString* s, int32_t from, int32_t n);
