// The descriptor pool: BasicString records are carved from blocks of 65,536 zero-filled
// records and recycled through a free stack, so no string costs a system allocation of its
// own. Blocks are never given back.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <cstring>

DescriptorPoolRecord DescriptorPool{};

BasicString* descriptor_acquire() {
  if (DescriptorPool.free_count != 0) {
    BasicString* s = DescriptorPool.free_stack[--DescriptorPool.free_count];
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    return s;
  }
  if (DescriptorPool.next == DESCRIPTOR_BLOCK_RECORDS) {
    auto* block = static_cast<DescriptorBlock*>(memory_obtain(sizeof(DescriptorBlock), true));
    if (!block) error_critical(CRITICAL_DESCRIPTOR_POOL);
    block->previous = DescriptorPool.block;
    DescriptorPool.block = block;
    DescriptorPool.next = 0;
  }
  return &DescriptorPool.block->records[DescriptorPool.next++];
}

void descriptor_release(BasicString* s) {
  if (DescriptorPool.free_count == DescriptorPool.free_capacity) {
    size_t capacity = DescriptorPool.free_capacity * 2;
    auto* stack = static_cast<BasicString**>(
        memory_resize(DescriptorPool.free_stack, sizeof(BasicString*) * capacity));
    if (!stack) error_critical(CRITICAL_DESCRIPTOR_POOL);
    DescriptorPool.free_stack = stack;
    DescriptorPool.free_capacity = capacity;
  }
  DescriptorPool.free_stack[DescriptorPool.free_count++] = s;
}
