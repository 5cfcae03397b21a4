// The segment string area: strings inside the emulated conventional memory (segment 0x0050)
// whose 4-byte descriptors, growing down from the top of the segment, BASIC code can read at
// 16-bit addresses. Characters grow up from offset 256 with no slack; the segment never grows.
// FRE("") counts its free space.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

SegmentAreaRecord SegmentStringArea{};

namespace {

int32_t segment_offset_of(const uint8_t* chars) {
  return int32_t(uintptr_t(chars) - uintptr_t(SegmentStringArea.start));
}

}  // namespace

void segment_descriptor_write(BasicString* s) {
  uint8_t* d = s->segment_descriptor;
  if (!d) return;
  uint16_t length = uint16_t(s->length);
  uint16_t offset = uint16_t(segment_offset_of(s->chars));
  d[0] = uint8_t(length & 0xFF);
  d[1] = uint8_t(length >> 8);
  d[2] = uint8_t(offset & 0xFF);
  d[3] = uint8_t(offset >> 8);
}

void segment_descriptor_attach(BasicString* s, int32_t critical) {
  SegmentAreaRecord& area = SegmentStringArea;
  area.top -= SEGMENT_DESCRIPTOR_SIZE;
  if (area.top < area.used) error_critical(critical);
  if (!s->in_segment_area && segment_contains(s->chars)) {
    // A fixed buffer inside the segment: the descriptor must not land on its characters.
    int64_t first = segment_offset_of(s->chars);
    int64_t end = first + s->length;
    if (area.top < end && area.top + SEGMENT_DESCRIPTOR_SIZE > first) error_critical(critical);
  }
  s->segment_descriptor = area.start + area.top;
  s->segment_descriptor_offset = uint16_t(area.top);
  segment_descriptor_write(s);
}

void segment_compact(size_t r) {
  SegmentAreaRecord& area = SegmentStringArea;
  int32_t cursor = SEGMENT_FIRST_CHARS;
  for (int32_t i = 0; i < SegmentStringList.count; ++i) {
    BasicString* s = SegmentStringList.slots[i];
    if (s == DEAD_SLOT) continue;
    if (segment_offset_of(s->chars) != cursor) {
      characters_copy(area.start + cursor, s->chars, size_t(s->length));
      s->chars = area.start + cursor;
      segment_descriptor_write(s);
    }
    cursor += s->length;
  }
  area.used = cursor;
  if (size_t(area.used) + r > size_t(area.top)) error_critical(CRITICAL_SEGMENT_FULL);
}

uint8_t* segment_reserve(size_t n) {
  SegmentAreaRecord& area = SegmentStringArea;
  if (size_t(area.used) + n > size_t(area.top)) segment_compact(n);
  uint8_t* chars = area.start + area.used;
  area.used += int32_t(n);
  return chars;
}

BasicString* string_new_in_segment(uint32_t length, uint8_t temporary) {
  uint8_t* chars = segment_reserve(length);
  BasicString* s = descriptor_acquire();
  s->length = int32_t(length);
  s->chars = chars;
  s->in_segment_area = 1;
  string_list_append(SegmentStringList, s);
  if (temporary)
    temporary_register(s);
  else
    segment_descriptor_attach(s, CRITICAL_SEGMENT_DESCRIPTOR);
  return s;
}

int32_t string_space_free() {
  // As BASIC did, the count collects the garbage first: the figure is what a new string
  // could really take, not what happens to lie beyond the last one.
  segment_compact(0);
  return SegmentStringArea.top - SegmentStringArea.used;
}
