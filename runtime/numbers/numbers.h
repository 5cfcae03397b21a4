// BASIC's arithmetic on its four numeric types: INTEGER (16 bits), LONG (32 bits), SINGLE
// and DOUBLE, each operation checked as BASIC checks it. An INTEGER or LONG result that does
// not fit is error 6 (Overflow), a division by zero error 11, an argument outside a
// function's domain error 5; each then returns 0 (the statement's error makes the value
// meaningless). A SINGLE or DOUBLE result beyond its type's range is error 6 as well, except
// in GW-BASIC's dialect, where the message is printed and the program goes on with the
// largest value of that sign, as GW-BASIC does.
//
// The operations sit on every compiled statement's fast path, so the checks are inline and
// only the rare outcomes call out of line. Program thread only.
#pragma once

#include <cmath>
#include <cstdint>

// ---- The dialect ----------------------------------------------------------------------------
constexpr int32_t NUMBER_DIALECT_QBASIC = 0;
constexpr int32_t NUMBER_DIALECT_GW = 1;
// Set once by the compiled program's entry (program thread).
extern int32_t NumberDialect;
void number_dialect_set(int32_t dialect);
// Prints a message on the screen the way GW-BASIC shows a warning it goes on after (its own
// line). Set by the layer that owns the screen; null prints nothing.
extern void (*NumberMessageHook)(const char* text);

// ---- The rare outcomes (out of line) ------------------------------------------------------------
// Error 6 for a whole type; returns 0.
int16_t number_integer_overflow();
int32_t number_long_overflow();
// A floating result beyond its range: error 6, or GW-BASIC's message and the largest value
// with the sign of `value`.
float number_single_overflow(double value);
double number_double_overflow(double value);
// A division by zero of `dividend`: error 11, or GW-BASIC's message and the largest value
// with the dividend's sign (positive for 0).
int16_t number_integer_division_by_zero(int32_t dividend);
int32_t number_long_division_by_zero(int64_t dividend);
float number_single_division_by_zero(double dividend);
double number_double_division_by_zero(double dividend);
// Error 5; returns 0.
double number_illegal();

// ---- INTEGER ---------------------------------------------------------------------------------------
inline int16_t integer_checked(int32_t r) {
  if (r < -32768 || r > 32767) [[unlikely]]
    return number_integer_overflow();
  return int16_t(r);
}
inline int16_t integer_add(int16_t a, int16_t b) { return integer_checked(int32_t(a) + b); }
inline int16_t integer_subtract(int16_t a, int16_t b) { return integer_checked(int32_t(a) - b); }
inline int16_t integer_multiply(int16_t a, int16_t b) { return integer_checked(int32_t(a) * b); }
inline int16_t integer_negate(int16_t a) { return integer_checked(-int32_t(a)); }
inline int16_t integer_abs(int16_t a) { return integer_checked(a < 0 ? -int32_t(a) : int32_t(a)); }
// \ truncates toward zero; MOD has the dividend's sign.
inline int16_t integer_divide(int16_t a, int16_t b) {
  if (b == 0) [[unlikely]]
    return number_integer_division_by_zero(a);
  return integer_checked(int32_t(a) / b);
}
inline int16_t integer_modulo(int16_t a, int16_t b) {
  if (b == 0) [[unlikely]]
    return number_integer_division_by_zero(a);
  return int16_t(int32_t(a) % b);
}

// ---- LONG ------------------------------------------------------------------------------------------
inline int32_t long_checked(int64_t r) {
  if (r < INT32_MIN || r > INT32_MAX) [[unlikely]]
    return number_long_overflow();
  return int32_t(r);
}
inline int32_t long_add(int32_t a, int32_t b) { return long_checked(int64_t(a) + b); }
inline int32_t long_subtract(int32_t a, int32_t b) { return long_checked(int64_t(a) - b); }
inline int32_t long_multiply(int32_t a, int32_t b) { return long_checked(int64_t(a) * b); }
inline int32_t long_negate(int32_t a) { return long_checked(-int64_t(a)); }
inline int32_t long_abs(int32_t a) { return long_checked(a < 0 ? -int64_t(a) : int64_t(a)); }
inline int32_t long_divide(int32_t a, int32_t b) {
  if (b == 0) [[unlikely]]
    return number_long_division_by_zero(a);
  return long_checked(int64_t(a) / b);
}
inline int32_t long_modulo(int32_t a, int32_t b) {
  if (b == 0) [[unlikely]]
    return number_long_division_by_zero(a);
  return int32_t(int64_t(a) % b);
}

