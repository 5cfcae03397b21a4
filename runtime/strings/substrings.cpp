// LEFT$, RIGHT$, MID$, LTRIM$, RTRIM$ and the MID$ statement. A result equal to the operand
// is the operand itself; a reusable temporary is re-pointed or shortened in place; anything
// else is copied into a new temporary and the operand consumed.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/shared_word.h"

namespace {

int32_t clamp_count(int32_t n, int32_t length) {
  if (n < 0) return 0;
  return n > length ? length : n;
}

// The characters from 0-based offset `from`, n of them.
BasicString* substring(BasicString* s, int32_t from, int32_t n) {
  if (from == 0 && n == s->length) return s;
  if (operand_is_reusable(s)) {
    s->chars += from;
    s->length = n;
    return s;
  }
  return operand_copy_part(s, from, n);
}

}  // namespace

BasicString* string_left(BasicString* s, int32_t n) {
  return substring(s, 0, clamp_count(n, s->length));
}

BasicString* string_right(BasicString* s, int32_t n) {
  int32_t count = clamp_count(n, s->length);
  return substring(s, s->length - count, count);
}

BasicString* string_mid(BasicString* s, int32_t start, int32_t count, uint8_t count_given) {
  // Wide arithmetic: start and count may be anywhere in the 32-bit range.
  const int64_t length = s->length;
  int64_t p = start;
  int64_t c = count;
  if (count_given) {
    if (p <= 0) {
      c = c + p - 1;
      p = 1;
    }
    if (c <= 0 || p > length) {
      p = 1;
      c = 0;
    } else if (p + c > length) {
      c = length - p + 1;
    }
  } else {
    if (p <= 0) p = 1;
    c = length - p + 1;
    if (c <= 0) {
      p = 1;
      c = 0;
    }
  }
  return substring(s, int32_t(p - 1), int32_t(c));
}

BasicString* string_ltrim(BasicString* s) {
  int32_t k = 0;
  while (k < s->length && s->chars[k] == ' ') ++k;
  return substring(s, k, s->length - k);
}

BasicString* string_rtrim(BasicString* s) {
  int32_t n = s->length;
  while (n > 0 && s->chars[n - 1] == ' ') --n;
  return substring(s, 0, n);
}

void string_mid_replace(BasicString* target, int32_t start, int32_t count, BasicString* source,
                        uint8_t count_given) {
  if (error_pending()) return;
  int64_t p = start;
  int64_t c = count_given ? int64_t(count) : int64_t(source->length);
  int64_t k = 0;
  if (p <= 0) {
    k = 1 - p;
    c = c + p - 1;
    p = 1;
  }
  if (c <= 0 || target->length < p || k >= source->length) return;
  if (c > target->length - p + 1) c = target->length - p + 1;
  if (c > source->length - k) c = source->length - k;
  characters_copy(target->chars + (p - 1), source->chars + k, size_t(c));
}
