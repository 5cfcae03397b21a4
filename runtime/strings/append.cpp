// Appending, S$ = S$ + X$, without copying S$ at every step: the destination grows where it
// stands while nothing live follows it in its area, and otherwise moves to the end of its
// area with as much room again behind it. A string built one character at a time thus
// costs linear work in all, as appending to a std::string does.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/thread_owner.h"

#include <algorithm>
#include <climits>

namespace {

// A dead run behind the destination is closed up when at most this many slots, beyond
// twice the run, follow it: the move then costs about as much as walking the run once.
constexpr int32_t CLOSE_UP_EXTRA = 8;

uint8_t* area_start(const BasicString* d) {
  return d->in_segment_area ? SegmentStringArea.start : StringHeap.start;
}

// The end of the space the last string of d's area may grow into.
const uint8_t* area_end(const BasicString* d) {
  if (d->in_segment_area) return SegmentStringArea.start + SegmentStringArea.top;
  return StringHeap.start + StringHeap.size;
}

void area_used_set(const BasicString* d, const uint8_t* end) {
  const size_t offset = size_t(end - area_start(d));
  if (d->in_segment_area)
    SegmentStringArea.used = int32_t(offset);
  else
    StringHeap.used = offset;
}

// True when `total` characters from d's start end at or before `limit`.
bool fits(const BasicString* d, size_t total, const uint8_t* limit) {
  return uintptr_t(d->chars) + total <= uintptr_t(limit);
}

// A source that this append releases and that lives in d's list: once its characters are
// read, the space they take is free.
bool source_consumed_in_list(const BasicString* d, const BasicString* s) {
  return s != d && s->is_temporary && !s->is_fixed_length && !s->is_borrowed &&
         s->in_segment_area == d->in_segment_area;
}

// A loop that builds a string while it assigns another (S$ = S$ + X$: T$ = STR$(I)) leaves
// one more dead slot behind S$ at every step, as T$ takes over each new temporary's slot.
// Walking them all at every append would make the loop quadratic, so the dead run right
// behind `slot` is closed up when little follows it; each dead slot then goes for good.
void dead_run_close(StringList& list, int32_t slot) {
  const int32_t from = slot + 1;
  int32_t live = from;
  while (live < list.count && list.slots[live] == DEAD_SLOT) ++live;
  const int32_t dead = live - from;
  if (dead == 0 || list.count - live > 2 * dead + CLOSE_UP_EXTRA) return;
  for (int32_t i = live; i < list.count; ++i) {
    BasicString* r = list.slots[i];
    list.slots[i - dead] = r;
    if (r != DEAD_SLOT) r->list_index = i - dead;
  }
  list.count -= dead;
}

// The first live string after d in its area's list, the consumed source aside; null when
// there is none.
const BasicString* follower_of(const BasicString* d, const BasicString* s) {
  StringList& list = area_list_of(d);
  dead_run_close(list, d->list_index);
  const bool skip_source = source_consumed_in_list(d, s);
  for (int32_t i = d->list_index + 1; i < list.count; ++i) {
    const BasicString* r = list.slots[i];
    if (r == DEAD_SLOT || (skip_source && r == s)) continue;
    return r;
  }
  return nullptr;
}

// s's characters after d's. s may be d itself, and a consumed source right behind d lies
// where d grows to: the copy may overlap.
void characters_append(BasicString* d, const BasicString* s) {
  characters_copy(d->chars + d->length, s->chars, size_t(s->length));
  d->length += s->length;
}

// d grows where it stands when that passes no live string; false when it must move.
bool grow_in_place(BasicString* d, const BasicString* s, size_t total) {
  if (const BasicString* next = follower_of(d, s)) {
    if (!fits(d, total, next->chars)) return false;
    characters_append(d, s);
    return true;
  }
  if (!fits(d, total, area_end(d))) {
    // Only the end of the area is in the way. Compaction keeps d last; the heap grows when
    // it stays more than half full, so there d fits afterwards. A segment area that still
    // cannot hold d is full.
    if (d->in_segment_area)
      segment_compact(0);
    else
      heap_compact(size_t(s->length));
    if (!fits(d, total, area_end(d)))
      error_critical(d->in_segment_area ? CRITICAL_SEGMENT_FULL : CRITICAL_HEAP_GROW);
  }
  characters_append(d, s);
  // Everything after d's slot is dead, or the source, which is released next and then
  // finds its slot outside the list.
  area_list_of(d).count = d->list_index + 1;
  area_used_set(d, d->chars + d->length);
  return true;
}

// The segment area cannot hold d's characters twice: the joined value goes through a heap
// temporary, and string_assign moves d once d's old space may be reused.
void segment_join_through_heap(BasicString* d, const BasicString* s, size_t total) {
  BasicString* joined = string_new(uint32_t(total), 1);
  characters_copy(joined->chars, d->chars, size_t(d->length));
  characters_copy(joined->chars + d->length, s->chars, size_t(s->length));
  string_assign(d, joined);
}

// d moves to the end of its area with as much room again behind it (in the segment area,
// as much as its free space allows). Returns the end of that room, or null when d went
// another way.
const uint8_t* relocate_with_room(BasicString* d, const BasicString* s, size_t total) {
  size_t room = total;
  uint8_t* chars;
  if (d->in_segment_area) {
    SegmentAreaRecord& area = SegmentStringArea;
    if (size_t(area.used) + total + room > size_t(area.top)) {
      segment_compact(0);
      const size_t free = size_t(area.top - area.used);
      if (free < total) {
        segment_join_through_heap(d, s, total);
        return nullptr;
      }
      // Half of what is left, so that the room never takes the area's last bytes.
      room = std::min(room, (free - total) / 2);
    }
    chars = segment_reserve(total + room);
  } else {
    // The string, its room and as much again free behind them: with less, the garbage that
    // other strings leave would soon be compacted away together with the room, and the
    // string moved again after a few characters.
    if (StringHeap.used + 3 * total > StringHeap.size) heap_compact(3 * total);
    chars = heap_reserve(total, room);
  }
  // Read d and s only now: making room may have compacted the area and moved both.
  characters_copy(chars, d->chars, size_t(d->length));
  characters_copy(chars + d->length, s->chars, size_t(s->length));
  StringList& list = area_list_of(d);
  list.slots[d->list_index] = DEAD_SLOT;
  string_list_append(list, d);
  d->chars = chars;
  d->length = int32_t(total);
  return chars + total + room;
}

// A borrowed destination's bytes are someone else's: it becomes a heap string of its own.
void borrowed_destination_own(BasicString* d, const BasicString* s, size_t total) {
  uint8_t* chars = heap_reserve(total, STRING_SLACK);
  characters_copy(chars, d->chars, size_t(d->length));
  characters_copy(chars + d->length, s->chars, size_t(s->length));  // after: s may have moved
  d->is_borrowed = 0;
  d->in_segment_area = 0;
  string_list_append(HeapStringList, d);
  d->chars = chars;
  d->length = int32_t(total);
}

}  // namespace

