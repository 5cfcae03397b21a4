// INPUT's per-type field checks for strings and integers, and the storing of a field that
// passes. The checks accept every beginning of a valid entry, since the field is checked
// after each keystroke; a field that could not become valid is refused at once.
#include "runtime/input/input_internal.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

#include <cstring>

namespace {

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// The low `bits` / 8 bytes of a two's-complement value, unless the type stores nothing.
void integer_store(void* variable, uint32_t type, uint64_t value, int32_t bits) {
  if (type & INPUT_TYPE_NO_STORE) return;
  std::memcpy(variable, &value, size_t(bits / 8));
}

bool string_field_store(BasicString* variable, const uint8_t* text, int32_t length) {
  if (variable->is_fixed_length && variable->length < length) return false;
  string_assign(variable, string_from_bytes(text, length));
  return true;
}

// Digits needed to write 2^bits - 1 in base 2^shift (4 hex or 6 octal digits for 16 bits).
int32_t radix_digits(int32_t bits, int32_t shift) { return (bits + shift - 1) / shift; }

// The decimal part shared by every integer width: an optional '-' (signed types only), no
// '0' followed by anything, digits only. Sets the magnitude's digits; false when refused.
struct DecimalField {
  bool negative;
  const uint8_t* digits;
  int32_t digit_count;
};
bool decimal_field_scan(const uint8_t* text, int32_t length, bool is_signed, DecimalField* out) {
  int32_t i = 0;
  out->negative = false;
  if (is_signed && length > 0 && text[0] == '-') {
    out->negative = true;
    i = 1;
  }
  out->digits = text + i;
  out->digit_count = length - i;
  if (out->digit_count > 1 && text[i] == '0') return false;
  for (; i < length; ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

// The value of at most 20 decimal digits (the caller has checked that they fit in 64 bits).
uint64_t decimal_value(const uint8_t* digits, int32_t count) {
  uint64_t value = 0;
  for (int32_t i = 0; i < count; ++i) value = value * 10 + uint64_t(digits[i] - '0');
  return value;
}

// Integers of up to 32 bits.
bool small_integer_store(void* variable, uint32_t type, int32_t bits, const uint8_t* text,
                         int32_t length) {
  if (length == 0) {
    integer_store(variable, type, 0, bits);
    return true;
  }
  const uint64_t all_ones = (uint64_t(1) << bits) - 1;
  if (text[0] == '&') {
    int32_t kind = parse_radix_chars(reinterpret_cast<const char*>(text), length);
    if (kind != RADIX_NONE) {
      int32_t digits = radix_digits(bits, kind == RADIX_HEX ? 4 : 3);
      if (RadixValue > all_ones || length > 2 + digits) return false;
      integer_store(variable, type, RadixValue, bits);
      return true;
    }
  }
  bool is_signed = !(type & INPUT_TYPE_UNSIGNED);
  DecimalField field;
  if (!decimal_field_scan(text, length, is_signed, &field)) return false;
  // Eleven digits already exceed every 32-bit limit; fewer fit in 64 bits for the sum.
  if (field.digit_count > 10) return false;
  uint64_t magnitude = decimal_value(field.digits, field.digit_count);
  uint64_t limit = !is_signed        ? all_ones
                   : field.negative ? uint64_t(1) << (bits - 1)
                                    : (uint64_t(1) << (bits - 1)) - 1;
  if (magnitude > limit) return false;
  integer_store(variable, type, field.negative ? 0 - magnitude : magnitude, bits);
  return true;
}

// 64-bit integers: the digit count decides, and at the largest count a digit-by-digit
// comparison with the limit.
bool large_integer_store(void* variable, uint32_t type, const uint8_t* text, int32_t length) {
  bool is_signed = !(type & INPUT_TYPE_UNSIGNED);
  if (length == 0 || (is_signed && length == 1 && text[0] == '-')) {
    integer_store(variable, type, 0, 64);
    return true;
  }
  if (text[0] == '&') {
    if (parse_radix_chars(reinterpret_cast<const char*>(text), length) != RADIX_NONE) {
      integer_store(variable, type, RadixValue, 64);
      return true;
    }
  }
  DecimalField field;
  if (!decimal_field_scan(text, length, is_signed, &field)) return false;
  const char* limit = !is_signed        ? "18446744073709551615"
                      : field.negative ? "9223372036854775808"
                                       : "9223372036854775807";
  int32_t limit_digits = int32_t(std::strlen(limit));
  if (field.digit_count > limit_digits) return false;
  if (field.digit_count == limit_digits) {
    for (int32_t i = 0; i < limit_digits; ++i) {
      if (field.digits[i] == uint8_t(limit[i])) continue;
      if (field.digits[i] > uint8_t(limit[i])) return false;
      break;
    }
  }
  uint64_t magnitude = decimal_value(field.digits, field.digit_count);
  integer_store(variable, type, field.negative ? 0 - magnitude : magnitude, 64);
  return true;
}

}  // namespace

bool input_field_store(int32_t index, const uint8_t* text, int32_t length) {
  uint32_t type = InputTypeTable[index];
  void* variable = InputVariableTable[index];
  int32_t bits = int32_t(type & INPUT_TYPE_SIZE_MASK);
  if (type & INPUT_TYPE_STRING)
    return string_field_store(static_cast<BasicString*>(variable), text, length);
  if (type & INPUT_TYPE_FLOAT) return input_float_store(variable, type, text, length);
  if (bits >= 1 && bits <= 32) return small_integer_store(variable, type, bits, text, length);
  if (bits == 64) return large_integer_store(variable, type, text, length);
  return true;  // a type without checks: the field passes and nothing is stored
}
