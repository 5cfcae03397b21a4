// The decimal syntax and range rules of INPUT's floating-point fields, cell by cell: which
// texts may stand (every beginning of a valid number does), and the fields whose value
// cannot be held, which are refused when they are stored.
#include "runtime/input/input_internal.h"
#include "runtime/strings/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string zeros(size_t n) { return std::string(n, '0'); }

struct Case {
  std::string text;
  bool valid;
};

void check_table(int32_t bits, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    auto* text = reinterpret_cast<const uint8_t*>(c.text.data());
    EXPECT_EQ(input_float_syntax_valid(text, int32_t(c.text.size()), bits), c.valid)
        << bits << "-bit field '" << c.text << "'";
  }
}

TEST(InputFloatSyntax, ShapesOfTheNumber) {
  std::vector<Case> cases = {
      {"", true},      {"-", true},      {"0", true},      {"-0", true},     {"00", false},
      {"05", false},   {"0E1", false},   {"0.", true},     {"0.5", true},    {".5", true},
      {".", true},     {"-.", true},     {"E5", false},    {"-E5", false},   {"1E5", true},
      {"1e5", true},   {"1.E5", false},  {".E5", false},   {"0.0E5", false}, {"0.05E5", true},
      {"1E", true},    {"1E-", true},    {"1E+", true},    {"1E05", false},  {"1E0", true},
      {"1E-0", true},  {"1E--", false},  {"1E5.", false},  {"1a", false},    {"1.2.3", false},
      {"1,2", false},  {" 1", false},    {"--1", false},   {"1-", false},    {"+1", false},
      {"1D5", false},  {"1d5", false},   {"12.5e-3", true},
  };
  check_table(32, cases);
  // DOUBLE and the extended type take D for the exponent; the shapes are the same.
  for (Case& c : cases)
    if (c.text == "1D5" || c.text == "1d5") c.valid = true;
  check_table(64, cases);
  check_table(256, cases);
}

TEST(InputFloatSyntax, SingleRange) {
  check_table(32, {
      {"3.4028235E38", true},
      {"3.4E38", true},
      {"3.5E38", false},
      {"4E38", false},
      {"1E39", false},
      {"0.1E39", true},
      {"3402823" + zeros(32), true},   // 39 digits, first seven equal
      {"35" + zeros(37), false},
      {"1" + zeros(39), false},        // 40 digits
      {"1E-45", true},
      {"1.3E-45", false},
      {"1.4E-45", true},
      {"1E-46", false},
      {"0.1E-44", true},
      {"0.01E-43", true},
      {"1.2345678", true},
      {"1.23456789", false},
      {"12345678.9", false},
      {"123456789", true},             // no fraction: no digit limit
      {"0.12345678", true},
      {"0.123456789", false},
      {"0.000000012345678", true},
      {"1.0", true},
      {"12345678.0", true},            // a single 0 after the point is no fraction
      {"12345678.00", false},
      {"0." + zeros(43), true},
      {"0." + zeros(44), false},
      {"0." + zeros(43) + "14", true},
  });
}

TEST(InputFloatSyntax, DoubleRange) {
  check_table(64, {
      {"1.7976931E308", true},
      {"1.7976932E308", false},
      {"1.8E308", false},
      {"1E309", false},
      {"0.1E309", true},
      {"4.9406564E-324", true},
      {"4.9E-324", true},
      {"4.8E-324", false},
      {"1E-324", false},
      {"1.234567890123456", true},
      {"1.2345678901234567", false},
      {"0." + zeros(322), true},
      {"0." + zeros(323), false},
  });
}

TEST(InputFloatSyntax, ExtendedHasNoRangeRules) {
  check_table(256, {{"1E5000", true}, {"1.23456789012345678901", true}, {"0." + zeros(400), true}});
}

// Texts that pass the digit rules but whose value the variable cannot hold.
TEST(InputFloatStore, ValuesThatWouldBeInfiniteAreRefused) {
  struct StoreCase {
    uint32_t type;
    std::string text;
    bool stored;
  } cases[] = {
      {INPUT_SINGLE, "3.4028235E38", true},
      {INPUT_SINGLE, "3.4028236E38", false},
      {INPUT_SINGLE, "3402823" + zeros(32), true},
      {INPUT_SINGLE, "3402824" + zeros(32), false},
      {INPUT_DOUBLE, "1.797693134862315E308", true},
      {INPUT_DOUBLE, "1.79769313486232E308", false},
      {INPUT_EXTENDED, "1E308", true},
      {INPUT_EXTENDED, "1E400", false},
  };
  for (const StoreCase& c : cases) {
    alignas(16) uint8_t storage[32] = {};
    auto* text = reinterpret_cast<const uint8_t*>(c.text.data());
    EXPECT_EQ(input_float_store(storage, c.type, text, int32_t(c.text.size())), c.stored)
        << c.type << " '" << c.text << "'";
  }
}

}  // namespace
