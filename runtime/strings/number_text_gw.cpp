// GW-BASIC's texts of SINGLE and DOUBLE values: its own way of finding the 7 or 16 digits,
// laid out as the other BASIC texts are. The digits are worked out exactly, on whole numbers
// wide enough for any finite value, so that equal values always give equal texts.
#include "runtime/strings/number_text_internal.h"

#include <cmath>
#include <cstring>

// How GW-BASIC finds the digits, as its printed texts show it (the last digit differs from
// correct rounding for about one value in six):
//  - it scales the value to a whole part of 7 (DOUBLE: 16) digits. Scaling up multiplies by
//    the power of ten exactly; scaling down multiplies by a tenth once per digit, the tenth
//    cut (not rounded) to 32 bits (DOUBLE: 64), so large values come out a little small;
//  - it rounds the scaled value half up to its own precision, 24 bits (DOUBLE: 56), and then
//    the result half up to a whole number;
//  - it first tries the next decimal exponent up, and keeps it when the value scaled for it
//    is at least 10^6 (10^15) less one unit of that precision (compared exactly when scaling
//    up, after the rounding when scaling down); so 999999936 shows as 1E+09;
//  - a DOUBLE whose whole number carries out to 17 digits is shown with the first 16 at the
//    exponent it had, a tenth of the value: just below 1D-6, .0000001.
// Some values still differ in the last digit from GW-BASIC's text (about 2 in 1000 SINGLE
// values, fewer DOUBLE ones): scaling up by more than 10^4 rounds somewhere these rules leave
// out, which decides values within about 1/100 of the last binary place of the halfway point.

