// INSTR and ASC: they look at their operands and never consume them.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <cstring>

int32_t string_instr(int32_t start, BasicString* s, BasicString* search, uint8_t start_given) {
  int64_t p = start_given ? start : 1;
  const int64_t length = s->length;
  const int64_t wanted = search->length;
  if (length == 0) return 0;
  if (p <= 0) {
    p = 1;
    if (wanted == 0) return 0;
  }
  if (length < p) return 0;
  if (wanted == 0) return int32_t(p);
  if (p + wanted - 1 > length) return 0;
  const uint8_t* chars = s->chars;
  const uint8_t first = search->chars[0];
  // Candidate positions (0-based) run up to the last one from which search still fits.
  int64_t at = p - 1;
  const int64_t last = length - wanted;
  while (at <= last) {
    const void* hit = std::memchr(chars + at, first, size_t(last - at + 1));
    if (!hit) return 0;
    at = static_cast<const uint8_t*>(hit) - chars;
    if (std::memcmp(chars + at, search->chars, size_t(wanted)) == 0) return int32_t(at + 1);
    ++at;
  }
  return 0;
}

int32_t string_code_at(BasicString* s, int32_t position) {
  if (position < 1 || position > s->length) {
    error_raise(5);
    return 0;
  }
  return s->chars[position - 1];
}
