// PRINT's text of a number: STR$'s text and one space, in one new temporary.
#include "runtime/strings/numbers.h"
#include "tests/strings/strings_testing.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>

using namespace strings_testing;

using NumberPrint = FreshStrings;

// Each case starts from fresh memory. Exactly one new descriptor and one heap list slot show that
// the digits and the space were built into a single temporary, with no intermediate string left.
TEST_F(NumberPrint, SignPositionTextAndOneSpaceInOneNewTemporary) {
  struct Case {
    const char* what;
    std::function<BasicString*()> convert;
    const char* text;
  } cases[] = {
      {"integer", [] { return text_for_print_int16(-32768); }, "-32768 "},
      {"integer zero", [] { return text_for_print_int16(0); }, " 0 "},
      {"long", [] { return text_for_print_int32(2147483647); }, " 2147483647 "},
      {"single", [] { return text_for_print_single(12345678.0f); }, " 1.234568E+07 "},
      {"single fraction", [] { return text_for_print_single(-0.5f); }, "-.5 "},
      {"double", [] { return text_for_print_double(-DBL_MAX); }, "-1.797693134862316D+308 "},
      {"double whole", [] { return text_for_print_double(1e15); }, " 1000000000000000 "},
      {"GW single", [] { return text_for_print_single_gw(std::ldexp(12243382.0f, -24)); },
       " .7297625 "},
      {"GW double", [] { return text_for_print_double_gw(-1e-6); }, "-.0000001 "},
  };
  for (const Case& c : cases) {
    fresh();
    const size_t descriptors = live_descriptors();
    BasicString* s = c.convert();
    EXPECT_EQ(text(s), c.text) << c.what;
    EXPECT_EQ(s->is_temporary, 1) << c.what;
    EXPECT_EQ(live_descriptors(), descriptors + 1) << "one string made, " << c.what;
    EXPECT_EQ(live_slots(HeapStringList), 1) << c.what;
    EXPECT_EQ(memory_violation(), "") << c.what;
  }
}

TEST_F(NumberPrint, AgreesWithStrAndASpaceOverRandomValues) {
  std::mt19937_64 rng(0x9121D);
  for (int i = 0; i < 20000; ++i) {
    // One draw feeds every width: the low 16 bits give the INTEGER, the low 32 bits the LONG, the
    // high 32 bits the SINGLE's bit pattern, and all 64 bits the DOUBLE.
    const uint64_t bits = rng();
    const int32_t long_value = int32_t(uint32_t(bits));
    float single;
    double dbl;
    const uint32_t single_bits = uint32_t(bits >> 32);
    std::memcpy(&single, &single_bits, sizeof single);
    std::memcpy(&dbl, &bits, sizeof dbl);
    // A draw is skipped when either pattern is an infinity or a NaN.
    if (!std::isfinite(single) || !std::isfinite(dbl)) continue;
    EXPECT_EQ(text(text_for_print_int16(int16_t(bits))), text(text_from_int16(int16_t(bits))) + " ");
    EXPECT_EQ(text(text_for_print_int32(long_value)), text(text_from_int32(long_value)) + " ");
    EXPECT_EQ(text(text_for_print_single(single)), text(text_from_single(single)) + " ");
    EXPECT_EQ(text(text_for_print_double(dbl)), text(text_from_double(dbl)) + " ");
    EXPECT_EQ(text(text_for_print_single_gw(single)), text(text_from_single_gw(single)) + " ");
    if (std::fabs(dbl) < 1e38 && std::fabs(dbl) > 1e-38) {  // GW-BASIC's range: quick
      EXPECT_EQ(text(text_for_print_double_gw(dbl)), text(text_from_double_gw(dbl)) + " ");
    }
    // The temporaries made in this round are released, so 20000 rounds do not pile up strings in
    // memory.
    string_release_temporaries(1, 0);
  }
}
