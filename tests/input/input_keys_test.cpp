// INPUT driven by keys through key_down/key_up and INKEY$: what the variable holds and what
// the screen row shows after the keys and Enter, for every kind of variable.
#include "tests/input/input_testing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using namespace input_testing;

namespace {

class InputKeys : public ::testing::Test {
 protected:
  void SetUp() override { input_fresh(); }
  // Clears the wait hook so that a hook a test installs does not reach the next test.
  void TearDown() override { InputWaitHook = nullptr; }

  // Prints "? ", points entry 1 at storage filled with 0xAA and types the keys.
  std::vector<uint8_t> type_number(uint32_t type, const std::vector<int32_t>& keys,
                                   size_t stored_bytes) {
    // Printed without a new line, so the entry starts at column 3 of row 1 and the row then reads
    // "? " followed by the accepted keys.
    print("? ", false);
    // Fills the storage with 0xAA so that bytes the entry cleared or stored can be told apart from
    // untouched ones. EntryClearsTheSizeOfTheVariableOnly depends on this.
    std::memset(storage_, 0xAA, sizeof storage_);
    variable_set(1, storage_, type);
    // Types the keys and then Enter into entry 1, which is the only variable.
    input_type(keys, 1);
    // Returns only as many bytes as the expected value has. A stored_bytes of 0 gives an empty
    // vector, and the caller then reads storage_ itself.
    return std::vector<uint8_t>(storage_, storage_ + stored_bytes);
  }

