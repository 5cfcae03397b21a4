// Tying a string variable to bytes it does not own (FIELD's slices of a record buffer).
#include "runtime/strings/strings_internal.h"
#include "runtime/util/thread_owner.h"

void string_borrow(BasicString* s, uint8_t* chars, int32_t length) {
  assert_on_program_thread();
  if (!s->is_fixed_length && !s->is_borrowed) {
    if (s->in_segment_area) {
      string_list_remove(SegmentStringList, s);
    } else {
      string_list_remove(HeapStringList, s);
      heap_list_trim();
    }
  }
  s->chars = chars;
  s->length = length > 0 ? length : 0;
  s->is_fixed_length = 0;
  s->is_borrowed = 1;
  s->in_segment_area = 0;
  segment_descriptor_write(s);
}
