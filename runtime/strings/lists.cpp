// The two string lists (heap and segment): one slot per string of an area in ascending
// address order of the characters, dead slots marked, compacted or grown when full.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <climits>

StringList HeapStringList{};
StringList SegmentStringList{};

namespace {

// Closes the dead slots up, keeping the order, and tells every moved string its new slot.
void list_compact(StringList& list) {
  int32_t kept = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    BasicString* s = list.slots[i];
    if (s == DEAD_SLOT) continue;
    s->list_index = kept;
    list.slots[kept++] = s;
  }
  list.count = kept;
}

}  // namespace

void string_list_append(StringList& list, BasicString* s) {
  if (list.count > list.capacity) {
    list_compact(list);
    if (list.count >= list.capacity / 2) {
      if (list.capacity > INT32_MAX / 2 - 1) error_critical(list.critical_error);
      int32_t capacity = list.capacity * 2;
      auto* slots = static_cast<BasicString**>(
          memory_resize(list.slots, sizeof(BasicString*) * (size_t(capacity) + 1)));
      if (!slots) error_critical(list.critical_error);
      list.slots = slots;
      list.capacity = capacity;
    }
  }
  s->list_index = list.count;
  list.slots[list.count++] = s;
}

void string_list_remove(StringList& list, BasicString* s) {
  int32_t i = s->list_index;
  if (i < 0 || i >= list.count) return;  // already outside the counted slots
  list.slots[i] = DEAD_SLOT;
  if (i == list.count - 1) --list.count;
}
