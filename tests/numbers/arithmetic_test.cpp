// The checked arithmetic of the four numeric types at the edges of their ranges: overflow is
// error 6, a division by zero the critical error 11, and GW-BASIC's dialect goes on with its
// largest numbers (checked against GW-BASIC's own output) after printing the warning.
#include "tests/numbers/numbers_testing.h"

#include <cfloat>

using namespace numbers_testing;

namespace {

using IntegerArithmetic = Fresh;
using LongArithmetic = Fresh;
using NumberArithmetic = Fresh;
using NumberArithmeticGw = Fresh;
using NumberDivisionByZero = Fresh;

// One row for an INTEGER or LONG operation. The call is widened to int64_t so both types share the
// row type. The row gives the result the call must return and the error it must leave pending, 0
// for none.
struct WholeCase {
  const char* what;
  // A captureless lambda converts to this plain function pointer, so each row's operands live
  // inside its lambda.
  int64_t (*call)();
  int64_t expected;
  int32_t error;
};

// A floating row needs no expected value or error, because every row of its test must give 0 with
// error 6.
struct ValueCase {
  const char* what;
  double (*call)();
};

// A row run in GW-BASIC's dialect: the text the message hook records, one line per message, and
// the number the call goes on with, compared bit for bit.
struct GwCase {
  const char* what;
  double (*call)();
  const char* messages;
  double expected;
};

// Clears the pending error, the event flag and the messages before each row, so an error left by
// one row cannot pass for the next row's. The call is qualified because this free function is not
// a member of the fixture.
void check_whole(const WholeCase* begin, const WholeCase* end) {
  for (const WholeCase* c = begin; c != end; ++c) {
    Fresh::next_row();
    EXPECT_EQ(c->call(), c->expected) << c->what;
    EXPECT_EQ(pending_error(), c->error) << c->what;
  }
}

}  // namespace

TEST_F(IntegerArithmetic, OverflowIsError6AndGivesZero) {
  const WholeCase cases[] = {
      {"32767 + 1", [] { return int64_t(integer_add(32767, 1)); }, 0, 6},
      {"32767 + -1", [] { return int64_t(integer_add(32767, -1)); }, 32766, 0},
      {"-32768 - 1", [] { return int64_t(integer_subtract(-32768, 1)); }, 0, 6},
      {"-32767 - 1", [] { return int64_t(integer_subtract(-32767, 1)); }, -32768, 0},
      {"181 * 181", [] { return int64_t(integer_multiply(181, 181)); }, 32761, 0},
      {"182 * 181", [] { return int64_t(integer_multiply(182, 181)); }, 0, 6},
      {"-256 * 128", [] { return int64_t(integer_multiply(-256, 128)); }, -32768, 0},
      {"-(-32768)", [] { return int64_t(integer_negate(-32768)); }, 0, 6},
      {"ABS(-32768)", [] { return int64_t(integer_abs(-32768)); }, 0, 6},
      {"ABS(-32767)", [] { return int64_t(integer_abs(-32767)); }, 32767, 0},
      {"-32768 \\ -1", [] { return int64_t(integer_divide(-32768, -1)); }, 0, 6},
      {"-7 \\ 2", [] { return int64_t(integer_divide(-7, 2)); }, -3, 0},
      {"7 MOD -2", [] { return int64_t(integer_modulo(7, -2)); }, 1, 0},
      {"-7 MOD 2", [] { return int64_t(integer_modulo(-7, 2)); }, -1, 0},
      {"-32768 MOD -1", [] { return int64_t(integer_modulo(-32768, -1)); }, 0, 0},
  };
  check_whole(std::begin(cases), std::end(cases));
}

// 46341*46341 = 2147488281 passes INT32_MAX, while 46340*-46340 = -2147395600 stays inside the
// range.
TEST_F(LongArithmetic, OverflowIsError6AndGivesZero) {
  const WholeCase cases[] = {
      {"2147483647 + 1", [] { return int64_t(long_add(INT32_MAX, 1)); }, 0, 6},
      {"-2147483648 - 1", [] { return int64_t(long_subtract(INT32_MIN, 1)); }, 0, 6},
      {"46341 * 46341", [] { return int64_t(long_multiply(46341, 46341)); }, 0, 6},
      {"46340 * -46340", [] { return int64_t(long_multiply(46340, -46340)); }, -2147395600, 0},
      {"-(-2147483648)", [] { return int64_t(long_negate(INT32_MIN)); }, 0, 6},
      {"ABS(-2147483648)", [] { return int64_t(long_abs(INT32_MIN)); }, 0, 6},
      {"-2147483648 \\ -1", [] { return int64_t(long_divide(INT32_MIN, -1)); }, 0, 6},
      {"-7 \\ 2", [] { return int64_t(long_divide(-7, 2)); }, -3, 0},
      {"-2147483648 MOD -1", [] { return int64_t(long_modulo(INT32_MIN, -1)); }, 0, 0},
      {"-7 MOD 2", [] { return int64_t(long_modulo(-7, 2)); }, -1, 0},
  };
  check_whole(std::begin(cases), std::end(cases));
}

// Runs in the QBasic dialect that SetUp selects.
TEST_F(NumberArithmetic, FloatingOverflowIsError6InQbasic) {
  const ValueCase cases[] = {
      {"3E38 + 3E38", [] { return double(single_add(3e38f, 3e38f)); }},
      {"-1E38 * 10", [] { return double(single_multiply(-1e38f, 10)); }},
      {"1E38 / 1E-10", [] { return double(single_divide(1e38f, 1e-10f)); }},
      {"1D308 * 10", [] { return double_multiply(1e308, 10); }},
      {"-1D308 - 1D308", [] { return double_subtract(-1e308, 1e308); }},
  };
  for (const ValueCase& c : cases) {
    next_row();
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(pending_error(), 6) << c.what;
  }
}

