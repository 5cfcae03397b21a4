// The mathematical functions: values rounded once to SINGLE, the domain errors and overflows
// of QBasic, and GW-BASIC's dialect, whose outcomes were checked against GW-BASIC's own
// output: messages, the largest number it goes on with (and that number's sign after ^), its
// narrower range, and DOUBLE functions worked out in single precision.
#include "tests/numbers/numbers_testing.h"

#include <string>

using namespace numbers_testing;

namespace {

using SingleFunctions = Fresh;
using DoubleFunctions = Fresh;
using NumberFunctionErrors = Fresh;
using NumberFunctionsGw = Fresh;

struct ValueCase {
  const char* what;
  double (*call)();
  double expected;
};

struct ErrorCase {
  const char* what;
  int32_t dialect;
  double (*call)();
  int32_t error;
};

struct GwCase {
  const char* what;
  double (*call)();
  const char* messages;
  double expected;
};

}  // namespace

// The expected values are the true ones written as float literals, so the nearest SINGLE: a
// result worked out in SINGLE arithmetic throughout may miss it by a unit.
TEST_F(SingleFunctions, AreTheNearestSingleToTheTrueValue) {
  const ValueCase cases[] = {
      {"SQR(2)", [] { return double(single_sqr(2)); }, 1.41421356237f},
      {"SQR(0)", [] { return double(single_sqr(0)); }, 0},
      {"LOG(10)", [] { return double(single_log(10)); }, 2.30258509299f},
      {"LOG(1)", [] { return double(single_log(1)); }, 0},
      {"EXP(1)", [] { return double(single_exp(1)); }, 2.71828182846f},
      {"EXP(-10)", [] { return double(single_exp(-10)); }, 4.53999297625e-5f},
      {"SIN(1)", [] { return double(single_sin(1)); }, 0.841470984808f},
      {"COS(1)", [] { return double(single_cos(1)); }, 0.540302305868f},
      {"TAN(1)", [] { return double(single_tan(1)); }, 1.55740772465f},
      {"ATN(1)", [] { return double(single_atn(1)); }, 0.785398163397f},
      {"ATN(-1E30)", [] { return double(single_atn(-1e30f)); }, -1.57079632679f},
      {"2^0.5", [] { return double(single_power(2, 0.5f)); }, 1.41421356237f},
      {"4^0.5", [] { return double(single_power(4, 0.5f)); }, 2},
      {"(-2)^3", [] { return double(single_power(-2, 3)); }, -8},
      {"(-2)^-1", [] { return double(single_power(-2, -1)); }, -0.5},
      {"(-2)^0", [] { return double(single_power(-2, 0)); }, 1},
      {"(-1)^1E10", [] { return double(single_power(-1, 1e10f)); }, 1},
      {"0^0", [] { return double(single_power(0, 0)); }, 1},
      {"0^2", [] { return double(single_power(0, 2)); }, 0},
      {"10^-2", [] { return double(single_power(10, -2)); }, 0.01f},
      {"2^-1000", [] { return double(single_power(2, -1000)); }, 0},
  };
  for (const ValueCase& c : cases) {
    next_row();
    EXPECT_TRUE(same_number(c.call(), c.expected)) << c.what;
    EXPECT_EQ(pending_error(), 0) << c.what;
  }
}

TEST_F(DoubleFunctions, KeepDoublePrecision) {
  const ValueCase cases[] = {
      {"SQR(2)", [] { return double_sqr(2); }, 1.4142135623730951},
      {"LOG(10)", [] { return double_log(10); }, 2.302585092994046},
      {"EXP(1)", [] { return double_exp(1); }, 2.718281828459045},
      {"SIN(1)", [] { return double_sin(1); }, 0.8414709848078965},
      {"COS(1)", [] { return double_cos(1); }, 0.5403023058681398},
      {"TAN(1)", [] { return double_tan(1); }, 1.5574077246549023},
      {"ATN(1)", [] { return double_atn(1); }, 0.7853981633974483},
      {"2^0.5", [] { return double_power(2, 0.5); }, 1.4142135623730951},
      {"(-2)^3", [] { return double_power(-2, 3); }, -8},
      {"0^0", [] { return double_power(0, 0); }, 1},
      {"1.1^2", [] { return double_power(1.1, 2); }, 1.2100000000000002},
  };
  for (const ValueCase& c : cases) {
    next_row();
    EXPECT_DOUBLE_EQ(c.call(), c.expected) << c.what;
    EXPECT_EQ(pending_error(), 0) << c.what;
  }
}

TEST_F(NumberFunctionErrors, RaiseTheirErrorAndGiveZero) {
  constexpr int32_t QB = NUMBER_DIALECT_QBASIC, GW = NUMBER_DIALECT_GW;
  const ErrorCase cases[] = {
      {"SQR(-1)", QB, [] { return double(single_sqr(-1)); }, 5},
      {"SQR(-1E-300#)", QB, [] { return double_sqr(-1e-300); }, 5},
      {"LOG(0)", QB, [] { return double(single_log(0)); }, 5},
      {"LOG(-1)", QB, [] { return double(single_log(-1)); }, 5},
      {"LOG(0#)", QB, [] { return double_log(0); }, 5},
      {"(-8)^(1/3)", QB, [] { return double(single_power(-8, 1 / 3.0f)); }, 5},
      {"(-2#)^0.5#", QB, [] { return double_power(-2, 0.5); }, 5},
      {"EXP(89)", QB, [] { return double(single_exp(89)); }, 6},
      {"EXP(710#)", QB, [] { return double_exp(710); }, 6},
      {"2^128", QB, [] { return double(single_power(2, 128)); }, 6},
      {"(-2)^129", QB, [] { return double(single_power(-2, 129)); }, 6},
      {"10#^309#", QB, [] { return double_power(10, 309); }, 6},
      {"SQR(-1) in GW-BASIC", GW, [] { return double(single_sqr(-1)); }, 5},
      {"LOG(0) in GW-BASIC", GW, [] { return double(single_log(0)); }, 5},
      {"(-8)^(1/3) in GW-BASIC", GW, [] { return double(single_power(-8, 1 / 3.0f)); }, 5},
      {"(-8#)^(1/3#) in GW-BASIC", GW, [] { return double_power(-8, 1 / 3.0); }, 5},
  };
  for (const ErrorCase& c : cases) {
    next_row();
    number_dialect_set(c.dialect);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(pending_error(), c.error) << c.what;
    EXPECT_EQ(Messages, "") << c.what;
  }
}

