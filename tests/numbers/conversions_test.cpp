// Conversions between the numeric types: rounding to a whole type (ties to even in QBasic,
// away from zero in GW-BASIC, as GW-BASIC's CINT shows), the range errors, CSNG's overflow,
// and the low 32 bits a run-time operation's argument keeps.
#include "tests/numbers/numbers_testing.h"

using namespace numbers_testing;

namespace {

using NumberCint = Fresh;
using NumberClng = Fresh;
using NumberCsng = Fresh;
using NumberArgument = Fresh;

// Short names keep each table row on one line.
constexpr int32_t QB = NUMBER_DIALECT_QBASIC, GW = NUMBER_DIALECT_GW;

// A row gives the dialect, the input, the whole number it must convert to and the error it must
// leave pending.
struct Case {
  int32_t dialect;
  double value;
  int64_t expected;
  int32_t error;
};

// Clears the last row's error and messages, then sets this row's dialect. Failures name the
// dialect and the input so the row can be found.
void check(const Case* begin, const Case* end, int64_t (*convert)(double)) {
  for (const Case* c = begin; c != end; ++c) {
    Fresh::next_row();
    number_dialect_set(c->dialect);
    const char* dialect = c->dialect == GW ? "GW" : "QBasic";
    EXPECT_EQ(convert(c->value), c->expected) << dialect << " " << c->value;
    EXPECT_EQ(pending_error(), c->error) << dialect << " " << c->value;
  }
}

}  // namespace

// QBasic rounds halves to even: 2.5 gives 2 and 3.5 gives 4. GW-BASIC rounds them away from zero:
// 2.5 gives 3 and 0.5 gives 1. So -32768.5 becomes the even -32768 and fits in QBasic, but becomes
// -32769 in GW-BASIC and is error 6.
TEST_F(NumberCint, RoundsByDialectAndChecksTheRange) {
  const Case cases[] = {
      {QB, 2.5, 2, 0},          {QB, 3.5, 4, 0},          {QB, -2.5, -2, 0},
      {QB, -3.5, -4, 0},        {QB, 0.5, 0, 0},          {QB, 2.4999, 2, 0},
      {QB, 32767.4, 32767, 0},  {QB, 32767.5, 0, 6},      {QB, -32768.5, -32768, 0},
      {QB, -32768.6, 0, 6},     {QB, 1e10, 0, 6},         {GW, 2.5, 3, 0},
      {GW, -2.5, -3, 0},        {GW, 3.5, 4, 0},          {GW, 0.5, 1, 0},
      {GW, 32767.49, 32767, 0}, {GW, 32767.5, 0, 6},      {GW, -32768.5, 0, 6},
  };
  check(std::begin(cases), std::end(cases), [](double v) { return int64_t(number_cint(v)); });
}

TEST_F(NumberCint, FromLongChecksTheRange) {
  const Case cases[] = {
      {QB, 32767, 32767, 0}, {QB, 32768, 0, 6}, {QB, -32768, -32768, 0}, {QB, -32769, 0, 6},
  };
  // Passing the value through int32_t hands number_cint_long a LONG.
  check(std::begin(cases), std::end(cases),
        [](double v) { return int64_t(number_cint_long(int32_t(v))); });
}

// The same halves rule at LONG's bounds: -2147483648.5 fits only in QBasic.
TEST_F(NumberClng, RoundsByDialectAndChecksTheRange) {
  const Case cases[] = {
      {QB, 2.5, 2, 0},
      {QB, -2.5, -2, 0},
      {QB, 2147483647.4, 2147483647, 0},
      {QB, 2147483647.5, 0, 6},
      {QB, -2147483648.5, -2147483648, 0},
      {QB, 1e300, 0, 6},
      {GW, 2.5, 3, 0},
      {GW, -2147483648.5, 0, 6},
  };
  check(std::begin(cases), std::end(cases), [](double v) { return int64_t(number_clng(v)); });
}

// 1e-50 lies below SINGLE's range and gives 0 with no error. 1e39 lies above it and is error 6.
// next_row clears that error, so the -DBL_MAX check sees only its own error.
TEST_F(NumberCsng, BeyondSingleOverflows) {
  EXPECT_EQ(number_csng(0.1), 0.1f);
  EXPECT_EQ(number_csng(1e-50), 0);
  EXPECT_EQ(pending_error(), 0);
  EXPECT_EQ(number_csng(1e39), 0);
  EXPECT_EQ(pending_error(), 6);
  next_row();
  EXPECT_EQ(number_csng(-DBL_MAX), 0);
  EXPECT_EQ(pending_error(), 6);
}

// Each sign goes on with the largest SINGLE, with one warning per conversion and no error pending.
TEST_F(NumberCsng, GoesOnWithTheLargestSingleInGw) {
  number_dialect_set(NUMBER_DIALECT_GW);
  EXPECT_TRUE(same_number(number_csng(1e39), GW_SINGLE_LARGEST));
  EXPECT_TRUE(same_number(number_csng(-1e39), -GW_SINGLE_LARGEST));
  EXPECT_EQ(Messages, "Overflow\nOverflow\n");
  EXPECT_EQ(pending_error(), 0);
}

// 4294967298 = 2^32 + 2 keeps 2, and 3e9 - 2^32 = -1294967296. 4294967295.5 rounds to the even
// 2^32, whose low 32 bits are 0. Halves round as the dialect does.
TEST_F(NumberArgument, KeepsTheLowBitsOfTheRoundedValue) {
  const Case cases[] = {
      {QB, 4294967298.0, 2, 0},
      {QB, 3e9, -1294967296, 0},
      {QB, 1e20, 0, 0},  // beyond 64 bits
      {QB, -1, -1, 0},
      {QB, 2.5, 2, 0},
      {QB, -2.5, -2, 0},
      {QB, 4294967295.5, 0, 0},
      {GW, 2.5, 3, 0},
      {GW, -2.5, -3, 0},
  };
  check(std::begin(cases), std::end(cases), [](double v) { return int64_t(number_argument(v)); });
}
