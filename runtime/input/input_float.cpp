// INPUT's floating-point fields: the decimal syntax checked character by character (so
// every beginning of a valid number passes), the range checks of SINGLE and DOUBLE made on
// the digits before any conversion, and the storing of the converted value.
#include "runtime/input/input_internal.h"
#include "runtime/strings/numbers.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the extended type is the 80-bit format");
constexpr size_t EXTENDED_BYTES = 10;  // of the 12 a stored extended value occupies
constexpr size_t EXTENDED_STORAGE = 12;

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(uint8_t c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Limits by type: the largest and smallest decimal positions of the first significant digit
// and the leading digits compared at each, the most fraction zeros, the most digits of a
// mantissa with a fraction.
struct FloatLimits {
  int32_t max_position;
  const char* max_digits;
  int32_t min_position;
  const char* min_digits;
  int32_t max_fraction_zeros;
  int32_t max_mantissa_digits;
};
constexpr FloatLimits SINGLE_LIMITS{39, "3402823", -44, "1401298", 43, 8};
constexpr FloatLimits DOUBLE_LIMITS{309, "17976931", -323, "4940656", 322, 16};
constexpr int32_t COMPARED_DIGITS_MAX = 8;
constexpr int64_t EXPONENT_CAP = 1000000000;  // far beyond every limit; keeps sums exact

// The significant digits as they are met; only the first few are ever compared.
struct SignificantDigits {
  char digits[COMPARED_DIGITS_MAX];
  int32_t count;
  void add(uint8_t c) {
    if (count < COMPARED_DIGITS_MAX) digits[count] = char(c);
    ++count;
  }
  // -1, 0 or 1 as the first min(count, n) digits compare with `limit`.
  int32_t compare(const char* limit, int32_t n) const {
    int32_t m = count < n ? count : n;
    for (int32_t i = 0; i < m; ++i)
      if (digits[i] != limit[i]) return digits[i] < limit[i] ? -1 : 1;
    return 0;
  }
};

// What the scan of a decimal field found: I, F, Z, S and E.
struct DecimalCounts {
  int32_t integer_digits;   // before the point; a lone leading '0' is not significant
  int32_t fraction_digits;
  int32_t fraction_zeros;   // after the point, before its first non-zero digit
  SignificantDigits significant;
  int64_t exponent;
};

bool range_valid(DecimalCounts n, const FloatLimits& limits) {
  if (n.fraction_zeros == 1 && n.fraction_digits == 1) n.fraction_zeros = n.fraction_digits = 0;
  if (n.fraction_zeros > limits.max_fraction_zeros) return false;
  if (n.integer_digits > 0 || n.fraction_digits != n.fraction_zeros) {
    int64_t position =
        (n.integer_digits > 0 ? n.integer_digits : -n.fraction_zeros) + n.exponent;
    int32_t compared = int32_t(std::strlen(limits.max_digits));
    if (position > limits.max_position) return false;
    if (position == limits.max_position &&
        n.significant.compare(limits.max_digits, compared) > 0)
      return false;
    if (position < limits.min_position) return false;
    if (position == limits.min_position && n.significant.compare(limits.min_digits, 7) < 0)
      return false;
  }
  if (n.fraction_digits > 0) {
    int32_t digits = n.integer_digits > 0 ? n.integer_digits + n.fraction_digits
                                          : n.fraction_digits - n.fraction_zeros;
    if (digits > limits.max_mantissa_digits) return false;
  }
  return true;
}

// The exponent after its letter at text[i]; false when refused.
bool exponent_scan(const uint8_t* text, int32_t length, int32_t i, DecimalCounts* n) {
  bool negative = false;
  if (i < length && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i < length && text[i] == '0' && i + 1 < length) return false;
  int64_t value = 0;
  for (; i < length; ++i) {
    if (!is_digit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
    if (value > EXPONENT_CAP) value = EXPONENT_CAP;
  }
  n->exponent = negative ? -value : value;
  return true;
}

}  // namespace

bool input_float_syntax_valid(const uint8_t* text, int32_t length, int32_t bits) {
  DecimalCounts n{};
  int32_t i = 0;
  if (i < length && text[i] == '-') ++i;
  if (i == length) return true;
  bool at_exponent = false;
  if (text[i] == '0') {
    if (++i == length) return true;
    if (text[i] != '.') return false;
  } else {
    for (; i < length && is_digit(text[i]); ++i) {
      ++n.integer_digits;
      n.significant.add(text[i]);
    }
    if (i < length && text[i] != '.') {
      if (!is_exponent_letter(text[i]) || n.integer_digits == 0) return false;
      at_exponent = true;
    }
  }
  if (!at_exponent && i < length) {
    // text[i] is the point.
    if (++i < length && is_exponent_letter(text[i])) return false;
    bool non_zero_seen = false;
    for (; i < length && is_digit(text[i]); ++i) {
      ++n.fraction_digits;
      if (text[i] != '0') non_zero_seen = true;
      if (!non_zero_seen) ++n.fraction_zeros;
      if (n.integer_digits > 0 || non_zero_seen) n.significant.add(text[i]);
    }
    if (i < length) {
      if (!is_exponent_letter(text[i])) return false;
      if (n.integer_digits == 0 && !non_zero_seen) return false;
      at_exponent = true;
    }
  }
  if (at_exponent) {
    if (bits == 32 && (text[i] == 'D' || text[i] == 'd')) return false;
    if (!exponent_scan(text, length, i + 1, &n)) return false;
  }
  if (bits == 32) return range_valid(n, SINGLE_LIMITS);
  if (bits == 64) return range_valid(n, DOUBLE_LIMITS);
  return true;
}

namespace {

// The decimal value of a checked field, D turned into E; false when it cannot be held
// (the conversion overflows). A field without a digit gives 0.
template <class T>
bool decimal_convert(const uint8_t* text, int32_t length, T* value) {
  char buffer[INPUT_LINE_MAX + 1];
  for (int32_t i = 0; i < length; ++i) {
    char c = char(text[i]);
    buffer[i] = c == 'D' ? 'E' : c == 'd' ? 'e' : c;
  }
  std::from_chars_result r = std::from_chars(buffer, buffer + length, *value);
  if (r.ec == std::errc::invalid_argument) *value = 0;
  return r.ec != std::errc::result_out_of_range;
}

// An &H/&O value added to a variable holding 0, as the processor adds a signed 64-bit
// integer: a value above 2^63 - 1 goes in two steps.
template <class T>
T radix_add(uint64_t v) {
  constexpr uint64_t SIGNED_MAX = uint64_t(std::numeric_limits<int64_t>::max());
  T variable = 0;
  if (v > SIGNED_MAX) {
    variable = T(static_cast<long double>(variable) + static_cast<long double>(SIGNED_MAX));
    v -= SIGNED_MAX;
  }
  return T(static_cast<long double>(variable) + static_cast<long double>(v));
}

template <class T>
void value_put(void* variable, T value) {
  std::memcpy(variable, &value, sizeof value);
}
void extended_put(void* variable, long double value) {
  std::memcpy(variable, &value, EXTENDED_BYTES);
}

}  // namespace

bool input_float_store(void* variable, uint32_t type, const uint8_t* text, int32_t length) {
  int32_t bits = int32_t(type & INPUT_TYPE_SIZE_MASK);
  if (bits != 32 && bits != 64 && bits != 256) return true;  // no such type: nothing to do
  bool store = !(type & INPUT_TYPE_NO_STORE);
  if (store) std::memset(variable, 0, bits == 256 ? EXTENDED_STORAGE : size_t(bits / 8));
  if (length == 0) return true;
  if (text[0] == '&' &&
      parse_radix_chars(reinterpret_cast<const char*>(text), length) != RADIX_NONE) {
    uint64_t v = RadixValue;
    if (!store) return true;
    if (bits == 32) value_put(variable, radix_add<float>(v));
    if (bits == 64) value_put(variable, radix_add<double>(v));
    if (bits == 256) extended_put(variable, radix_add<long double>(v));
    return true;
  }
  if (!input_float_syntax_valid(text, length, bits)) return false;
  if (bits == 32) {
    float f = 0;
    if (!decimal_convert(text, length, &f)) return false;
    if (store) value_put(variable, f);
    return true;
  }
  double d = 0;
  if (!decimal_convert(text, length, &d)) return false;
  if (store) bits == 64 ? value_put(variable, d) : extended_put(variable, d);
  return true;
}
