// String assignment: a temporary source in the destination's area is taken over without a
// copy; otherwise the characters are copied over the destination's, grown in place when the
// space after it is free, or relocated to the end of the area.
#include "runtime/strings/strings_internal.h"
#include "runtime/util/thread_owner.h"

#include <cstring>

namespace {

// End of the space a string of d's area may grow into when nothing follows it.
const uint8_t* area_limit(const BasicString* d) {
  if (d->in_segment_area) return SegmentStringArea.start + SegmentStringArea.top;
  return StringHeap.start + StringHeap.size;
}

// True when n characters from `chars` would pass `limit`.
bool passes(const uint8_t* chars, int32_t n, const uint8_t* limit) {
  return uintptr_t(chars) + uintptr_t(n) > uintptr_t(limit);
}

void area_used_set_to_end_of(const BasicString* d) {
  uintptr_t end = uintptr_t(d->chars) + uintptr_t(d->length);
  if (d->in_segment_area)
    SegmentStringArea.used = int32_t(end - uintptr_t(SegmentStringArea.start));
  else
    StringHeap.used = size_t(end - uintptr_t(StringHeap.start));
}

void copy_in_place(BasicString* d, const BasicString* s) {
  characters_copy(d->chars, s->chars, size_t(s->length));
  d->length = s->length;
}

// d takes over the characters of the temporary s, which lives in d's area, and s's slot in
// the area's list; d's old characters become a hole; s's descriptor is recycled at once.
void take_over(BasicString* d, BasicString* s) {
  StringList& list = area_list_of(d);
  list.slots[d->list_index] = DEAD_SLOT;
  list.slots[s->list_index] = d;
  d->list_index = s->list_index;
  temporary_unregister(s);
  d->chars = s->chars;
  d->length = s->length;
  descriptor_release(s);
  segment_descriptor_write(d);
}

// New characters for d at the end of its area (compacting it first if they do not fit),
// with no slack. s is read only afterwards, since compaction may have moved it.
void relocate(BasicString* d, const BasicString* s) {
  StringList& list = area_list_of(d);
  if (d->list_index >= 0 && d->list_index < list.count) list.slots[d->list_index] = DEAD_SLOT;
  uint8_t* chars = d->in_segment_area ? segment_reserve(size_t(s->length))
                                      : heap_reserve(size_t(s->length), 0);
  string_list_append(list, d);
  d->chars = chars;
  copy_in_place(d, s);
}

// s is longer than d: grow d where it stands if nothing live follows within the new length.
void grow(BasicString* d, BasicString* s) {
  StringList& list = area_list_of(d);
  const int32_t slot = d->list_index;
  if (slot == list.count - 1) {
    if (passes(d->chars, s->length, area_limit(d))) return relocate(d, s);
    copy_in_place(d, s);
    area_used_set_to_end_of(d);
    return;
  }
  for (int32_t i = slot + 1; i < list.count; ++i) {
    const BasicString* r = list.slots[i];
    if (r == DEAD_SLOT || (r == s && s->is_temporary)) continue;
    if (passes(d->chars, s->length, r->chars)) return relocate(d, s);
    copy_in_place(d, s);
    return;
  }
  // Everything after d is dead (or the temporary source, released below).
  list.count = slot + 1;
  if (passes(d->chars, s->length, area_limit(d))) return relocate(d, s);
  copy_in_place(d, s);
  area_used_set_to_end_of(d);
}

// A borrowed destination's bytes are someone else's (a literal may be read-only): it
// becomes a heap string of its own.
void borrowed_destination_own(BasicString* d, const BasicString* s) {
  uint8_t* chars = heap_reserve(size_t(s->length), 0);
  d->is_borrowed = 0;
  d->in_segment_area = 0;
  string_list_append(HeapStringList, d);
  d->chars = chars;
  copy_in_place(d, s);
}

}  // namespace

BasicString* string_assign(BasicString* d, BasicString* s) {
  assert_on_program_thread();
  if (d == s) return d;  // nothing changes; a temporary must not consume itself
  if (d->is_fixed_length) {
    int32_t n = s->length < d->length ? s->length : d->length;
    if (n > 0) characters_copy(d->chars, s->chars, size_t(n));
    if (n < d->length) std::memset(d->chars + n, ' ', size_t(d->length - n));
  } else if (d->is_borrowed) {
    borrowed_destination_own(d, s);
  } else if (s->is_temporary && !s->is_fixed_length && !s->is_borrowed &&
             s->in_segment_area == d->in_segment_area) {
    take_over(d, s);
    return d;
  } else if (s->length <= d->length) {
    copy_in_place(d, s);
  } else {
    grow(d, s);
  }
  operand_consume(s);
  segment_descriptor_write(d);
  return d;
}
