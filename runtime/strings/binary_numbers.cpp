// MKI$ and its kin and CVI and its kin: numbers to the bytes of record files and back, in
// IEEE form and in the old interpreter's own floating format.
#include "runtime/strings/binary_numbers.h"

#include "runtime/errors/errors.h"
#include "runtime/strings/strings_internal.h"

#include <cmath>
#include <cstring>

namespace {

BasicString* bytes_string(const void* bytes, int32_t n) {
  BasicString* s = string_new(uint32_t(n), 1);
  std::memcpy(s->chars, bytes, size_t(n));
  return s;
}

// The first n bytes of s into out, consuming s; false (error 5) when s is shorter.
bool bytes_take(BasicString* s, void* out, int32_t n) {
  const bool enough = s->length >= n;
  if (enough) std::memcpy(out, s->chars, size_t(n));
  operand_consume(s);
  if (!enough) error_raise(5);
  return enough;
}

// The old format with `bytes` bytes (4 or 8) of a value: the mantissa has bytes * 8 - 9
// stored bits below the implied one.
void old_bytes(double value, uint8_t* out, int32_t bytes) {
  std::memset(out, 0, size_t(bytes));
  if (value == 0 || std::isnan(value)) return;
  const bool negative = value < 0;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
  const int32_t bits = bytes * 8 - 8;                                 // with the implied bit
  uint64_t mantissa = 0;
  int32_t biased = exponent + 128;
  if (std::isinf(value) || biased > 255) {
    biased = 255;
    mantissa = (uint64_t(1) << bits) - 1;
  } else if (biased < 1) {
    return;  // too small: zero
  } else {
    mantissa = uint64_t(std::ldexp(fraction, bits));  // exact: the fraction has at most 53 bits
  }
  mantissa &= (uint64_t(1) << (bits - 1)) - 1;  // the implied bit is not stored
  if (negative) mantissa |= uint64_t(1) << (bits - 1);
  for (int32_t i = 0; i < bytes - 1; ++i) out[i] = uint8_t(mantissa >> (8 * i));
  out[bytes - 1] = uint8_t(biased);
}

double old_value(const uint8_t* in, int32_t bytes) {
  const int32_t biased = in[bytes - 1];
  if (biased == 0) return 0;
  const int32_t bits = bytes * 8 - 8;
  uint64_t mantissa = 0;
  for (int32_t i = 0; i < bytes - 1; ++i) mantissa |= uint64_t(in[i]) << (8 * i);
  const bool negative = (mantissa >> (bits - 1)) & 1;
  mantissa |= uint64_t(1) << (bits - 1);
  // The conversion of the 56-bit mantissa rounds to the nearest DOUBLE; the scaling is exact.
  const double value = std::ldexp(double(mantissa), biased - 128 - bits);
  return negative ? -value : value;
}

}  // namespace

void old_single_bytes(float value, uint8_t out[4]) { old_bytes(value, out, 4); }
void old_double_bytes(double value, uint8_t out[8]) { old_bytes(value, out, 8); }
float old_single_value(const uint8_t in[4]) { return float(old_value(in, 4)); }
double old_double_value(const uint8_t in[8]) { return old_value(in, 8); }

BasicString* string_mki(int16_t value) { return bytes_string(&value, 2); }
BasicString* string_mkl(int32_t value) { return bytes_string(&value, 4); }
BasicString* string_mks(float value) { return bytes_string(&value, 4); }
BasicString* string_mkd(double value) { return bytes_string(&value, 8); }

BasicString* string_mks_old(float value) {
  uint8_t bytes[4];
  old_single_bytes(value, bytes);
  return bytes_string(bytes, 4);
}

BasicString* string_mkd_old(double value) {
  uint8_t bytes[8];
  old_double_bytes(value, bytes);
  return bytes_string(bytes, 8);
}

int16_t string_cvi(BasicString* s) {
  int16_t v = 0;
  return bytes_take(s, &v, 2) ? v : 0;
}

int32_t string_cvl(BasicString* s) {
  int32_t v = 0;
  return bytes_take(s, &v, 4) ? v : 0;
}

float string_cvs(BasicString* s) {
  float v = 0;
  return bytes_take(s, &v, 4) ? v : 0;
}

double string_cvd(BasicString* s) {
  double v = 0;
  return bytes_take(s, &v, 8) ? v : 0;
}

float string_cvs_old(BasicString* s) {
  uint8_t bytes[4];
  return bytes_take(s, bytes, 4) ? old_single_value(bytes) : 0;
}

double string_cvd_old(BasicString* s) {
  uint8_t bytes[8];
  return bytes_take(s, bytes, 8) ? old_double_value(bytes) : 0;
}
