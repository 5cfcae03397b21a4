// The scratch stack: bump allocation of the compiled program's fixed-size storage (numeric
// variables, records, procedure locals). Storage is never cleared; a block that is outgrown
// stays allocated, since storage handed out from it is still in use.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <cstdint>

ScratchStackRecord ScratchStack{};

namespace {

void scratch_block_take(size_t size) {
  auto* block = static_cast<uint8_t*>(memory_obtain(size, false));
  if (!block) error_critical(CRITICAL_SCRATCH_BLOCK);
  ScratchStack.base = block;
  ScratchStack.top = block;
  ScratchStack.limit = block + size;
}

}  // namespace

// The first block; lives until the process ends.
void scratch_startup() { scratch_block_take(SCRATCH_FIRST_BLOCK_SIZE); }

void* scratch_alloc(size_t size) {
  size_t room = size_t(ScratchStack.limit - ScratchStack.top);
  if (size < room) {
    uint8_t* at = ScratchStack.top;
    ScratchStack.top += size;
    return at;
  }
  size_t previous = size_t(ScratchStack.limit - ScratchStack.base);
  if (previous > SIZE_MAX / 4 || size > SIZE_MAX / 2) error_critical(CRITICAL_SCRATCH_BLOCK);
  scratch_block_take(size + 2 * previous);
  ScratchStack.top += size;
  return ScratchStack.base;
}

void* scratch_alloc_aligned(size_t size, size_t alignment) {
  const size_t room = size_t(ScratchStack.limit - ScratchStack.top);
  const size_t padding = size_t(-uintptr_t(ScratchStack.top)) & (alignment - 1);
  if (padding + size < room) {
    ScratchStack.top += padding;
    return scratch_alloc(size);
  }
  // Too little room: a new block, whose start the system aligns for any type. Asking for no
  // less than the room left makes scratch_alloc take one.
  return scratch_alloc(size < room ? room : size);
}

void scratch_reset(void* mark) {
  uintptr_t m = uintptr_t(mark);
  if (m >= uintptr_t(ScratchStack.base) && m <= uintptr_t(ScratchStack.limit))
    ScratchStack.top = static_cast<uint8_t*>(mark);
  else
    ScratchStack.top = ScratchStack.base;
}

void* scratch_mark() { return ScratchStack.top; }
