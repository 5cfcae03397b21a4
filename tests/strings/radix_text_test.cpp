// HEX$ and OCT$ of INTEGER and LONG bit patterns: upper case, no leading zeros, "0" for 0.
#include "runtime/strings/numbers.h"
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using RadixText = FreshStrings;

TEST_F(RadixText, DigitsOfEveryWidthAndBase) {
  struct Case {
    uint32_t value;
    const char *hex16, *hex32, *octal16, *octal32;
  } cases[] = {
      {0, "0", "0", "0", "0"},
      {7, "7", "7", "7", "7"},
      {8, "8", "8", "10", "10"},
      {255, "FF", "FF", "377", "377"},
      {0x7FFF, "7FFF", "7FFF", "77777", "77777"},
      {0xFFFF, "FFFF", "FFFF", "177777", "177777"},     // HEX$(-1) of an INTEGER
      {0x1ABCD, "ABCD", "1ABCD", "125715", "325715"},  // an INTEGER keeps 16 bits
      {0x80000000, "0", "80000000", "0", "20000000000"},
      {0xFFFFFFFF, "FFFF", "FFFFFFFF", "177777", "37777777777"},  // HEX$(-1&)
  };
  for (const Case& c : cases) {
    const uint16_t low = uint16_t(c.value);
    EXPECT_EQ(text(text_hex16(low)), c.hex16) << c.value;
    EXPECT_EQ(text(text_hex32(c.value)), c.hex32) << c.value;
    EXPECT_EQ(text(text_octal16(low)), c.octal16) << c.value;
    EXPECT_EQ(text(text_octal32(c.value)), c.octal32) << c.value;
  }
  EXPECT_EQ(live_temporaries(), int32_t(4 * std::size(cases)));
  EXPECT_EQ(memory_violation(), "");
}
