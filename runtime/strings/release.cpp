// Giving a string back: out of the temporaries list, out of its area's list (the heap gives
// the space of its newest strings back at once), and the descriptor back to the pool.
#include "runtime/strings/strings_internal.h"

void string_release(BasicString* s) {
  s->field_link = nullptr;  // FIELD's ties are borrowed characters, kept by no link record
  if (s->temp_index != 0) temporary_unregister(s);
  if (s->is_fixed_length || s->is_borrowed) {
    descriptor_release(s);
    return;
  }
  if (s->in_segment_area) {
    // The space comes back at the next segment compaction.
    string_list_remove(SegmentStringList, s);
  } else {
    string_list_remove(HeapStringList, s);
    heap_list_trim();
  }
  descriptor_release(s);
}
