// Counting system allocations: every malloc, calloc and realloc of the process (operator new
// included, which calls malloc) goes through here. This header defines those functions, so
// exactly one source of a benchmark program includes it. Benchmarks run on one thread;
// relaxed counting is enough.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

inline std::atomic<uint64_t> Allocations{0};

extern "C" void* malloc(size_t n) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t count, size_t n) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, n);
}
extern "C" void* realloc(void* p, size_t n) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

inline uint64_t allocations_now() { return Allocations.load(std::memory_order_relaxed); }
