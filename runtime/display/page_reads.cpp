// The producer's reads of a page that the program thread may be writing at the same moment
// (PRINT, the drawing statements). Such a read may see a half-written line; the next frame
// corrects it, because every difference from the producer's copy is redrawn. Page memory is
// never freed or replaced under these reads (the FrameHold handshake sees to that), so the
// only harm is a stale or mixed picture for one frame.
//
// Under ThreadSanitizer these reads are the producer's one excused race: they are left
// uninstrumented, and copied byte by byte, because the sanitizer checks the C library's
// block comparisons and copies at their call whatever the caller's attributes.
#include "runtime/display/frame_production.h"
#include "runtime/screen/screen.h"

#include <atomic>
#include <cstring>

#if defined(__SANITIZE_THREAD__)
#define CSILLAG_PAGE_READS_UNCHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CSILLAG_PAGE_READS_UNCHECKED 1
#endif
#endif

#ifdef CSILLAG_PAGE_READS_UNCHECKED

__attribute__((no_sanitize("thread"))) bool page_bytes_differ(const uint8_t* page,
                                                              const uint8_t* copy,
                                                              size_t bytes) {
  const volatile uint8_t* p = page;
  for (size_t i = 0; i < bytes; ++i)
    if (p[i] != copy[i]) return true;
  return false;
}

__attribute__((no_sanitize("thread"))) void page_bytes_copy(uint8_t* to, const uint8_t* page,
                                                            size_t bytes) {
  const volatile uint8_t* p = page;
  for (size_t i = 0; i < bytes; ++i) to[i] = p[i];
}

#else

bool page_bytes_differ(const uint8_t* page, const uint8_t* copy, size_t bytes) {
  return std::memcmp(page, copy, bytes) != 0;
}

void page_bytes_copy(uint8_t* to, const uint8_t* page, size_t bytes) {
  std::memcpy(to, page, bytes);
}

#endif

namespace {
// The program thread stores these fields through cursor_field_store.
template <class T>
T cursor_field_load(const T& field) {
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
}  // namespace

TextCursor page_cursor_read(const ImageRecord* r) {
  return {cursor_field_load(r->cursor_visible), cursor_field_load(r->cursor_column),
          cursor_field_load(r->cursor_row),     cursor_field_load(r->cursor_start),
          cursor_field_load(r->cursor_stop),    cursor_field_load(r->pending_newline)};
}
