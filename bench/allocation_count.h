// Counting system allocations: every malloc, calloc and realloc of the process (operator new
// included, which calls malloc) goes through here. This header defines those functions, so
// exactly one source of a benchmark program includes it. The process-wide count is relaxed:
// a benchmark reads it on the thread that allocates. A benchmark whose other threads
// allocate on their own schedule reads the calling thread's own count instead.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

inline std::atomic<uint64_t> Allocations{0};
inline thread_local uint64_t ThreadAllocations = 0;

inline void allocation_count() {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  ++ThreadAllocations;
}

extern "C" void* malloc(size_t n) {
  allocation_count();
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t count, size_t n) {
  allocation_count();
  return __libc_calloc(count, n);
}
extern "C" void* realloc(void* p, size_t n) {
  allocation_count();
  return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

inline uint64_t allocations_now() { return Allocations.load(std::memory_order_relaxed); }
inline uint64_t thread_allocations_now() { return ThreadAllocations; }