// Both overflow and division by zero print their warning and leave no error pending. The result is
// the type's largest number with the result's sign, and 0/0 counts as positive.
TEST_F(NumberArithmeticGw, GoesOnWithTheLargestNumberAfterTheWarning) {
  // Both constants are held as double, so a widened SINGLE result compares exactly with them.
  const double SINGLE = GW_SINGLE_LARGEST, DOUBLE = GW_DOUBLE_LARGEST;
  const GwCase cases[] = {
      {"-1E38 * 10", [] { return double(single_multiply(-1e38f, 10)); }, "Overflow\n", -SINGLE},
      {"3E38 + 3E38", [] { return double(single_add(3e38f, 3e38f)); }, "Overflow\n", SINGLE},
      {"1 / 0", [] { return double(single_divide(1, 0)); }, "Division by zero\n", SINGLE},
      {"-1 / 0", [] { return double(single_divide(-1, 0)); }, "Division by zero\n", -SINGLE},
      {"0 / 0", [] { return double(single_divide(0, 0)); }, "Division by zero\n", SINGLE},
      {"1# / 0#", [] { return double_divide(1, 0); }, "Division by zero\n", DOUBLE},
      {"-1D308 * 10#", [] { return double_multiply(-1e308, 10); }, "Overflow\n", -DOUBLE},
      // GW-BASIC shows the halved largest DOUBLE as 8.507059173023462D+37, which is 2^126.
      {"(1# / 0#) / 2", [] { return double_divide(double_divide(1, 0), 2); },
       "Division by zero\n", 0x1p126},
      // A whole division's largest number does not fit its type: the type's largest stands in.
      {"5 \\ 0", [] { return double(integer_divide(5, 0)); }, "Division by zero\n", 32767},
      {"-5 \\ 0", [] { return double(integer_divide(-5, 0)); }, "Division by zero\n", -32768},
      {"5 MOD 0", [] { return double(integer_modulo(5, 0)); }, "Division by zero\n", 32767},
      {"-5& \\ 0", [] { return double(long_divide(-5, 0)); }, "Division by zero\n", INT32_MIN},
  };
  for (const GwCase& c : cases) {
    next_row();
    // The dialect is set again on each row. TearDown puts QBasic's back after the test.
    number_dialect_set(NUMBER_DIALECT_GW);
    EXPECT_TRUE(same_number(c.call(), c.expected)) << c.what;
    EXPECT_EQ(Messages, c.messages) << c.what;
    EXPECT_EQ(pending_error(), 0) << c.what;
  }
}

// GW-BASIC's largest SINGLE is 2^127 less a unit in its 24th bit: widened to DOUBLE, GW-BASIC
// shows it as 1.701411733192644D+38, not the nearest SINGLE to the text 1.701412E+38.
TEST_F(NumberArithmeticGw, LargestSingleIsGwBasicsOwn) {
  // 1E38*10 overflows. The literal is GW_SINGLE_LARGEST widened, 2^127 - 2^103.
  number_dialect_set(NUMBER_DIALECT_GW);
  EXPECT_TRUE(same_number(single_multiply(1e38f, 10), 1.7014117331926443e38));
}

// Only floating results take the warning: INTEGER overflow is still error 6 in this dialect, with
// no message.
TEST_F(NumberArithmeticGw, IntegerOverflowStaysAnError) {
  number_dialect_set(NUMBER_DIALECT_GW);
  EXPECT_EQ(integer_add(32767, 1), 0);
  EXPECT_EQ(pending_error(), 6);
  EXPECT_EQ(Messages, "");
}

// The statement's first error stands: a later overflow neither warns nor replaces it.
TEST_F(NumberArithmeticGw, PendingErrorSilencesTheWarning) {
  number_dialect_set(NUMBER_DIALECT_GW);
  // Error 5 is already pending when both operations below would otherwise warn. Each gives 0 and
  // leaves the 5 in place.
  store_release(PendingError, 5);
  EXPECT_EQ(single_multiply(1e38f, 1e38f), 0);
  EXPECT_EQ(single_divide(1, 0), 0);
  EXPECT_EQ(pending_error(), 5);
  EXPECT_EQ(Messages, "");
}

// Error 11 is critical in this run-time: its box, then the end of the process.
TEST_F(NumberDivisionByZero, EndsTheProcessInQbasic) {
  // Each call returns nothing, because the process is expected to end inside it.
  struct Case {
    const char* what;
    void (*call)();
  } cases[] = {
      {"5 \\ 0", [] { integer_divide(5, 0); }},
      {"5& MOD 0", [] { long_modulo(5, 0); }},
      {"1 / 0", [] { single_divide(1, 0); }},
      {"1# / 0#", [] { double_divide(1, 0); }},
  };
  for (const Case& c : cases) {
    // EXPECT_EXIT runs the block in a child process. The hook is set inside the block so the
    // child's box goes to stderr. There the matcher looks for "Division by zero" after an exit
    // with code 0.
    EXPECT_EXIT(
        {
          platform_message_box_hook_set(box_to_stderr);
          c.call();
        },
        testing::ExitedWithCode(0), "Division by zero")
        << c.what;
  }
}
