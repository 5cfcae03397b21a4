// GW-BASIC's texts of SINGLE and DOUBLE values: texts GW-BASIC prints for exactly given values
// (mantissa x 2^power), many of them ones where the correctly rounded text differs, and a
// property over random values that the text never strays a whole unit of its last digit.
#include "runtime/strings/number_text_internal.h"
#include "runtime/strings/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string single_gw(float value) {
  char out[TEXT_SINGLE_MAX];
  const int32_t n = text_format_single_gw(value, out);
  EXPECT_LE(n, TEXT_SINGLE_MAX);
  return std::string(out, static_cast<size_t>(n));
}

std::string double_gw(double value) {
  char out[TEXT_DOUBLE_MAX];
  const int32_t n = text_format_double_gw(value, out);
  EXPECT_LE(n, TEXT_DOUBLE_MAX);
  return std::string(out, static_cast<size_t>(n));
}

std::string single_text(float value) {
  char out[TEXT_SINGLE_MAX];
  return std::string(out, static_cast<size_t>(text_format_single(value, out)));
}

std::string double_text(double value) {
  char out[TEXT_DOUBLE_MAX];
  return std::string(out, static_cast<size_t>(text_format_double(value, out)));
}

// A value given exactly, GW-BASIC's text of it, and the correctly rounded text where that
// differs (nullptr where it is the same).
struct Case {
  const char* what;
  int64_t mantissa;
  int32_t power;
  const char* gw;
  const char* rounded;
};

// The number of significant digits a text shows and the exponent of its first one.
void text_digits(const std::string& text, int32_t& count, int32_t& exponent) {
  const size_t letter = text.find_first_of("ED");
  const std::string mantissa = text.substr(0, letter);
  std::string digits;
  int32_t point = -1;
  for (char c : mantissa) {
    if (c == '.') point = static_cast<int32_t>(digits.size());
    if (c >= '0' && c <= '9') digits += c;
  }
  if (point < 0) point = static_cast<int32_t>(digits.size());
  const size_t first = digits.find_first_not_of('0');
  const size_t last = digits.find_last_not_of('0');
  count = static_cast<int32_t>(last - first + 1);
  exponent = point - 1 - static_cast<int32_t>(first);
  if (letter != std::string::npos) exponent += std::atoi(text.c_str() + letter + 1);
}

}  // namespace

TEST(NumberTextGw, SingleTextsAreGwBasics) {
  const Case cases[] = {
      {"RND value", 12243382, -24, " .7297625", " .7297624"},
      {"negative", -12243382, -24, "-.7297625", "-.7297624"},
      {"E notation", 1236448, -24, " 7.369805E-02", " 7.369804E-02"},
      {"half rounds up", 10557053, -1, " 5278527", " 5278526"},
      {"scaled value rounded to 24 bits", 14926721, -5, " 466460.1", " 466460"},
      {"a quarter rounds up", 1010425, -4, " 63151.57", " 63151.56"},
      {"large", 9447364, 46, " 6.647992E+20", " 6.647991E+20"},
      {"just below 1E+09", 15624999, 6, " 1E+09", " 9.999999E+08"},
      {"just below .1", 13421772, -27, " .1", " 9.999999E-02"},
      {"just below 1000000", 15999999, -4, " 1000000", " 999999.9"},
      {"just below 100, kept", 13107199, -17, " 99.99999", nullptr},
      {"scaled down by tenths", 9374310, 12, " 3.839717E+10", nullptr},
      {"largest GW-BASIC keeps", 16777215, 103, " 1.701412E+38", nullptr},
      {"smallest normal", 8388608, -149, " 1.175494E-38", nullptr},
      {"8 digits", 16777215, 0, " 1.677722E+07", nullptr},
      {"7 whole digits", 9999999, 0, " 9999999", nullptr},
      {"10^7", 10000000, 0, " 1E+07", nullptr},
      {"plain to 10^-8", 14073749, -47, " .0000001", nullptr},
      {"E from 10^-8", 11258999, -50, " 1E-08", nullptr},
      {"fraction", -3, -1, "-1.5", nullptr},
      {"below 1", 15, -4, " .9375", nullptr},
      {"power of two", 1, -10, " 9.765625E-04", nullptr},
  };
  for (const Case& c : cases) {
    const float value = std::ldexp(static_cast<float>(c.mantissa), c.power);
    EXPECT_EQ(single_gw(value), c.gw) << c.what;
    EXPECT_EQ(single_text(value), c.rounded ? c.rounded : c.gw) << c.what;
  }
}