namespace {

// A whole number of up to WIDE_LIMBS 32-bit limbs, lowest first. The widest needed is the
// largest DOUBLE's 53-bit mantissa times 294 tenths of 64 bits: 18,869 bits, 590 limbs.
constexpr int32_t WIDE_LIMBS = 600;

struct Wide {
  uint32_t limb[WIDE_LIMBS];
  int32_t size;  // limbs in use; the top one is not 0
};

void wide_set(Wide& w, uint64_t value) {
  w.size = 0;
  while (value != 0) {
    w.limb[w.size++] = static_cast<uint32_t>(value);
    value >>= 32;
  }
}

void wide_multiply(Wide& w, uint32_t factor) {
  uint64_t carry = 0;
  for (int32_t i = 0; i < w.size; ++i) {
    const uint64_t product = uint64_t{w.limb[i]} * factor + carry;
    w.limb[i] = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) w.limb[w.size++] = static_cast<uint32_t>(carry);
}

// w = w * (2^32 + 1): w plus itself one limb up.
void wide_multiply_by_limb_plus_one(Wide& w) {
  uint64_t carry = 0;
  uint32_t below = 0;
  for (int32_t i = 0; i <= w.size; ++i) {
    const uint32_t current = i < w.size ? w.limb[i] : 0;
    const uint64_t sum = uint64_t{current} + below + carry;
    w.limb[i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
    below = current;
  }
  ++w.size;
  if (carry != 0) w.limb[w.size++] = static_cast<uint32_t>(carry);
  while (w.size > 0 && w.limb[w.size - 1] == 0) --w.size;
}

void wide_shift_left(Wide& w, int32_t bits) {
  if (w.size == 0 || bits == 0) return;
  const int32_t limbs = bits / 32;
  const int32_t rest = bits % 32;
  w.limb[w.size + limbs] = 0;
  for (int32_t i = w.size - 1; i >= 0; --i) {
    const uint64_t moved = uint64_t{w.limb[i]} << rest;
    w.limb[i + limbs + 1] |= static_cast<uint32_t>(moved >> 32);
    w.limb[i + limbs] = static_cast<uint32_t>(moved);
  }
  std::memset(w.limb, 0, sizeof(uint32_t) * static_cast<size_t>(limbs));
  w.size += limbs + 1;
  while (w.limb[w.size - 1] == 0) --w.size;
}

int32_t wide_bit_length(const Wide& w) {
  if (w.size == 0) return 0;
  uint32_t top = w.limb[w.size - 1];
  int32_t bits = 32 * (w.size - 1);
  while (top != 0) {
    ++bits;
    top >>= 1;
  }
  return bits;
}

bool wide_bit(const Wide& w, int32_t index) {
  const int32_t limb = index / 32;
  return limb < w.size && ((w.limb[limb] >> (index % 32)) & 1) != 0;
}

// Bits [from, from + count) as a number; count <= 64.
uint64_t wide_bits(const Wide& w, int32_t from, int32_t count) {
  uint64_t value = 0;
  for (int32_t i = count - 1; i >= 0; --i) value = (value << 1) | (wide_bit(w, from + i) ? 1 : 0);
  return value;
}

int32_t wide_compare(const Wide& a, const Wide& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int32_t i = a.size - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

void wide_multiply_power_of_five(Wide& w, int32_t power) {
  constexpr uint32_t FIVE_13 = 1220703125;  // the largest power of 5 in 32 bits
  for (; power >= 13; power -= 13) wide_multiply(w, FIVE_13);
  uint32_t rest = 1;
  for (; power > 0; --power) rest *= 5;
  wide_multiply(w, rest);
}

// (a * 2^a_power2) compared with b, both whole; a and b are used as scratch.
int32_t wide_compare_scaled(Wide& a, int32_t a_power2, Wide& b) {
  if (a_power2 >= 0) {
    wide_shift_left(a, a_power2);
  } else {
    wide_shift_left(b, -a_power2);
  }
  return wide_compare(a, b);
}

// How GW-BASIC keeps and shows one floating type.
struct GwKind {
  int32_t precision;      // mantissa bits kept: 24 or 56
  int32_t digits;         // digits shown: 7 or 16
  bool wide_tenth;        // the tenth has 64 bits, not 32
  int32_t tenth_power2;   // tenth = 0xCCCC... x 2^-tenth_power2
  uint64_t least_upper;   // least_upper x 2^-least_power2 = 10^(digits-1) less one unit of
  int32_t least_power2;   // `precision`: the least value scaled for the next exponent kept
};

// 0xCCCCCCCC x 2^-35 and 0xCCCCCCCCCCCCCCCC x 2^-67 are a tenth cut to 32 and 64 bits.
constexpr GwKind GW_SINGLE = {24, 7, false, 35, 15999999, 4};
constexpr GwKind GW_DOUBLE = {56, 16, true, 67, 63999999999999999, 6};
constexpr uint32_t TENTH_LIMB = 0xCCCCCCCC;

// Whether mantissa x 2^power2 >= 10^exponent.
bool at_least_power_of_ten(uint64_t mantissa, int32_t power2, int32_t exponent) {
  Wide value;
  Wide power;
  wide_set(value, mantissa);
  wide_set(power, 1);
  if (exponent >= 0) {
    wide_multiply_power_of_five(power, exponent);
  } else {
    wide_multiply_power_of_five(value, -exponent);
  }
  return wide_compare_scaled(value, power2 - exponent, power) >= 0;
}

// The exponent of the value's first significant digit, exactly.
int32_t decimal_exponent(uint64_t mantissa, int32_t power2) {
  const double estimate = std::log10(static_cast<double>(mantissa)) + power2 * 0.30102999566398120;
  auto exponent = static_cast<int32_t>(std::floor(estimate));
  while (!at_least_power_of_ten(mantissa, power2, exponent)) --exponent;
  while (at_least_power_of_ten(mantissa, power2, exponent + 1)) ++exponent;
  return exponent;
}

// The value scaled so that a first digit at 10^exponent lands at 10^(digits-1):
// n x 2^power2. Returns whether the scaling was exact (by a power of ten, not by tenths).
bool gw_scale(const GwKind& kind, uint64_t mantissa, int32_t power2, int32_t exponent, Wide& n,
              int32_t& n_power2) {
  const int32_t up = kind.digits - 1 - exponent;
  wide_set(n, mantissa);
  if (up >= 0) {
    wide_multiply_power_of_five(n, up);
    n_power2 = power2 + up;
    return true;
  }
  for (int32_t i = 0; i < -up; ++i) {
    wide_multiply(n, TENTH_LIMB);
    if (kind.wide_tenth) wide_multiply_by_limb_plus_one(n);  // 0xCCCCCCCC x (2^32 + 1)
  }
  n_power2 = power2 + up * kind.tenth_power2;
  return false;
}

// n x 2^n_power2 rounded half up to kind.precision bits: rounded x 2^rounded_power2.
void gw_round(const GwKind& kind, const Wide& n, int32_t n_power2, uint64_t& rounded,
              int32_t& rounded_power2) {
  const int32_t length = wide_bit_length(n);
  if (length <= kind.precision) {
    rounded = wide_bits(n, 0, length);
    rounded_power2 = n_power2;
    return;
  }
  int32_t dropped = length - kind.precision;
  rounded = wide_bits(n, dropped, kind.precision);
  if (wide_bit(n, dropped - 1)) ++rounded;
  if (rounded >> kind.precision != 0) {
    rounded >>= 1;
    ++dropped;
  }
  rounded_power2 = n_power2 + dropped;
}

bool gw_at_least_upper(const GwKind& kind, Wide& n, int32_t n_power2) {
  Wide least;
  wide_set(least, kind.least_upper);
  return wide_compare_scaled(n, n_power2 + kind.least_power2, least) >= 0;
}

// The digits of mantissa x 2^power2 (not 0) as GW-BASIC shows them: `count` significant
// digits (no trailing 0) with the first at 10^exponent.
void gw_digits(const GwKind& kind, uint64_t mantissa, int32_t power2, char* digits,
               int32_t& count, int32_t& exponent) {
  Wide n;
  int32_t n_power2 = 0;
  uint64_t rounded = 0;
  int32_t rounded_power2 = 0;
  exponent = decimal_exponent(mantissa, power2);

  // A value just below a power of ten may round up to it: tried first, as GW-BASIC does.
  bool upper = false;
  if (gw_scale(kind, mantissa, power2, exponent + 1, n, n_power2)) {
    upper = gw_at_least_upper(kind, n, n_power2);
  } else {
    gw_round(kind, n, n_power2, rounded, rounded_power2);
    Wide kept;
    wide_set(kept, rounded);
    upper = gw_at_least_upper(kind, kept, rounded_power2);
  }
  if (upper) ++exponent;
  gw_scale(kind, mantissa, power2, exponent, n, n_power2);
  gw_round(kind, n, n_power2, rounded, rounded_power2);

  uint64_t whole = rounded_power2 >= 0
                       ? rounded << rounded_power2
                       : (rounded + (uint64_t{1} << (-rounded_power2 - 1))) >> -rounded_power2;
  uint64_t limit = 1;
  for (int32_t i = 0; i < kind.digits; ++i) limit *= 10;
  if (whole >= limit) whole /= 10;  // the carried-out digit is dropped, the exponent kept

  for (int32_t i = kind.digits - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  count = kind.digits;
  while (count > 1 && digits[count - 1] == '0') --count;
}

// The value's magnitude as mantissa x 2^power2 with a mantissa of at most `bits` bits.
void split(double magnitude, int32_t bits, uint64_t& mantissa, int32_t& power2) {
  int binary_exponent = 0;
  const double fraction = std::frexp(magnitude, &binary_exponent);
  mantissa = static_cast<uint64_t>(std::ldexp(fraction, bits));
  power2 = binary_exponent - bits;
}

int32_t gw_text(const GwKind& kind, const FloatForm& form, double value, int32_t bits,
                char* out) {
  if (value == 0) {  // also negative zero
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  uint64_t mantissa = 0;
  int32_t power2 = 0;
  split(std::fabs(value), bits, mantissa, power2);
  char digits[16];
  int32_t count = 0;
  int32_t exponent = 0;
  gw_digits(kind, mantissa, power2, digits, count, exponent);
  return float_text_layout(value < 0, digits, count, exponent, form, out);
}

}  // namespace

int32_t text_format_single_gw(float value, char* out) {
  if (!std::isfinite(value)) return text_format_single(value, out);
  return gw_text(GW_SINGLE, SINGLE_FORM, value, 24, out);
}

int32_t text_format_double_gw(double value, char* out) {
  if (!std::isfinite(value)) return text_format_double(value, out);
  return gw_text(GW_DOUBLE, DOUBLE_FORM, value, 53, out);
}