// Error 11 is critical in this run-time: the process ends after its box.
TEST_F(NumberFunctionErrors, ZeroToANegativePowerIsTheCriticalDivisionByZero) {
  const ValueCase cases[] = {
      {"0^-1", [] { return double(single_power(0, -1)); }, 0},
      {"0^-0.5", [] { return double(single_power(0, -0.5f)); }, 0},
      {"0#^-2#", [] { return double_power(0, -2); }, 0},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EXIT(
        {
          platform_message_box_hook_set(box_to_stderr);
          c.call();
        },
        testing::ExitedWithCode(0), "Division by zero")
        << c.what;
  }
}

TEST_F(NumberFunctionsGw, GoOnAsGwBasicDid) {
  const double LARGEST = GW_SINGLE_LARGEST;
  const GwCase cases[] = {
      {"0^-1", [] { return double(single_power(0, -1)); }, "Division by zero\n", LARGEST},
      {"0^-0.5", [] { return double(single_power(0, -0.5f)); }, "Division by zero\n", LARGEST},
      {"(-0)^-1", [] { return double(single_power(-0.0f, -1)); }, "Division by zero\n", LARGEST},
      {"EXP(100)", [] { return double(single_exp(100)); }, "Overflow\n", LARGEST},
      // Beyond GW-BASIC's range though within IEEE single's.
      {"EXP(88.5)", [] { return double(single_exp(88.5f)); }, "Overflow\n", LARGEST},
      {"2^127", [] { return double(single_power(2, 127)); }, "Overflow\n", LARGEST},
      // The last multiplication overflows: the sign stays.
      {"(-2)^127", [] { return double(single_power(-2, 127)); }, "Overflow\n", -LARGEST},
      {"(-10)^39", [] { return double(single_power(-10, 39)); }, "Overflow\n", -LARGEST},
      // A square overflows first: the sign is lost.
      {"(-2)^129", [] { return double(single_power(-2, 129)); }, "Overflow\n", LARGEST},
      {"(-2)^1001", [] { return double(single_power(-2, 1001)); }, "Overflow\n", LARGEST},
      {"(-0.5)^-1001", [] { return double(single_power(-0.5f, -1001)); }, "Overflow\n", LARGEST},
      // Below GW-BASIC's smallest number.
      {"2^-128", [] { return double(single_power(2, -128)); }, "", 0x1p-128},
      {"2^-129", [] { return double(single_power(2, -129)); }, "", 0},
      {"EXP(-89)", [] { return double(single_exp(-89)); }, "", 0},
      // DOUBLE functions in single precision, their argument cut to SINGLE first.
      {"0#^-1#", [] { return double_power(0, -1); }, "Division by zero\n", LARGEST},
      {"EXP(100#)", [] { return double_exp(100); }, "Overflow\n", LARGEST},
      {"SQR(2#)", [] { return double_sqr(2); }, "", 1.41421356237f},
      {"2#^0.5#", [] { return double_power(2, 0.5); }, "", 1.41421356237f},
      {"LOG(1.00000005#)", [] { return double_log(1.00000005); }, "", 0},
      {"ATN(1#)", [] { return double_atn(1); }, "", 0.785398163397f},
      // An angle too large for GW-BASIC.
      {"SIN(1E17)", [] { return double(single_sin(1e17f)); }, "", 0},
      {"COS(-1E17)", [] { return double(single_cos(-1e17f)); }, "", 1},
      {"TAN(6E16)", [] { return double(single_tan(6e16f)); }, "", 0},
      {"SIN(1D17)", [] { return double_sin(1e17); }, "", 0},
  };
  for (const GwCase& c : cases) {
    next_row();
    number_dialect_set(NUMBER_DIALECT_GW);
    EXPECT_TRUE(same_number(c.call(), c.expected)) << c.what;
    EXPECT_EQ(Messages, c.messages) << c.what;
    EXPECT_EQ(pending_error(), 0) << c.what;
  }
}

// The warning and the largest number are GW-BASIC's way without ON ERROR; with a handler the
// overflow is an error it can trap.
TEST_F(NumberFunctionsGw, OverflowUnderAnErrorHandlerIsError6) {
  number_dialect_set(NUMBER_DIALECT_GW);
  ErrorHandlerActive = 1;
  EXPECT_EQ(single_exp(100), 0);
  EXPECT_EQ(pending_error(), 6);
  EXPECT_EQ(Messages, "");
}

// QBasic's trigonometry has no such limit.
TEST_F(SingleFunctions, LargeAnglesKeepTheirSine) {
  EXPECT_NE(single_sin(1e17f), 0);
  EXPECT_NE(single_tan(1e17f), 0);
}