// ---- SINGLE ----------------------------------------------------------------------------------------
inline float single_checked(float r) {
  if (!std::isfinite(r)) [[unlikely]]
    return number_single_overflow(r);
  return r;
}
inline float single_add(float a, float b) { return single_checked(a + b); }
inline float single_subtract(float a, float b) { return single_checked(a - b); }
inline float single_multiply(float a, float b) { return single_checked(a * b); }
inline float single_divide(float a, float b) {
  if (b == 0) [[unlikely]]
    return number_single_division_by_zero(a);
  return single_checked(a / b);
}
inline float single_abs(float a) { return std::fabs(a); }
inline float single_floor(float a) { return std::floor(a); }
inline float single_truncate(float a) { return std::trunc(a); }

// ---- DOUBLE ----------------------------------------------------------------------------------------
inline double double_checked(double r) {
  if (!std::isfinite(r)) [[unlikely]]
    return number_double_overflow(r);
  return r;
}
inline double double_add(double a, double b) { return double_checked(a + b); }
inline double double_subtract(double a, double b) { return double_checked(a - b); }
inline double double_multiply(double a, double b) { return double_checked(a * b); }
inline double double_divide(double a, double b) {
  if (b == 0) [[unlikely]]
    return number_double_division_by_zero(a);
  return double_checked(a / b);
}
inline double double_abs(double a) { return std::fabs(a); }
inline double double_floor(double a) { return std::floor(a); }
inline double double_truncate(double a) { return std::trunc(a); }

// ---- Functions (math.cpp) ----------------------------------------------------------------------
// ^: a negative base with a fractional exponent is error 5, zero to a negative power a
// division by zero. SQR of a negative and LOG of zero or less are error 5; EXP beyond the
// type's range is an overflow. In GW-BASIC's dialect the range is GW-BASIC's own (about
// 2.9E-39 to 1.7E+38: smaller results become 0) and the DOUBLE forms give SINGLE precision,
// as GW-BASIC did.
float single_power(float a, float b);
double double_power(double a, double b);
float single_sqr(float a);
double double_sqr(double a);
float single_log(float a);
double double_log(double a);
float single_exp(float a);
double double_exp(double a);
float single_sin(float a);
double double_sin(double a);
float single_cos(float a);
double double_cos(double a);
float single_tan(float a);
double double_tan(double a);
float single_atn(float a);
double double_atn(double a);

// ---- Conversions -----------------------------------------------------------------------------
// Storing into a whole type rounds to the nearest, ties to even (2.5 -> 2, 3.5 -> 4); a
// value outside the type is error 6. CSNG of a DOUBLE beyond SINGLE's range is an overflow.
int16_t number_cint(double v);
int16_t number_cint_long(int32_t v);
int32_t number_clng(double v);
float number_csng(double v);
// The 32-bit integer a run-time operation's argument needs: rounded to the nearest (ties to
// even) as a 64-bit integer, and cut to its low 32 bits. No error.
int32_t number_argument(double v);
// SGN.
inline int16_t number_sign(double v) { return v > 0 ? int16_t(1) : v < 0 ? int16_t(-1) : int16_t(0); }
// A comparison's value: true is -1.
inline int16_t truth_value(bool b) { return b ? int16_t(-1) : int16_t(0); }

// ---- RND and RANDOMIZE (random.cpp) ------------------------------------------------------------
// RND: the next number of the generator in [0, 1); with an argument: 0 repeats the last
// number, a negative one restarts the generator from that number, a positive one is the
// same as none. The generator is QBasic's, or GW-BASIC's in its dialect; each keeps its own
// state.
float random_next(float n, bool given);
// RANDOMIZE n. In GW-BASIC's dialect a whole n in 0..32767 seeds as an INTEGER would (the
// type of the argument is not passed; see random.cpp).
void random_seed(double n);
// RANDOMIZE with the INTEGER its prompt read. GW-BASIC seeds with the INTEGER's own 16 bits
// even when it is negative, which a negative INTEGER expression does not do.
void random_seed_integer(int16_t n);
// Puts both generators back where a program starts them (a fresh run; tests).
void random_reset();
