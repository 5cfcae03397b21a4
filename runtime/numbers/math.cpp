// The mathematical functions: ^, SQR, LOG, EXP, SIN, COS, TAN and ATN, with the domain errors
// and overflows BASIC gives them. A SINGLE function is worked out in DOUBLE and rounded once, as
// the PC's coprocessor did. GW-BASIC worked these out in single precision even for DOUBLE
// arguments, and in its own narrower range, so its dialect does the same.
#include "runtime/numbers/numbers.h"

#include <cmath>

namespace {

// GW-BASIC's single format ends below IEEE single's at both ends: a result above its largest
// number overflows, one below its smallest becomes 0.
constexpr double GW_LARGEST = 0x1.fffffep126;
constexpr double GW_SMALLEST = 0x1p-128;

bool gw_dialect() { return NumberDialect == NUMBER_DIALECT_GW; }

// A SINGLE result worked out in DOUBLE. `overflow_sign` is the sign the overflow goes on with in
// GW-BASIC's dialect, which is not always the result's own (see gw_power_overflow_sign).
float single_result(double r, double overflow_sign) {
  if (gw_dialect()) {
    const double size = std::fabs(r);
    if (size > GW_LARGEST) return number_single_overflow(overflow_sign);
    if (size < GW_SMALLEST) return 0;
  }
  const auto f = float(r);
  if (std::isinf(f)) return number_single_overflow(overflow_sign);
  return f;
}

// GW-BASIC raised to an INTEGER power by squaring and multiplying, so an overflow keeps the
// result's sign only when the last multiplication overflowed; when a square overflowed first,
// or the power came from logarithms, it goes on with the positive largest number. Taking a
// whole exponent in INTEGER's range as INTEGER is a guess (the type is gone by now), right
// for the literal exponents programs mostly write.
double gw_power_overflow_sign(double a, double b, double r) {
  if (r > 0 || b < 1 || b > 32767 || b != std::trunc(b)) return 1;
  return std::pow(-a, b - 1) > GW_LARGEST ? 1 : -1;
}

// A negative base needs a whole exponent: its roots are no real numbers.
bool power_domain(double a, double b) {
  if (a < 0 && b != std::trunc(b)) {
    number_illegal();
    return false;
  }
  return true;
}

// A DOUBLE argument cut to SINGLE for GW-BASIC's single-precision functions; beyond SINGLE's
// range it overflows as any conversion to SINGLE does.
float gw_argument(double a) { return number_csng(a); }

// GW-BASIC gave up on an angle beyond 5E16: SIN and TAN are 0 there and COS is 1.
bool gw_angle_lost(float a) { return gw_dialect() && std::fabs(a) > 5e16f; }

}  // namespace

// 0 to a negative power divides 1 by 0.
float single_power(float a, float b) {
  if (a == 0) return b < 0 ? number_single_division_by_zero(1) : b == 0 ? 1.0f : 0.0f;
  if (!power_domain(a, b)) return 0;
  const double r = std::pow(double(a), double(b));
  return single_result(r, gw_dialect() ? gw_power_overflow_sign(a, b, r) : r);
}

double double_power(double a, double b) {
  if (gw_dialect()) return single_power(gw_argument(a), gw_argument(b));
  if (a == 0) return b < 0 ? number_double_division_by_zero(1) : b == 0 ? 1.0 : 0.0;
  if (!power_domain(a, b)) return 0;
  return double_checked(std::pow(a, b));
}

float single_sqr(float a) { return a < 0 ? float(number_illegal()) : float(std::sqrt(double(a))); }

double double_sqr(double a) {
  if (gw_dialect()) return single_sqr(gw_argument(a));
  return a < 0 ? number_illegal() : std::sqrt(a);
}

float single_log(float a) { return a <= 0 ? float(number_illegal()) : float(std::log(double(a))); }

double double_log(double a) {
  if (gw_dialect()) return single_log(gw_argument(a));
  return a <= 0 ? number_illegal() : std::log(a);
}

float single_exp(float a) {
  const double r = std::exp(double(a));
  return single_result(r, r);
}

double double_exp(double a) {
  if (gw_dialect()) return single_exp(gw_argument(a));
  return double_checked(std::exp(a));
}

float single_sin(float a) { return gw_angle_lost(a) ? 0.0f : float(std::sin(double(a))); }

double double_sin(double a) { return gw_dialect() ? single_sin(gw_argument(a)) : std::sin(a); }

float single_cos(float a) { return gw_angle_lost(a) ? 1.0f : float(std::cos(double(a))); }

double double_cos(double a) { return gw_dialect() ? single_cos(gw_argument(a)) : std::cos(a); }

float single_tan(float a) { return gw_angle_lost(a) ? 0.0f : float(std::tan(double(a))); }

double double_tan(double a) { return gw_dialect() ? single_tan(gw_argument(a)) : std::tan(a); }

float single_atn(float a) { return float(std::atan(double(a))); }

double double_atn(double a) { return gw_dialect() ? single_atn(gw_argument(a)) : std::atan(a); }
