// Conversions between the numeric types: storing into a whole type rounds to the nearest
// (QBasic: ties to even; GW-BASIC: ties away from zero) and checks the range.
#include "runtime/errors/errors.h"
#include "runtime/numbers/numbers.h"
#include "runtime/strings/numbers.h"

#include <cmath>

namespace {

double whole(double v) { return NumberDialect == NUMBER_DIALECT_GW ? std::round(v) : std::nearbyint(v); }

}  // namespace

int16_t number_cint(double v) {
  const double r = whole(v);
  if (!(r >= -32768.0 && r <= 32767.0)) return number_integer_overflow();
  return int16_t(r);
}

int16_t number_cint_long(int32_t v) {
  if (v < -32768 || v > 32767) return number_integer_overflow();
  return int16_t(v);
}

int32_t number_clng(double v) {
  const double r = whole(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return number_long_overflow();
  return int32_t(r);
}

float number_csng(double v) {
  const auto f = float(v);
  if (std::isinf(f) && !std::isinf(v)) return number_single_overflow(v);
  return f;
}

int32_t number_argument(double v) {
  if (NumberDialect == NUMBER_DIALECT_GW) v = std::round(v);
  return int32_t(uint32_t(uint64_t(integer_from_float(static_cast<long double>(v)))));
}