  // Holds 32 bytes, the most that any type clears (INPUT_EXTENDED). The alignment suits the widest
  // stores made into it.
  alignas(16) uint8_t storage_[32];
};

// A field type is its width in bits, with INPUT_TYPE_UNSIGNED or'ed in for unsigned fields.
constexpr uint32_t INT8 = 8, UINT8 = INPUT_TYPE_UNSIGNED | 8, UINT16 = INPUT_TYPE_UNSIGNED | 16;
constexpr uint32_t INT64 = 64, UINT64 = INPUT_TYPE_UNSIGNED | 64, UINT32 = INPUT_TYPE_UNSIGNED | 32;

// A keystroke that would make the text invalid or out of range is dropped as if never typed. For
// example, INTEGER "32768": after "3276" the 8 would give 32768 > 32767, so the row shows "? 3276"
// and the variable holds 3276.
TEST_F(InputKeys, NumericFieldsKeepOnlyAcceptableKeystrokes) {
  struct Case {
    const char* name;
    uint32_t type;
    std::vector<int32_t> keys;
    std::string row;                // row 1 afterwards
    std::vector<uint8_t> expected;  // the variable's bytes
  } cases[] = {
      {"SINGLE 12a", INPUT_SINGLE, K("12a"), "? 12", bytes_of(12.0f)},
      {"SINGLE 1.5E3", INPUT_SINGLE, K("1.5E3"), "? 1.5E3", bytes_of(1500.0f)},
      {"SINGLE comma with one variable", INPUT_SINGLE, K("1,5"), "? 15", bytes_of(15.0f)},
      {"SINGLE 0.1", INPUT_SINGLE, K("0.1"), "? 0.1", bytes_of(0.1f)},
      {"SINGLE largest", INPUT_SINGLE, K("3.4028235E38"), "? 3.4028235E38", bytes_of(FLT_MAX)},
      {"SINGLE 3.5E38 refused at the 8", INPUT_SINGLE, K("3.5E38"), "? 3.5E3", bytes_of(3500.0f)},
      {"SINGLE 1E-45", INPUT_SINGLE, K("1E-45"), "? 1E-45",
       bytes_of(std::numeric_limits<float>::denorm_min())},
      {"SINGLE 1.3E-45 refused at the last 5", INPUT_SINGLE, K("1.3E-45"), "? 1.3E-4",
       bytes_of(1.3e-4f)},
      {"SINGLE nine digits with a fraction", INPUT_SINGLE, K("1.23456789"), "? 1.2345678",
       bytes_of(1.2345678f)},
      {"SINGLE refuses D", INPUT_SINGLE, K("1D5"), "? 15", bytes_of(15.0f)},
      {"SINGLE minus alone", INPUT_SINGLE, K("-"), "? -", bytes_of(0.0f)},
      {"SINGLE exponent after zero fraction", INPUT_SINGLE, K("0.0E5"), "? 0.05", bytes_of(0.05f)},
      {"SINGLE overflowing digits refused", INPUT_SINGLE, K("3.4028236E38"), "? 3.4028236E3",
       bytes_of(3402.8236f)},
      {"SINGLE &H", INPUT_SINGLE, K("&H10"), "? &H10", bytes_of(16.0f)},
      {"DOUBLE 1D5", INPUT_DOUBLE, K("1D5"), "? 1D5", bytes_of(100000.0)},
      {"DOUBLE seventeen digits", INPUT_DOUBLE, K("1.2345678901234567"), "? 1.234567890123456",
       bytes_of(1.234567890123456)},
      {"DOUBLE near the largest", INPUT_DOUBLE, K("1.797693134862315E308"),
       "? 1.797693134862315E308", bytes_of(1.797693134862315e308)},
      {"DOUBLE &HFFFFFFFFFFFFFFFF", INPUT_DOUBLE, K("&HFFFFFFFFFFFFFFFF"), "? &HFFFFFFFFFFFFFFFF",
       bytes_of(18446744073709551615.0)},
      {"INTEGER 32767", INPUT_INTEGER, K("32767"), "? 32767", bytes_of(int16_t(32767))},
      {"INTEGER 32768 refused at the 8", INPUT_INTEGER, K("32768"), "? 3276",
       bytes_of(int16_t(3276))},
      {"INTEGER -32768", INPUT_INTEGER, K("-32768"), "? -32768", bytes_of(int16_t(-32768))},
      {"INTEGER &HFFFF", INPUT_INTEGER, K("&HFFFF"), "? &HFFFF", bytes_of(int16_t(-1))},
      {"INTEGER &H10000", INPUT_INTEGER, K("&H10000"), "? &H1000", bytes_of(int16_t(4096))},
      {"INTEGER 007", INPUT_INTEGER, K("007"), "? 0", bytes_of(int16_t(0))},
      {"INTEGER leading zeros in hex count", INPUT_INTEGER, K("&H00001"), "? &H0000",
       bytes_of(int16_t(0))},
      {"INTEGER &O177777", INPUT_INTEGER, K("&O177777"), "? &O177777", bytes_of(int16_t(-1))},
      {"INTEGER -0", INPUT_INTEGER, K("-0"), "? -0", bytes_of(int16_t(0))},
      {"LONG beyond the range", INPUT_LONG, K("2147483648"), "? 214748364",
       bytes_of(int32_t(214748364))},
      {"LONG most negative", INPUT_LONG, K("-2147483648"), "? -2147483648",
       bytes_of(int32_t(INT32_MIN))},
      {"unsigned LONG largest", UINT32, K("4294967295"), "? 4294967295",
       bytes_of(uint32_t(4294967295u))},
      {"unsigned refuses minus", UINT16, K("-5"), "? 5", bytes_of(uint16_t(5))},
      {"BYTE 128 refused", INT8, K("128"), "? 12", bytes_of(int8_t(12))},
      {"BYTE &H80", INT8, K("&H80"), "? &H80", bytes_of(int8_t(-128))},
      {"unsigned BYTE &O400 refused", UINT8, K("&O400"), "? &O40", bytes_of(uint8_t(32))},
      {"INT64 limit", INT64, K("9223372036854775808"), "? 922337203685477580",
       bytes_of(int64_t(922337203685477580))},
      {"INT64 most negative", INT64, K("-9223372036854775808"), "? -9223372036854775808",
       bytes_of(INT64_MIN)},
      {"INT64 smaller digit decides", INT64, K("9199999999999999999"), "? 9199999999999999999",
       bytes_of(int64_t(9199999999999999999))},
      {"UINT64 largest", UINT64, K("18446744073709551615"), "? 18446744073709551615",
       bytes_of(UINT64_MAX)},
      {"UINT64 beyond", UINT64, K("18446744073709551616"), "? 1844674407370955161",
       bytes_of(uint64_t(1844674407370955161u))},
      {"INT64 &H", INT64, K("&HFFFFFFFFFFFFFFFF"), "? &HFFFFFFFFFFFFFFFF", bytes_of(int64_t(-1))},
      {"store nothing", INPUT_INTEGER | INPUT_TYPE_NO_STORE, K("123"), "? 123",
       {0xAA, 0xAA}},
      {"Backspace on the empty line", INPUT_INTEGER, std::vector<int32_t>{BACKSPACE} + K("5"),
       "? 5", bytes_of(int16_t(5))},
      {"Backspace", INPUT_INTEGER, K("12") + std::vector<int32_t>{BACKSPACE} + K("3"), "? 13",
       bytes_of(int16_t(13))},
      {"Enter at once", INPUT_SINGLE, {}, "?", bytes_of(0.0f)},
      {"TAB spaces refused in a number", INPUT_INTEGER, std::vector<int32_t>{TAB} + K("5"), "? 5",
       bytes_of(int16_t(5))},
      {"extended keys have no effect", INPUT_INTEGER,
       {'1', KEY_LEFT, KEY_F1, KEY_DELETE, KEY_HOME, KEY_F12, '2'}, "? 12",
       bytes_of(int16_t(12))},
      {"control codes are ignored", INPUT_INTEGER, {'4', 10, 11, 12, 28, 29, 30, 31, '2'}, "? 42",
       bytes_of(int16_t(42))},
  };
  // SetUp runs once per test, so each case resets the input state itself.
  for (const Case& c : cases) {
    input_fresh();
    // Only the expected value's size is compared. Bytes beyond it stay 0xAA and are not checked
    // here.
    std::vector<uint8_t> got = type_number(c.type, c.keys, c.expected.size());
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(row_text(page0(), 1), c.row) << c.name;
    // After Enter the cursor is on the next row at column 1, whatever was typed.
    EXPECT_EQ(page0()->cursor_row, 2) << c.name;
    EXPECT_EQ(page0()->cursor_column, 1) << c.name;
  }
}

// Entry zeroes exactly the variable's size (1, 2, 4, 8 or 32 bytes). With INPUT_TYPE_NO_STORE it
// zeroes none, and every byte stays 0xAA.
TEST_F(InputKeys, EntryClearsTheSizeOfTheVariableOnly) {
  struct Case {
    uint32_t type;
    size_t cleared;
  } cases[] = {{INT8, 1}, {INPUT_INTEGER, 2}, {INPUT_SINGLE, 4}, {INPUT_DOUBLE, 8},
               {INPUT_EXTENDED, 32}, {INPUT_INTEGER | INPUT_TYPE_NO_STORE, 0}};
  for (const Case& c : cases) {
    input_fresh();
    // No keys, only Enter, so the zeroes come from entry and not from a stored value.
    type_number(c.type, {}, 0);
    for (size_t i = 0; i < sizeof storage_; ++i)
      EXPECT_EQ(storage_[i], i < c.cleared ? 0 : 0xAA) << "type " << c.type << " byte " << i;
  }
}

// "1.5D2" is 150 and is stored as a 10-byte long double. The two bytes after it in the 12-byte
// window stay zero.
TEST_F(InputKeys, ExtendedHoldsTheWidenedDouble) {
  std::vector<uint8_t> got = type_number(INPUT_EXTENDED, K("1.5D2"), 12);
  long double expected = 150.0L;
  // Copying only 10 bytes into a zeroed buffer keeps the long double's padding bytes out of the
  // comparison.
  std::vector<uint8_t> want(12, 0);
  std::memcpy(want.data(), &expected, 10);
  EXPECT_EQ(got, want);
  EXPECT_EQ(row_text(page0(), 1), "? 1.5D2");
}

// The variable is rewritten after every accepted key, not only at Enter. Since between_keys runs
// before each key and before Enter, seen holds 7 values: 0 after entry cleared it, 1 after "1" and
// after ".", 1.5 after "5" and after "E", 1500 after "3", and 1.5 again after Backspace removes
// the "3".
TEST_F(InputKeys, EachKeystrokeStoresTheFieldAtOnce) {
  print("? ", false);
  float value = -1;
  variable_set(1, &value, INPUT_SINGLE);
  std::vector<float> seen;
  Typist t;
  t.keys = K("1.5E3") + std::vector<int32_t>{BACKSPACE};
  t.between_keys = [&] { seen.push_back(value); };
  input_run(t, 1);
  EXPECT_EQ(seen, (std::vector<float>{0, 1, 1, 1.5f, 1.5f, 1500, 1.5f}));  // "1.5E" is 1.5
  EXPECT_EQ(value, 1.5f);
}

// The third argument 0 suppresses the new line at Enter. The cursor stays on row 1 at column 5,
// right after "? 42".
TEST_F(InputKeys, NewLineFlagZeroLeavesTheCursorAfterTheText) {
  print("? ", false);
  int16_t v = 0;
  variable_set(1, &v, INPUT_INTEGER);
  input_type(K("42"), 1, 0);
  EXPECT_EQ(page0()->cursor_row, 1);
  EXPECT_EQ(page0()->cursor_column, 5);
  EXPECT_EQ(v, 42);
}

// While an error is pending, INPUT returns at once. It neither changes the variable nor moves the
// cursor, and it leaves the typed key unread.
TEST_F(InputKeys, PendingErrorDoesNothing) {
  int16_t v = 7;
  variable_set(1, &v, INPUT_INTEGER);
  key_down('5');
  store_release(PendingError, 5);
  input_statement(1, 1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(page0()->cursor_column, 1);
  // Clears the error again so that inkey can return the waiting key.
  store_release(PendingError, 0);
  BasicString* left = inkey();
  EXPECT_EQ(text_of(left), "5");  // the key is still waiting
}

// A count of 0, a negative count or one above INPUT_VARIABLES_MAX sets error 5. input_fresh before
// each case ensures error_take sees only that case's error.
TEST_F(InputKeys, ACountOutsideTheCallBlockIsAnIllegalCall) {
  for (int32_t count : {0, -1, INPUT_VARIABLES_MAX + 1}) {
    input_fresh();
    input_statement(count, 1);
    EXPECT_EQ(error_take(), 5) << count;
  }
}

}  // namespace
