// The temporaries of the running statement: registration in the TempStringList, the
// statement-end sweep that releases everything registered at or above a mark, and the
// hand-over of a temporary argument to the DEF FN that takes it as a parameter.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <climits>

TempListRecord TempStringList{};

void temporary_register(BasicString* s) {
  TempListRecord& list = TempStringList;
  if (list.count > list.capacity) {
    if (list.capacity > UINT32_MAX / 2 - 1) error_critical(CRITICAL_TEMP_LIST);
    uint32_t capacity = list.capacity * 2;
    auto* slots = static_cast<BasicString**>(
        memory_resize(list.slots, sizeof(BasicString*) * (size_t(capacity) + 1)));
    if (!slots) error_critical(CRITICAL_TEMP_LIST);
    list.slots = slots;
    list.capacity = capacity;
  }
  s->temp_index = int32_t(list.count);
  s->is_temporary = 1;
  list.slots[list.count++] = s;
}

void temporary_unregister(BasicString* s) {
  TempListRecord& list = TempStringList;
  uint32_t i = uint32_t(s->temp_index);
  s->temp_index = 0;
  s->is_temporary = 0;
  if (i == 0) return;
  // A live temporary's slot is below the count, or at it while the sweep releases it.
  list.slots[i] = DEAD_SLOT;
  // The sentinel in slot 0 is never dead, so this stops there at the latest.
  while (list.slots[list.count - 1] == DEAD_SLOT) --list.count;
}

BasicString* string_make_temporary(BasicString* s) {
  if (s->temp_index == 0) temporary_register(s);
  return s;
}

void string_temporaries_release(uint32_t mark) {
  TempListRecord& list = TempStringList;
  if (mark < 1) mark = 1;  // the sentinel is not a temporary
  while (list.count > mark) {
    BasicString* s = list.slots[--list.count];
    if (s != DEAD_SLOT) string_release(s);
  }
}

bool string_parameter_take(BasicString* parameter) {
  if (parameter->temp_index == 0) return false;
  temporary_unregister(parameter);
  return true;
}

void string_parameter_give(BasicString* parameter, bool owned, BasicString* result) {
  if (!owned) return;
  // Registered anew, above every mark the caller holds, so that its statement's sweep
  // releases the result like any other temporary.
  if (parameter == result)
    temporary_register(parameter);
  else
    string_release(parameter);
}
