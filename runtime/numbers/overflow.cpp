// The rare outcomes of arithmetic: error 6 and error 11, or, in GW-BASIC's dialect, the
// warning GW-BASIC prints before it goes on with its largest number of the result's sign.
#include "runtime/errors/errors.h"
#include "runtime/numbers/numbers.h"

int32_t NumberDialect = NUMBER_DIALECT_QBASIC;
void (*NumberMessageHook)(const char* text) = nullptr;

namespace {

// GW-BASIC's largest numbers (its own floating-point formats reach no further). Its SINGLE is
// 2^127 less one unit in the 24th bit, which prints as 1.701412E+38 but is below the nearest
// IEEE single to that text; its DOUBLE's nearest IEEE double is 2^127 itself.
constexpr float GW_SINGLE_LARGEST = 0x1.fffffep126f;
constexpr double GW_DOUBLE_LARGEST = 0x1p127;

bool gw_goes_on() { return NumberDialect == NUMBER_DIALECT_GW && ErrorHandlerActive == 0; }

// A division by zero that stops: critical in QBasic's dialect; in GW-BASIC's an ordinary
// error 11, which an ON ERROR handler catches.
void division_by_zero_raise() {
  if (NumberDialect == NUMBER_DIALECT_GW) error_raise_trappable(11);
  else error_raise(11);
}

void gw_message(const char* text) {
  if (NumberMessageHook) NumberMessageHook(text);
}

}  // namespace

void number_dialect_set(int32_t dialect) { NumberDialect = dialect; }

int16_t number_integer_overflow() {
  error_raise(6);
  return 0;
}

int32_t number_long_overflow() {
  error_raise(6);
  return 0;
}

float number_single_overflow(double value) {
  if (error_pending()) return 0;
  if (!gw_goes_on()) {
    error_raise(6);
    return 0;
  }
  gw_message("Overflow");
  return value < 0 ? -GW_SINGLE_LARGEST : GW_SINGLE_LARGEST;
}

double number_double_overflow(double value) {
  if (error_pending()) return 0;
  if (!gw_goes_on()) {
    error_raise(6);
    return 0;
  }
  gw_message("Overflow");
  return value < 0 ? -GW_DOUBLE_LARGEST : GW_DOUBLE_LARGEST;
}

// GW-BASIC answers a whole division by zero with its largest SINGLE, which no INTEGER or
// LONG holds: the largest whole value of the type stands in for it.
int16_t number_integer_division_by_zero(int32_t dividend) {
  if (error_pending()) return 0;
  if (!gw_goes_on()) {
    division_by_zero_raise();
    return 0;
  }
  gw_message("Division by zero");
  return dividend < 0 ? int16_t(-32768) : int16_t(32767);
}

int32_t number_long_division_by_zero(int64_t dividend) {
  if (error_pending()) return 0;
  if (!gw_goes_on()) {
    division_by_zero_raise();
    return 0;
  }
  gw_message("Division by zero");
  return dividend < 0 ? INT32_MIN : INT32_MAX;
}

float number_single_division_by_zero(double dividend) {
  if (error_pending()) return 0;
  if (!gw_goes_on()) {
    division_by_zero_raise();
    return 0;
  }
  gw_message("Division by zero");
  return dividend < 0 ? -GW_SINGLE_LARGEST : GW_SINGLE_LARGEST;
}

double number_double_division_by_zero(double dividend) {
  if (error_pending()) return 0;
  if (!gw_goes_on()) {
    division_by_zero_raise();
    return 0;
  }
  gw_message("Division by zero");
  return dividend < 0 ? -GW_DOUBLE_LARGEST : GW_DOUBLE_LARGEST;
}

double number_illegal() {
  error_raise(5);
  return 0;
}
