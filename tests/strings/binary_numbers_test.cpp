// Numbers as record bytes: MKI$, MKL$, MKS$, MKD$ and CVI, CVL, CVS, CVD in IEEE form, and
// the old interpreter's floating format, whose bytes for well-known values are tabled here.
#include "runtime/strings/binary_numbers.h"
#include "tests/strings/strings_testing.h"

#include <cmath>
#include <limits>

using namespace strings_testing;

namespace {

// Formats each byte as two uppercase hex digits and a space, so {0x02, 0x01} becomes "02 01 ";
// comparing these strings makes a failing check print both byte sequences instead of raw
// characters.
std::string hex(const uint8_t* bytes, size_t n) {
  std::string out;
  char piece[4];
  for (size_t i = 0; i < n; ++i) {
    // piece holds exactly "XX " plus the terminating NUL, and "%02X" of a uint8_t never needs more
    // than two digits.
    std::snprintf(piece, sizeof piece, "%02X ", bytes[i]);
    out += piece;
  }
  return out;
}

}  // namespace

using BinaryNumbersTest = FreshStrings;

// Each row is checked both ways: the value must encode to the tabled bytes, and the tabled bytes
// must decode to exactly the value. The ldexp row gives the same bytes that the out-of-range test
// expects for the largest float.
TEST(OldFloatFormat, SinglesHaveTheirKnownBytesAndComeBackExactly) {
  struct Case {
    float value;
    uint8_t bytes[4];
  } cases[] = {
      {0.0f, {0x00, 0x00, 0x00, 0x00}},  {1.0f, {0x00, 0x00, 0x00, 0x81}},
      {-1.0f, {0x00, 0x00, 0x80, 0x81}}, {0.5f, {0x00, 0x00, 0x00, 0x80}},
      {10.0f, {0x00, 0x00, 0x20, 0x84}}, {0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},
      {-2.5f, {0x00, 0x00, 0xA0, 0x82}}, {std::ldexp(16777215.0f, 103), {0xFF, 0xFF, 0x7F, 0xFF}},
  };
  for (const Case& c : cases) {
    uint8_t out[4];
    old_single_bytes(c.value, out);
    EXPECT_EQ(hex(out, 4), hex(c.bytes, 4)) << c.value;
    // Plain EXPECT_EQ on floats, not a tolerance, so any rounding in the decoder fails the row.
    EXPECT_EQ(old_single_value(c.bytes), c.value) << hex(c.bytes, 4);
  }
}

// The same two-way check on the 8-byte form; bit-exact equality is required in both directions.
TEST(OldFloatFormat, DoublesKeepEveryBitAndRoundTheLongerMantissa) {
  struct Case {
    double value;
    uint8_t bytes[8];
  } cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {-0.75, {0, 0, 0, 0, 0, 0, 0xC0, 0x80}},
      {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
      {1e10, {0, 0, 0, 0, 0xF9, 0x02, 0x15, 0xA2}},
  };
  for (const Case& c : cases) {
    uint8_t out[8];
    old_double_bytes(c.value, out);
    EXPECT_EQ(hex(out, 8), hex(c.bytes, 8)) << c.value;
    EXPECT_EQ(old_double_value(c.bytes), c.value) << hex(c.bytes, 8);
  }
  // The old interpreter's own 0.1 has three more bits: they round to the nearest DOUBLE.
  const uint8_t own[8] = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D};
  // These bytes differ from the tabled 0.1 row only in the first byte, yet must decode to the same
  // DOUBLE, so decoding rounds instead of requiring the exact bytes the encoder writes.
  EXPECT_EQ(old_double_value(own), 0.1);
}

// No error is checked here: out-of-range values are clamped, not rejected. 1e-39f is below float's
// smallest normal value but not zero, and it still encodes as all zeros.
TEST(OldFloatFormat, ValuesOutsideItsRangeBecomeItsLargestOrZero) {
  uint8_t out[4];
  old_single_bytes(std::numeric_limits<float>::max(), out);
  EXPECT_EQ(hex(out, 4), "FF FF 7F FF ");
  old_single_bytes(-std::numeric_limits<float>::infinity(), out);
  EXPECT_EQ(hex(out, 4), "FF FF FF FF ");
  old_single_bytes(1e-39f, out);
  EXPECT_EQ(hex(out, 4), "00 00 00 00 ");
  uint8_t wide[8];
  old_double_bytes(1e300, wide);
  EXPECT_EQ(hex(wide, 8), "FF FF FF FF FF FF 7F FF ");
}

