// Hints about the process's memory to the operating system.
#include "runtime/platform/platform.h"

#include <sys/mman.h>
#include <unistd.h>

bool platform_memory_large_pages(void* block, size_t bytes) {
  // Only pages wholly inside the block: the advice covers whole pages, and a neighbour that
  // shares the first or last page with the block is none of the caller's business.
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (uintptr_t(block) + page - 1) & ~(page - 1);
  const uintptr_t end = (uintptr_t(block) + bytes) & ~(page - 1);
  if (end <= first) return true;
  return madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) == 0;
}
