// HEX$ and OCT$: the digits of a 16-bit or 32-bit pattern in base 16 or 8, upper case and
// without leading zeros, written straight into a new temporary of their exact length.
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

namespace {

constexpr char DIGITS[] = "0123456789ABCDEF";

// `bits` per digit: 4 for hexadecimal, 3 for octal. Zero has the one digit "0".
BasicString* radix_text(uint32_t value, int32_t bits) {
  int32_t count = 1;
  while (count * bits < 32 && (value >> (count * bits)) != 0) ++count;
  BasicString* s = string_new(static_cast<uint32_t>(count), 1);
  const uint32_t mask = (1u << bits) - 1;
  for (int32_t i = count - 1; i >= 0; --i) {
    s->chars[i] = static_cast<uint8_t>(DIGITS[value & mask]);
    value >>= bits;
  }
  return s;
}

}  // namespace

BasicString* text_hex16(uint16_t value) { return radix_text(value, 4); }
BasicString* text_hex32(uint32_t value) { return radix_text(value, 4); }
BasicString* text_octal16(uint16_t value) { return radix_text(value, 3); }
BasicString* text_octal32(uint32_t value) { return radix_text(value, 3); }
