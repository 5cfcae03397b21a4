// Number-to-text formatting core: integers by hand, SINGLE and DOUBLE from one scientific
// formatting of the value at 7 or 16 significant digits, rearranged into BASIC's plain or
// E/D form (a layout GW-BASIC's texts share). One platform formatting call per value.
#include "runtime/strings/number_text_internal.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes the decimal digits of `value` (at least one) and returns how many.
int32_t write_digits(uint64_t value, char* out) {
  char reversed[20];
  int32_t n = 0;
  do {
    reversed[19 - n] = static_cast<char>('0' + value % 10);
    value /= 10;
    ++n;
  } while (value != 0);
  std::memcpy(out, reversed + 20 - n, static_cast<size_t>(n));
  return n;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Rearranges the platform's "% .<digits-1>E" text of a value (length n) into BASIC's form.
// The exponent is read back from the end, so its width (glibc writes 2 digits below 100,
// 3 from 100) and the point character do not matter.
int32_t float_text_from_scientific(const char* formatted, int32_t n, const FloatForm& form,
                                   char* out) {
  if (n < 2 || !is_digit(formatted[1])) {
    // Infinity or not-a-number: the platform's text as it stands ("INF", "-NAN").
    std::memcpy(out, formatted, static_cast<size_t>(n));
    return n;
  }
  int32_t sign_at = n - 1;
  while (is_digit(formatted[sign_at])) --sign_at;
  int32_t exponent = 0;
  for (int32_t i = sign_at + 1; i < n; ++i) exponent = exponent * 10 + (formatted[i] - '0');
  if (formatted[sign_at] == '-') exponent = -exponent;

  // digits[0] is the digit before the point; the rest end right before the exponent letter.
  char digits[16];
  const int32_t fraction_digits = form.digits - 1;
  digits[0] = formatted[1];
  std::memcpy(digits + 1, formatted + sign_at - 1 - fraction_digits,
              static_cast<size_t>(fraction_digits));

  // The formatted digits as they stand, before a last 9 is rounded away below.
  const int32_t text_exponent = exponent;
  char text_digits[16];
  std::memcpy(text_digits, digits, sizeof text_digits);

  if (form.round_last_nine && digits[form.digits - 1] == '9') {
    // The value is within half a unit of the last digit of a text ending in 9, so it lies
    // at least 0.85 units of the next-to-last digit above that digit: rounding the text
    // up at that digit equals formatting the value with one digit less. A carry out of
    // the first digit (9.99...9) moves the exponent, as the shorter formatting would.
    int32_t i = form.digits - 2;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      ++exponent;
    }
    digits[form.digits - 1] = '0';
  }

  int32_t count = form.digits;
  while (count > 0 && digits[count - 1] == '0') --count;

  if (count == 0) {  // zero, also negative zero
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  const bool negative = formatted[0] == '-';
  // A value of `digits` whole digits whose units digit was a 9 rounded away is shown plain
  // with 0 decimals, which keep that units digit: the formatted digits are exactly it.
  if (exponent == form.digits - 1 && text_exponent == exponent &&
      exponent - count >= form.plain_min_gap) {
    return float_text_layout(negative, text_digits, form.digits, exponent, form, out);
  }
  return float_text_layout(negative, digits, count, exponent, form, out);
}

}  // namespace

int32_t float_text_layout(bool negative, const char* digits, int32_t count, int32_t exponent,
                          const FloatForm& form, char* out) {
  char* p = out;
  *p++ = negative ? '-' : ' ';

  if (exponent <= form.plain_max_e && exponent - count >= form.plain_min_gap) {
    // Plain: the value to max(0, count - e - 1) decimals, the digits around the point.
    if (exponent >= 0) {
      const int32_t whole = exponent + 1;
      if (count <= whole) {
        std::memcpy(p, digits, static_cast<size_t>(count));
        std::memset(p + count, '0', static_cast<size_t>(whole - count));
        p += whole;
      } else {
        std::memcpy(p, digits, static_cast<size_t>(whole));
        p += whole;
        *p++ = '.';
        std::memcpy(p, digits + whole, static_cast<size_t>(count - whole));
        p += count - whole;
      }
    } else {  // below 1: no "0" before the point
      *p++ = '.';
      std::memset(p, '0', static_cast<size_t>(-exponent - 1));
      p += -exponent - 1;
      std::memcpy(p, digits, static_cast<size_t>(count));
      p += count;
    }
    return static_cast<int32_t>(p - out);
  }

  *p++ = digits[0];
  if (count > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, static_cast<size_t>(count - 1));
    p += count - 1;
  }
  *p++ = form.letter;
  *p++ = exponent < 0 ? '-' : '+';
  int32_t magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) {
    *p++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return static_cast<int32_t>(p - out);
}

int32_t text_format_int64(int64_t value, char* out) {
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  out[0] = value < 0 ? '-' : ' ';
  return 1 + write_digits(magnitude, out + 1);
}

int32_t text_format_uint64(uint64_t value, char* out) {
  out[0] = ' ';
  return 1 + write_digits(value, out + 1);
}

int32_t text_format_single(float value, char* out) {
  char formatted[32];
  const int n = std::snprintf(formatted, sizeof formatted, "% .6E", static_cast<double>(value));
  return float_text_from_scientific(formatted, n, SINGLE_FORM, out);
}

int32_t text_format_double(double value, char* out) {
  char formatted[48];
  const int n = std::snprintf(formatted, sizeof formatted, "% .15E", value);
  return float_text_from_scientific(formatted, n, DOUBLE_FORM, out);
}

int32_t text_format_extended(long double value, char* out) {
  return text_format_double(static_cast<double>(value), out);
}
