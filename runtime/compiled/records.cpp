// Fixed-length string variables and GET/PUT of fixed-length strings.
#include "runtime/compiled/records.h"

#include "runtime/compiled/file_statements.h"
#include "runtime/errors/errors.h"

#include <bit>

// Record fields are copied to and from files byte for byte, which matches the little-endian file
// layout only on a little-endian machine, so any other target fails to compile.
static_assert(std::endian::native == std::endian::little, "a record's numbers are copied to files as they are");

BasicString* program_fixed_new(int32_t length) {
  // A negative length is treated as zero, giving an empty string (e.g. -3 becomes 0).
  const int32_t n = length > 0 ? length : 0;
  auto* chars = static_cast<uint8_t*>(scratch_alloc(size_t(n) + 1));
  // All n characters and the one byte after them start as zero.
  std::memset(chars, 0, size_t(n) + 1);
  return string_fixed_at(chars, n, 0);
}

void program_fixed_clear(BasicString* s) {
  // An empty string has nothing to clear.
  if (s->length > 0) std::memset(s->chars, 0, size_t(s->length));
}

void program_file_get_fixed(int32_t file_number, int64_t position, bool position_given, BasicString* s) {
  // Transfers exactly s->length bytes into the string's own characters, and nothing at all while
  // an error is pending.
  if (!error_pending()) program_file_get(file_number, position, position_given, s->chars, s->length);
}

void program_file_put_fixed(int32_t file_number, int64_t position, bool position_given, BasicString* s) {
  if (!error_pending()) program_file_put(file_number, position, position_given, s->chars, s->length);
}
