// Text-to-number conversions shared by INPUT and the compiled program: the &H/&O constant
// parser and the rounding of a floating value to an integer argument.
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

#include <cmath>

// Writer and reader: the program thread (parse_radix_chars, then its caller).
uint64_t RadixValue = 0;

namespace {

constexpr int32_t HEX_MAX_LENGTH = 18;    // "&H" + 16 digits: every 64-bit value
constexpr int32_t OCTAL_MAX_LENGTH = 24;  // "&O" + 22 digits, the first only 0 or 1

int32_t hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int32_t parse_radix_chars(const char* chars, int32_t length) {
  RadixValue = 0;
  if (length <= 0) return RADIX_HEX;
  if (chars[0] != '&') return RADIX_NONE;
  if (length == 1) return RADIX_HEX;

  uint64_t value = 0;
  if (chars[1] == 'H' || chars[1] == 'h') {
    if (length > HEX_MAX_LENGTH) return RADIX_NONE;
    for (int32_t i = 2; i < length; ++i) {
      const int32_t digit = hex_digit(chars[i]);
      if (digit < 0) return RADIX_NONE;
      value = value * 16 + static_cast<uint64_t>(digit);
    }
    RadixValue = value;
    return RADIX_HEX;
  }
  if (chars[1] == 'O' || chars[1] == 'o') {
    // 22 digits hold 66 bits; only a first digit of 0 or 1 keeps the value within 64.
    if (length > OCTAL_MAX_LENGTH) return RADIX_NONE;
    if (length == OCTAL_MAX_LENGTH && chars[2] != '0' && chars[2] != '1') return RADIX_NONE;
    for (int32_t i = 2; i < length; ++i) {
      if (chars[i] < '0' || chars[i] > '7') return RADIX_NONE;
      value = value * 8 + static_cast<uint64_t>(chars[i] - '0');
    }
    RadixValue = value;
    return RADIX_OCTAL;
  }
  return RADIX_NONE;
}

int32_t parse_radix_constant(const BasicString* text) {
  return parse_radix_chars(reinterpret_cast<const char*>(text->chars), text->length);
}

int64_t integer_from_float(long double value) {
  // The range test is on the rounded value: 2^63 - 0.5 is a long double and rounds (ties
  // to even) up to 2^63, which does not fit. NaN fails both comparisons.
  const long double rounded = std::nearbyint(value);
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) return INT64_MIN;
  return static_cast<int64_t>(rounded);
}
