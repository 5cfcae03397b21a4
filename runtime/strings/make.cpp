// Making strings: borrowed temporaries over literals and buffers, fixed-length strings over
// buffers, and the new temporaries of STRING$ (of a code or of a string), SPACE$, CHR$ and
// COMMAND$.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <cstring>

BasicString* string_from_bytes(const void* bytes, int32_t length) {
  BasicString* s = descriptor_acquire();
  // The bytes stay someone else's; they are only ever read through a borrowed string.
  s->chars = static_cast<uint8_t*>(const_cast<void*>(bytes));
  s->length = length > 0 ? length : 0;
  temporary_register(s);
  s->is_borrowed = 1;
  return s;
}

BasicString* string_from_text(const char* text) {
  return string_from_bytes(text, text ? int32_t(std::strlen(text)) : 0);
}

BasicString* string_fixed_at(void* address, int32_t length, uint8_t temporary) {
  BasicString* s = descriptor_acquire();
  s->chars = static_cast<uint8_t*>(address);
  s->length = length > 0 ? length : 0;
  s->is_fixed_length = 1;
  if (temporary)
    temporary_register(s);
  else if (segment_contains(address))
    segment_descriptor_attach(s, CRITICAL_FIXED_DESCRIPTOR);
  return s;
}

BasicString* string_repeat(int32_t count, int32_t code) {
  uint32_t n = count > 0 ? uint32_t(count) : 0;
  BasicString* s = string_new(n, 1);
  if (n) std::memset(s->chars, code & 0xFF, n);
  return s;
}

BasicString* string_repeat_first(int32_t count, BasicString* s) {
  if (s->length == 0) {
    operand_consume(s);
    error_raise(5);
    return string_new(0, 1);
  }
  const int32_t code = s->chars[0];
  // Consumed before the result is made, so that a released newest string's space serves.
  operand_consume(s);
  return string_repeat(count, code);
}

BasicString* string_spaces(int32_t count) { return string_repeat(count, ' '); }

BasicString* string_char(int32_t code) {
  if (code < 0 || code > 255) {
    error_raise(5);
    return string_new(0, 1);
  }
  BasicString* s = string_new(1, 1);
  s->chars[0] = uint8_t(code);
  return s;
}

BasicString* string_command_line() {
  if (!CommandLine) return string_new(0, 1);
  BasicString* s = string_new(uint32_t(CommandLine->length), 1);
  characters_copy(s->chars, CommandLine->chars, size_t(s->length));
  return s;
}

BasicString* operand_copy_part(BasicString* s, int32_t from, int32_t n) {
  BasicString* copy = string_new(uint32_t(n), 1);
  // Read s only now: making the copy may have compacted the heap and moved s.
  characters_copy(copy->chars, s->chars + from, size_t(n));
  operand_consume(s);
  return copy;
}