TEST(NumberTextGw, DoubleTextsAreGwBasics) {
  const Case cases[] = {
      {"RND-like fraction", 8623148876749548, -53, " .9573618427737905", " .9573618427737904"},
      {"plain", 6553599999999999, -16, " 99999999999.99999", " 99999999999.99998"},
      {"negative", -6450466852718021, -14, "-393705252241.0902", "-393705252241.0901"},
      {"scaled down by tenths", 5684341886080802, 43, " 5.000000000000001D+28", " 5D+28"},
      {"16th digit 9 kept", 7378697629483820, -66, " 9.999999999999999D-05", " .0001"},
      {"just below 1D-6: a tenth", 4722366482869645, -72, " .0000001", " .000001"},
      {"just below 1D+35: a tenth", 5421010862427522, 64, " 1D+34", " 1D+35"},
      {"just below -1D-16: a tenth", -8112963841460668, -106, "-1D-17", "-.0000000000000001"},
      {"just below 1D+24, kept", 7450580596923828, 27, " 1D+24", nullptr},
      {"just below 1D-14, kept", 6338253001141147, -99, " .00000000000001", nullptr},
      {"a SINGLE's third", 6004799682117632, -54, " .3333333432674408", nullptr},
      {"16 whole digits", 8000000000000000, -3, " 1000000000000000", nullptr},
      {"10^16", 5000000000000000, 1, " 1D+16", nullptr},
      {"2^53", 4503599627370496, 1, " 9007199254740992", nullptr},
      {"17 digits", 6172839450617284, 1, " 1.234567890123457D+16", nullptr},
      {"D from 17 places", 6084722881095501, -105, " 1.5D-16", nullptr},
      {"large", 7134973213421508, 73, " 6.738791671846891D+37", nullptr},
      {"small", 4789048565205903, -175, " 1D-37", nullptr},
  };
  for (const Case& c : cases) {
    const double value = std::ldexp(static_cast<double>(c.mantissa), c.power);
    EXPECT_EQ(double_gw(value), c.gw) << c.what;
    EXPECT_EQ(double_text(value), c.rounded ? c.rounded : c.gw) << c.what;
  }
}

TEST(NumberTextGw, ZeroAndNonFiniteValuesShowAsTheOtherTexts) {
  EXPECT_EQ(single_gw(0.0f), " 0");
  EXPECT_EQ(single_gw(-0.0f), " 0");
  EXPECT_EQ(double_gw(-0.0), " 0");
  for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(single_gw(v), single_text(v));
    EXPECT_EQ(double_gw(v), double_text(v));
  }
}

TEST(NumberTextGw, BeyondGwBasicsRangeTheRulesStillHold) {
  EXPECT_EQ(single_gw(FLT_MAX), " 3.402824E+38");
  EXPECT_EQ(single_gw(std::ldexp(1.0f, -149)), " 1.401299E-45");
  EXPECT_EQ(double_gw(DBL_MAX), " 1.797693134862316D+308");
  EXPECT_EQ(double_gw(std::ldexp(1.0, -1074)), " 4.940656458412466D-324");
}

// The last digit moves at most one unit from the correctly rounded one, so the text lies
// within one unit of its last digit of the value; a DOUBLE just below a power of ten may
// instead show a tenth of that power.
TEST(NumberTextGw, TextStaysWithinOneUnitOfItsLastDigit) {
  std::mt19937_64 rng(0x6E7E);
  for (int i = 0; i < 40000; ++i) {
    const uint64_t bits = rng();
    const bool single = i % 2 == 0;
    double value = 0;
    std::string text;
    int32_t most = 0;
    if (single) {
      const auto f = std::bit_cast<float>(static_cast<uint32_t>(bits >> 32));
      if (!std::isfinite(f) || f == 0) continue;
      value = f;
      text = single_gw(f);
      most = 7;
    } else {
      // Exponents of GW-BASIC's range keep the test quick; beyond it the scaling by tenths
      // grows long.
      const uint64_t exponent = 1023 - 130 + (bits >> 52) % 261;
      value = std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFF) | (exponent << 52));
      text = double_gw(value);
      most = 16;
    }
    int32_t count = 0;
    int32_t exponent = 0;
    text_digits(text, count, exponent);
    ASSERT_LE(count, most) << text;
    std::string readable = text;
    for (char& c : readable) c = c == 'D' ? 'E' : c;
    // Read and compared with more precision than a DOUBLE's: a unit of the 16th digit is
    // about a DOUBLE's own last place.
    const long double shown = std::strtold(readable.c_str(), nullptr);
    const long double unit = std::pow(10.0L, exponent - (most - 1));
    const bool tenth = !single && std::fabs(shown * 10 - value) <= std::fabs(value) * 1e-15L;
    if (!tenth) {
      EXPECT_LE(std::fabs(shown - value), unit) << text << " for " << value;
    }
  }
}
