// SWAP of two string variables. Two strings of one area exchange their characters and their
// list slots, so nothing is copied and each list stays in address order; any other pair
// (fixed-length, borrowed, one in each area) exchanges values through a copy.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/thread_owner.h"

#include <utility>

namespace {

bool listed(const BasicString* s) { return !s->is_fixed_length && !s->is_borrowed; }

// A fixed-length string keeps its length (the other's value cut or padded, as an
// assignment would), a borrowed one becomes a string of its own, and a segment string
// keeps its descriptor, whose address the program may hold.
void values_exchange(BasicString* a, BasicString* b) {
  BasicString* kept = string_new(uint32_t(a->length), 1);
  // a is read only now: making the copy may have moved it.
  characters_copy(kept->chars, a->chars, size_t(a->length));
  string_assign(a, b);
  string_assign(b, kept);
}

}  // namespace

void string_swap(BasicString* a, BasicString* b) {
  assert_on_program_thread();
  if (error_pending() || a == b) return;
  if (!listed(a) || !listed(b) || a->in_segment_area != b->in_segment_area) {
    values_exchange(a, b);
    return;
  }
  std::swap(a->chars, b->chars);
  std::swap(a->length, b->length);
  std::swap(a->list_index, b->list_index);
  StringList& list = area_list_of(a);
  list.slots[a->list_index] = a;
  list.slots[b->list_index] = b;
  segment_descriptor_write(a);
  segment_descriptor_write(b);
}
