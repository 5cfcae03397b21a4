// VAL: decimal numbers with blanks anywhere, exponents with E or D, &H/&O/& constants as
// INTEGER or LONG bit patterns, the end of the number, overflow, and rounding from all the
// digits of a long text.
//
// The expectations agree with what PC-BASIC, run as GW-BASIC, prints for the same texts,
// except where this run-time's own rules differ, marked in the rows: DOUBLE's range reaches
// 1.8D+308 where GW-BASIC's ends near 1.7E+38 (and tiny values are kept, not 0); a constant
// of up to 32 bits is a LONG's pattern where GW-BASIC overflows past 16 bits; &O is read
// (PC-BASIC refuses it with error 5); a malformed constant ends where it stops being one
// instead of raising error 5; and a second point ends the number (PC-BASIC skips it,
// reading "1.2.3" as 1.23). PC-BASIC prints a value of 7 digits or fewer as a SINGLE
// ("1E+07", "1.5E-10"), where this run-time's VAL is a DOUBLE shown as one (10000000,
// .00000000015); the values agree.
#include "runtime/strings/numbers.h"
#include "tests/strings/strings_testing.h"

#include <cfloat>
#include <cmath>
#include <limits>

using namespace strings_testing;

using StringValue = FreshStrings;

namespace {

double value_of(const std::string& t) {
  return string_value(string_from_bytes(t.data(), int32_t(t.size())));
}

}  // namespace

TEST_F(StringValue, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    std::string text;
    double expected;
    int32_t error = 0;
  } cases[] = {
      // Blanks, tabs and line feeds are skipped anywhere; other control characters end it.
      {"1 2 3", 123},
      {"  -  12", -12},
      {"2E1 0", 2e10},
      {"1 E 2", 100},
      {"\t5", 5},
      {"5\n6", 56},
      {"\r5", 0},
      {std::string("\0" "5", 2), 0},
      // Signs, points and exponents.
      {"+7", 7},
      {"-.5", -0.5},
      {"- .5", -0.5},
      {"5.", 5},
      {"1.5E3", 1500},
      {"1.5D3", 1500},
      {"1.5d-3", 0.0015},
      {"-1.5e-3", -0.0015},
      {"1E", 1},
      {"1E+", 1},
      {"1E-", 1},
      {"00012", 12},
      {".000000000123", 1.23e-10},
      {"1E7", 1e7},
      {"0.1", 0.1},
      {"3.1415926535897932", 3.1415926535897932},
      {"12345678901234567890", 12345678901234567890.0},
      // Where the number ends.
      {"12abc", 12},
      {"1,000", 1},
      {"1E2E3", 100},
      {"1E2.5", 100},
      {"1e5e", 100000},
      {"1#", 1},
      {"1&", 1},
      {"1.2.3", 1.2},  // PC-BASIC: 1.23
      {"..5", 0},      // PC-BASIC: .5
      // No number at all.
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"-.", 0},
      {"--5", 0},
      {"+-5", 0},
      {".e5", 0},  // PC-BASIC: 1.469368E-34
      {"e5", 0},   // PC-BASIC: 1.469368E-34
      // Constants: 16 bits are an INTEGER's pattern, up to 32 a LONG's.
      {"&HFFFF", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&h1f", 31},
      {"&H 1F", 31},
      {"& H1F", 31},  // PC-BASIC: error 5
      {"&777", 511},
      {"& 17", 15},
      {"&177777", -1},
      {"&O177777", -1},  // PC-BASIC: error 5 for every &O text
      {"&o17", 15},      // PC-BASIC: error 5
      {"&H10000", 65536},       // PC-BASIC: error 6
      {"&HFFFF&", 65535},       // the LONG suffix; PC-BASIC: error 5
      {"&HFFFFFFFF", -1},       // PC-BASIC: error 6
      {"&H7FFFFFFF", 2147483647},
      {"&37777777777", -1},     // PC-BASIC: error 6
      {"&H100000000", 0, 6},
      {"&HFFFFFFFFFFFFFFFFFFFF", 0, 6},
      {"&", 0},
      {"&H", 0},
      {"&O", 0},     // PC-BASIC: error 5
      {"&HG", 0},    // PC-BASIC: error 5
      {"&H1G", 1},   // PC-BASIC: error 5
      {"&8", 0},     // PC-BASIC: error 5
      {"&H-10", 0},  // PC-BASIC: -16
      {"-&H10", 0},
      {" &H10", 16},
      // DOUBLE's range.
      {"1e38", 1e38},
      {"1e39", 1e39},    // PC-BASIC: error 6
      {"1d308", 1e308},  // PC-BASIC: error 6
      {"1d309", 0, 6},
      {"-1e309", 0, 6},
      {"1e-39", 1e-39},  // PC-BASIC: 0
      {"1e-400", 0},
      {"-1e-400", 0},
      {"1.7976931348623157e308", DBL_MAX},
      {"1.7976931348623159e308", 0, 6},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
      {"1e99999999999999999999", 0, 6},
      {"1e-99999999999999999999", 0},
      {"0e999999", 0},
  };
  for (const Case& c : cases) {
    store_release(PendingError, 0);
    const double v = value_of(c.text);
    EXPECT_EQ(v, c.expected) << "VAL(\"" << c.text << "\")";
    EXPECT_FALSE(std::signbit(v) && v == 0) << "no negative zero, VAL(\"" << c.text << "\")";
    EXPECT_EQ(load_acquire(PendingError), c.error) << "VAL(\"" << c.text << "\")";
    string_release_temporaries(1, 0);
  }
}

TEST_F(StringValue, RoundsOnceFromAllTheDigitsOfALongText) {
  // 1 + 2^-53 lies half-way between 1 and the next DOUBLE: ties go to the even one, 1,
  // unless any digit further on, however far, is not zero.
  const std::string half_way = "1.00000000000000011102230246251565404236316680908203125";
  const double next = std::nextafter(1.0, 2.0);
  struct Case {
    std::string what, text;
    double expected;
    int32_t error = 0;
  } cases[] = {
      {"half-way", half_way, 1.0},
      {"half-way and a late 1", half_way + std::string(1000, '0') + "1", next},
      {"half-way and late zeros", half_way + std::string(1000, '0'), 1.0},
      {"leading zeros", std::string(1000, '0') + "1.5", 1.5},
      {"zeros after the point", "." + std::string(1000, '0') + "1e1005", 1e4},
      {"a thousand whole digits", "1" + std::string(1000, '0'), 0, 6},
      {"brought back by the exponent", "1" + std::string(1000, '0') + "e-1000", 1},
      {"blanks between the digits", "1" + std::string(1000, ' ') + "2", 12},
      {"a far point brought back", "." + std::string(500000, '0') + "1e500000", 0.1},
      {"a far point and a farther exponent", "." + std::string(500000, '0') + "1e500310", 0, 6},
  };
  for (const Case& c : cases) {
    store_release(PendingError, 0);
    EXPECT_EQ(value_of(c.text), c.expected) << c.what;
    EXPECT_EQ(load_acquire(PendingError), c.error) << c.what;
    string_release_temporaries(1, 0);
  }
}

TEST_F(StringValue, LeavesItsOperandAlive) {
  BasicString* t = temporary("42");
  EXPECT_EQ(string_value(t), 42);
  EXPECT_EQ(t->is_temporary, 1);
  EXPECT_EQ(text(t), "42");
  EXPECT_EQ(live_temporaries(), 1);
}