BasicString* string_append(BasicString* d, BasicString* s) {
  assert_on_program_thread();
  if (error_pending()) return d;
  // A fixed-length destination is already as long as it may be: d + s cut to it is d.
  if (s->length == 0 || d->is_fixed_length) {
    if (s != d) operand_consume(s);
    return d;
  }
  const size_t total = size_t(d->length) + size_t(s->length);
  if (total > size_t(INT32_MAX)) error_critical(CRITICAL_HEAP_GROW);
  const uint8_t* room_end = nullptr;
  if (d->is_borrowed)
    borrowed_destination_own(d, s, total);
  else if (!grow_in_place(d, s, total))
    room_end = relocate_with_room(d, s, total);
  if (s != d) operand_consume(s);
  // Releasing the source lowers the heap's `used` to just past d when d is its last
  // string; the room behind d must stay reserved, or the next new string would take it.
  if (room_end && !d->in_segment_area && StringHeap.start + StringHeap.used < room_end)
    area_used_set(d, room_end);
  segment_descriptor_write(d);
  return d;
}

BasicString* string_append_char(BasicString* d, int32_t code) {
  if (error_pending()) return d;
  if (code < 0 || code > 255) {
    error_raise(5);  // CHR$'s own error
    return d;
  }
  // The loop that builds a string a character at a time: a plain heap string that is the
  // heap's last, with a byte free behind it, takes the character where it stands.
  const StringList& list = HeapStringList;
  if (!d->in_segment_area && !d->is_fixed_length && !d->is_borrowed && !d->is_temporary &&
      d->list_index == list.count - 1 && list.slots[d->list_index] == d &&
      d->chars + d->length < StringHeap.start + StringHeap.size) {
    d->chars[d->length++] = uint8_t(code);
    const size_t end = size_t(d->chars + d->length - StringHeap.start);
    if (StringHeap.used < end) StringHeap.used = end;
    return d;
  }
  const uint8_t byte = uint8_t(code);
  return string_append_bytes(d, &byte, 1);
}

BasicString* string_append_bytes(BasicString* d, const void* bytes, int32_t length) {
  // A descriptor of the caller's bytes, in no list and no temporary: nothing to release, and
  // no compaction moves its characters.
  BasicString piece{};
  piece.chars = static_cast<uint8_t*>(const_cast<void*>(bytes));
  piece.length = length < 0 ? 0 : length;
  piece.is_borrowed = 1;
  return string_append(d, &piece);
}
