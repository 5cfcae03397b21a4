// FIELD's record buffers, one per file number, and LSET and RSET.
#include "runtime/compiled/field_statements.h"

#include "runtime/compiled/file_statements.h"
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A file number's record buffer. A buffer that must grow (the number opened again with a
// longer record) is replaced, and the old one kept: variables FIELD tied to it still point
// into it until they are assigned.
struct FieldBuffer {
  uint8_t* bytes = nullptr;
  int64_t size = 0;
};
std::vector<FieldBuffer> FieldBuffers;

// The RANDOM file's record length, or 0 after raising error 52 or 54.
int64_t record_length_of(int32_t file_number) {
  const int64_t length = file_record_length(file_number);
  if (length > 0) return length;
  error_raise(file_number < 1 || file_mode(file_number) == 0 ? 52 : 54);
  return 0;
}

// The buffer of the number, at least `size` bytes; null (error 7) when memory runs out.
uint8_t* buffer_of(int32_t file_number, int64_t size) {
  if (size_t(file_number) >= FieldBuffers.size()) FieldBuffers.resize(size_t(file_number) + 1);
  FieldBuffer& b = FieldBuffers[size_t(file_number)];
  if (b.size < size) {
    auto* bytes = static_cast<uint8_t*>(std::calloc(size_t(size), 1));
    if (!bytes) {
      error_raise(7);
      return nullptr;
    }
    b.bytes = bytes;  // the old buffer stays: tied variables may still point into it
    b.size = size;
  }
  return b.bytes;
}

void consume(BasicString* s) {
  if (s->is_temporary) string_release(s);
}

}  // namespace

void program_field(int32_t file_number, int32_t count, const int32_t* widths, BasicString* const* variables) {
  if (error_pending()) return;
  const int64_t length = record_length_of(file_number);
  if (length == 0) return;
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (widths[i] < 0 || widths[i] > 32767) {
      error_raise(5);
      return;
    }
    total += widths[i];
  }
  if (total > length) {
    error_raise(50);  // FIELD overflow
    return;
  }
  uint8_t* bytes = buffer_of(file_number, length);
  if (!bytes) return;
  for (int32_t i = 0; i < count; ++i) {
    string_borrow(variables[i], bytes, widths[i]);
    bytes += widths[i];
  }
}

void program_file_get_buffer(int32_t file_number, int64_t position, bool position_given) {
  if (error_pending()) return;
  const int64_t length = record_length_of(file_number);
  uint8_t* bytes = length ? buffer_of(file_number, length) : nullptr;
  if (bytes) program_file_get(file_number, position, position_given, bytes, int32_t(length));
}

void program_file_put_buffer(int32_t file_number, int64_t position, bool position_given) {
  if (error_pending()) return;
  const int64_t length = record_length_of(file_number);
  uint8_t* bytes = length ? buffer_of(file_number, length) : nullptr;
  if (bytes) program_file_put(file_number, position, position_given, bytes, int32_t(length));
}

void program_lset(BasicString* target, BasicString* value) {
  if (!error_pending()) {
    const int32_t n = value->length < target->length ? value->length : target->length;
    if (n > 0) std::memmove(target->chars, value->chars, size_t(n));
    if (n < target->length) std::memset(target->chars + n, ' ', size_t(target->length - n));
  }
  consume(value);
}

void program_rset(BasicString* target, BasicString* value) {
  if (!error_pending()) {
    const int32_t n = value->length < target->length ? value->length : target->length;
    const int32_t pad = target->length - n;
    if (n > 0) std::memmove(target->chars + pad, value->chars, size_t(n));
    if (pad > 0) std::memset(target->chars, ' ', size_t(pad));
  }
  consume(value);
}
