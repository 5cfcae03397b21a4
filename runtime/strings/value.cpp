// VAL: the number at the start of a text, read as BASIC reads a numeric constant, with
// blanks, tabs and line feeds skipped wherever they stand. Decimal numbers are rounded to
// the nearest DOUBLE once, from all their digits; &H, &O and & constants are bit patterns.
#include "runtime/errors/errors.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A DOUBLE's exact decimal expansion has at most 767 significant digits, so digits beyond
// these many decide nothing but whether the rest is zero, which one last digit of 1 stands
// for: the rounding of a value that lies just past a half-way point stays right.
constexpr int32_t KEPT_DIGITS = 800;
// A written exponent stops growing here: however many digits the text has (at most 2^31),
// such an exponent means overflow, or zero.
constexpr int64_t EXPONENT_CAP = 1000000000000000;
// Beyond this power of ten any mantissa of the kept digits overflows or vanishes; the
// power is held to it so that the text for the conversion stays short.
constexpr int64_t POWER_LIMIT = 400000;
// A constant beyond 32 bits is too large for any integer type.
constexpr uint64_t PATTERN_MAX = 0xFFFFFFFF;

struct Reader {
  const uint8_t* at;
  const uint8_t* end;
};

bool is_blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n'; }

// The next character that is not blank (left unread), or -1 at the end of the text.
int32_t peek(Reader& r) {
  while (r.at < r.end && is_blank(*r.at)) ++r.at;
  return r.at < r.end ? *r.at : -1;
}

int32_t digit_value(int32_t c, int32_t base) {
  int32_t d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  return d < base ? d : -1;
}

// After the '&': "H" and hexadecimal digits, "O" and octal digits, or octal digits alone.
// A pattern of 16 bits is an INTEGER's (&HFFFF is -1), a longer one, or one with the LONG
// suffix '&', a LONG's; beyond 32 bits it overflows (error 6).
double radix_value(Reader& r) {
  int32_t base = 8;
  const int32_t letter = peek(r);
  if (letter == 'H' || letter == 'h') base = 16;
  if (base == 16 || letter == 'O' || letter == 'o') ++r.at;
  uint64_t value = 0;
  for (int32_t d; (d = digit_value(peek(r), base)) >= 0; ++r.at) {
    value = value * uint64_t(base) + uint64_t(d);
    if (value > PATTERN_MAX) {
      error_raise(6);
      return 0;
    }
  }
  if (value <= 0xFFFF && peek(r) != '&') return static_cast<int16_t>(value);
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Sign, digits with at most one point, and an exponent after E or D (its sign and digits
// optional). The digits are gathered as an integer mantissa and a power of ten, and the
// platform's correctly rounded conversion reads them back in that plain form.
double decimal_value(Reader& r) {
  bool negative = false;
  if (peek(r) == '+' || peek(r) == '-') negative = *r.at++ == '-';

  char text[KEPT_DIGITS + 32];  // mantissa, the last digit of the rest, "e", the exponent
  int32_t kept = 0;
  bool rest_nonzero = false;
  int64_t power = 0;  // of ten, by which the kept digits as an integer are to be multiplied
  bool point = false;
  for (;;) {
    const int32_t c = peek(r);
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (kept == 0 && c == '0') {
        if (point) --power;  // leading zeros only place the point
      } else if (kept < KEPT_DIGITS) {
        text[kept++] = static_cast<char>(c);
        if (point) --power;
      } else {
        rest_nonzero = rest_nonzero || c != '0';
        if (!point) ++power;
      }
    } else {
      break;
    }
    ++r.at;
  }

  int64_t exponent = 0;
  const int32_t letter = peek(r);
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    ++r.at;
    bool exponent_negative = false;
    if (peek(r) == '+' || peek(r) == '-') exponent_negative = *r.at++ == '-';
    for (int32_t c; (c = peek(r)) >= '0' && c <= '9'; ++r.at)
      if (exponent < EXPONENT_CAP) exponent = exponent * 10 + (c - '0');
    if (exponent_negative) exponent = -exponent;
  }
  if (kept == 0) return 0;  // no digits, or only zeros

  if (rest_nonzero) {
    text[kept++] = '1';
    --power;
  }
  const int64_t total = std::clamp(power + exponent, -POWER_LIMIT, POWER_LIMIT);
  std::snprintf(text + kept, sizeof text - size_t(kept), "e%lld", static_cast<long long>(total));
  const double magnitude = std::strtod(text, nullptr);
  if (std::isinf(magnitude)) {
    error_raise(6);
    return 0;
  }
  if (magnitude == 0) return 0;  // below the smallest DOUBLE: no error, and no sign
  return negative ? -magnitude : magnitude;
}

}  // namespace

double string_value(const BasicString* s) {
  Reader r{s->chars, s->chars + s->length};
  if (peek(r) == '&') {
    ++r.at;
    return radix_value(r);
  }
  return decimal_value(r);
}