// The MK results are all built in the array initializer before the loop, so each is still a live
// temporary when checked. MKI$(258) shows the byte order: 258 is 0x0102 and comes out low byte
// first as "\x02\x01"; MKI$(-2) is 0xFFFE in two's complement.
TEST_F(BinaryNumbersTest, MakeAndConvertBackAreInverses) {
  struct Case {
    const char* what;
    BasicString* made;
    std::string bytes;
  } cases[] = {
      {"MKI$(-2)", string_mki(-2), std::string("\xFE\xFF", 2)},
      {"MKI$(258)", string_mki(258), std::string("\x02\x01", 2)},
      {"MKL$(100000)", string_mkl(100000), std::string("\xA0\x86\x01\x00", 4)},
      {"MKS$(1)", string_mks(1.0f), std::string("\x00\x00\x80\x3F", 4)},
      {"MKD$(-2)", string_mkd(-2.0), std::string("\x00\x00\x00\x00\x00\x00\x00\xC0", 8)},
      {"old MKS$(1)", string_mks_old(1.0f), std::string("\x00\x00\x00\x81", 4)},
      {"old MKD$(-0.75)", string_mkd_old(-0.75), std::string("\x00\x00\x00\x00\x00\x00\xC0\x80", 8)},
  };
  for (const Case& c : cases) {
    // The expected strings are built with explicit lengths because several contain NUL bytes.
    EXPECT_EQ(text(c.made), c.bytes) << c.what;
    EXPECT_EQ(c.made->is_temporary, 1) << c.what;
  }
  EXPECT_EQ(string_cvi(temporary(cases[0].bytes)), -2);
  // Trailing bytes past the number's width are ignored, not an error.
  EXPECT_EQ(string_cvi(temporary(cases[1].bytes + "extra")), 258) << "only the first bytes count";
  EXPECT_EQ(string_cvl(temporary(cases[2].bytes)), 100000);
  EXPECT_EQ(string_cvs(temporary(cases[3].bytes)), 1.0f);
  EXPECT_EQ(string_cvd(temporary(cases[4].bytes)), -2.0);
  EXPECT_EQ(string_cvs_old(temporary(cases[5].bytes)), 1.0f);
  EXPECT_EQ(string_cvd_old(temporary(cases[6].bytes)), -0.75);
  EXPECT_EQ(load_acquire(PendingError), 0);
  // The heap list can only be empty here if every CV call released its temporary operand and this
  // sweep freed the MK results.
  string_release_temporaries(1, 0);
  EXPECT_EQ(HeapStringList.count, 0) << "the conversions consumed their operands";
}

// Every row is evaluated in the initializer, so all six calls run before any check. Each must
// return 0 rather than read past the operand's end.
TEST_F(BinaryNumbersTest, AStringShorterThanTheNumberIsAnIllegalFunctionCall) {
  struct Case {
    const char* what;
    double value;
  } cases[] = {
      {"CVI of 1 byte", double(string_cvi(temporary("a")))},
      {"CVL of 3 bytes", double(string_cvl(temporary("abc")))},
      {"CVS of nothing", double(string_cvs(temporary("")))},
      {"CVD of 7 bytes", string_cvd(temporary("1234567"))},
      {"old CVS of 2 bytes", double(string_cvs_old(temporary("ab")))},
      {"old CVD of 4 bytes", string_cvd_old(temporary("abcd"))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, 0.0) << c.what;
  // Checked once after all six calls: the error stays pending; later calls do not clear it.
  EXPECT_EQ(load_acquire(PendingError), 5);
  // Even a call that fails still releases its temporary operand.
  EXPECT_EQ(HeapStringList.count, 0) << "consumed even when too short";
}
