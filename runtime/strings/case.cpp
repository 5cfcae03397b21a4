// UCASE$ and LCASE$: only the ASCII letters change. A reusable temporary is converted where
// it stands; any other non-empty operand is copied first, even when no letter changes.
#include "runtime/strings/strings_internal.h"

namespace {

BasicString* case_convert(BasicString* s, uint8_t first, uint8_t last, int delta) {
  if (s->length == 0) return s;
  BasicString* r = operand_is_reusable(s) ? s : operand_copy_part(s, 0, s->length);
  for (int32_t i = 0; i < r->length; ++i) {
    uint8_t c = r->chars[i];
    if (c >= first && c <= last) r->chars[i] = uint8_t(c + delta);
  }
  return r;
}

}  // namespace

BasicString* string_upper(BasicString* s) { return case_convert(s, 'a', 'z', 'A' - 'a'); }

BasicString* string_lower(BasicString* s) { return case_convert(s, 'A', 'Z', 'a' - 'A'); }
