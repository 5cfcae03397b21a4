// The gate to system memory for every part of string memory, and the set-up of the whole
// string memory (descriptor pool, lists, heap, segment area) that start-up and tests use.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/pc_memory.h"

#include <cstdlib>
#include <cstring>

FaultCountdown StringMemoryFault;
uint64_t StringBytesCopied = 0;

void* memory_obtain(size_t bytes, bool zeroed) {
  if (fault_next(StringMemoryFault)) return nullptr;
  if (bytes == 0) bytes = 1;
  return zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
}

void* memory_resize(void* block, size_t bytes) {
  if (fault_next(StringMemoryFault)) return nullptr;
  if (bytes == 0) bytes = 1;
  return std::realloc(block, bytes);
}

void memory_free(void* block) { std::free(block); }

namespace {

// A string list with its initial capacity (all slots zero).
StringList list_obtain(int32_t capacity, int32_t critical) {
  StringList list{};
  list.capacity = capacity;
  list.critical_error = critical;
  list.slots = static_cast<BasicString**>(
      memory_obtain(sizeof(BasicString*) * (size_t(list.capacity) + 1), true));
  if (!list.slots) error_critical(critical);
  return list;
}

}  // namespace

void strings_memory_init(size_t heap_size, int32_t list_capacity) {
  if (list_capacity < 1) list_capacity = 1;
  DescriptorPool = {};
  DescriptorPool.block =
      static_cast<DescriptorBlock*>(memory_obtain(sizeof(DescriptorBlock), true));
  DescriptorPool.free_capacity = DESCRIPTOR_FREE_STACK_INITIAL;
  DescriptorPool.free_stack = static_cast<BasicString**>(
      memory_obtain(sizeof(BasicString*) * DescriptorPool.free_capacity, false));
  if (!DescriptorPool.block || !DescriptorPool.free_stack) error_critical(CRITICAL_DESCRIPTOR_POOL);

  HeapStringList = list_obtain(list_capacity, CRITICAL_HEAP_LIST);
  SegmentStringList = list_obtain(list_capacity, CRITICAL_SEGMENT_LIST);

  // Zero-filled, so the sentinel in slot 0 is never a dead slot.
  TempStringList = {};
  TempStringList.capacity = uint32_t(list_capacity);  // the same initial capacity
  TempStringList.count = 1;
  TempStringList.slots = static_cast<BasicString**>(
      memory_obtain(sizeof(BasicString*) * (size_t(TempStringList.capacity) + 1), true));
  if (!TempStringList.slots) error_critical(CRITICAL_TEMP_LIST);

  StringHeap = {};
  StringHeap.size = heap_size;
  StringHeap.start = static_cast<uint8_t*>(memory_obtain(heap_size, false));
  if (!StringHeap.start) error_critical(CRITICAL_HEAP_GROW);

  // The segment string area: offsets 0-255 stay free, the top 8 bytes are reserved.
  SegmentStringArea.start = DosMemory + SEGMENT_AREA_OFFSET;
  SegmentStringArea.used = SEGMENT_FIRST_CHARS;
  SegmentStringArea.top = SEGMENT_AREA_SIZE - SEGMENT_RESERVED_TOP;
  std::memset(SegmentStringArea.start + SegmentStringArea.top, 0, SEGMENT_RESERVED_TOP);

  // The two permanent segment strings.
  PermanentEmptyString = string_new_in_segment(0, 0);
  PermanentSpaceString = string_new_in_segment(1, 0);
  PermanentSpaceString->chars[0] = ' ';
  segment_descriptor_write(PermanentSpaceString);
}

void strings_memory_discard() {
  for (DescriptorBlock* b = DescriptorPool.block; b;) {
    DescriptorBlock* previous = b->previous;
    memory_free(b);
    b = previous;
  }
  memory_free(DescriptorPool.free_stack);
  memory_free(HeapStringList.slots);
  memory_free(SegmentStringList.slots);
  memory_free(TempStringList.slots);
  memory_free(StringHeap.start);
  DescriptorPool = {};
  HeapStringList = {};
  SegmentStringList = {};
  TempStringList = {};
  StringHeap = {};
  std::memset(DosMemory + SEGMENT_AREA_OFFSET, 0, SEGMENT_AREA_SIZE);
  SegmentStringArea = {};
  PermanentEmptyString = PermanentSpaceString = UnknownOpcodeMessage = CommandLine = nullptr;
}
