// Shared words: the only way threads of the run-time hand over to each other.
// Every word that more than one thread touches is a std::atomic, and every access
// goes through these named operations so that the memory order is visible at the call.
#pragma once

#include <atomic>
#include <cstdint>

// Publishes everything written before it to a thread that load_acquire()s the same word.
template <class T, class V>
inline void store_release(std::atomic<T>& word, V value) {
  word.store(static_cast<T>(value), std::memory_order_release);
}

// Sees everything the last store_release() of the same word published.
template <class T>
inline T load_acquire(const std::atomic<T>& word) {
  return word.load(std::memory_order_acquire);
}

// Relaxed access: only where the caller's comment says why no ordering is needed
// (a counter read for statistics, a word only this thread writes).
template <class T>
inline T load_relaxed(const std::atomic<T>& word) {
  return word.load(std::memory_order_relaxed);
}
template <class T, class V>
inline void store_relaxed(std::atomic<T>& word, V value) {
  word.store(static_cast<T>(value), std::memory_order_relaxed);
}

// Sequentially consistent: for two-sided checks where each thread stores its own word and
// then reads the other's (a store-then-load pair that acquire and release do not order).
// At least one of the two threads then sees the other's store.
template <class T, class V>
inline void store_seq_cst(std::atomic<T>& word, V value) {
  word.store(static_cast<T>(value), std::memory_order_seq_cst);
}
template <class T>
inline T load_seq_cst(const std::atomic<T>& word) {
  return word.load(std::memory_order_seq_cst);
}

// Moves the word from `expected` to `desired` if it still holds `expected`.
// Acquire-release either way: the winner sees the loser's earlier writes and vice versa.
template <class T, class V, class W>
inline bool compare_exchange(std::atomic<T>& word, V expected, W desired) {
  T e = static_cast<T>(expected);
  return word.compare_exchange_strong(e, static_cast<T>(desired), std::memory_order_acq_rel,
                                      std::memory_order_acquire);
}

// Read-modify-writes: never lose a concurrent writer's change, and each reads the latest
// value of the word. Each returns the previous value.
// Release: sets bits / adds, publishing what this thread wrote before, like store_release.
template <class T, class V>
inline T fetch_or_release(std::atomic<T>& word, V bits) {
  return word.fetch_or(static_cast<T>(bits), std::memory_order_release);
}
template <class T, class V>
inline T fetch_add_release(std::atomic<T>& word, V amount) {
  return word.fetch_add(static_cast<T>(amount), std::memory_order_release);
}
// Sequentially consistent: the read-modify-write half of a store-then-load pair (see
// store_seq_cst), where a later load of another word must not be seen before it.
template <class T, class V>
inline T fetch_add_seq_cst(std::atomic<T>& word, V amount) {
  return word.fetch_add(static_cast<T>(amount), std::memory_order_seq_cst);
}
template <class T, class V>
inline T fetch_sub_seq_cst(std::atomic<T>& word, V amount) {
  return word.fetch_sub(static_cast<T>(amount), std::memory_order_seq_cst);
}
// Acquire-release: also sees what the writer of the value it read published, like
// load_acquire. For a count whose readers must learn more than the count.
template <class T, class V>
inline T fetch_add_acq_rel(std::atomic<T>& word, V amount) {
  return word.fetch_add(static_cast<T>(amount), std::memory_order_acq_rel);
}
template <class T, class V>
inline T fetch_sub_acq_rel(std::atomic<T>& word, V amount) {
  return word.fetch_sub(static_cast<T>(amount), std::memory_order_acq_rel);
}

// The same operations on a plain object viewed as atomic: the bytes of the emulated memory
// image that two threads hand over through (the keyboard buffer's head and tail, the BIOS
// flag bytes and tick count) and the fields of the mouse queue's entries, which a reader may
// copy while the window thread rewrites them. Every thread that touches such a byte must go
// through these.
template <class T, class V>
inline void store_release(std::atomic_ref<T> word, V value) {
  word.store(static_cast<T>(value), std::memory_order_release);
}
template <class T>
inline T load_acquire(std::atomic_ref<T> word) {
  return word.load(std::memory_order_acquire);
}
template <class T, class V>
inline void store_relaxed(std::atomic_ref<T> word, V value) {
  word.store(static_cast<T>(value), std::memory_order_relaxed);
}
template <class T>
inline T load_relaxed(std::atomic_ref<T> word) {
  return word.load(std::memory_order_relaxed);
}
