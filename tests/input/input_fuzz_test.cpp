// Random key sequences typed into INPUT for every kind of variable, for a fixed time (a few
// seconds; INPUT_FUZZ_SECONDS sets another budget, INPUT_FUZZ_SEED another seed). Between
// keys: the line never exceeds 255 characters, the screen shows exactly the accepted line
// with the cursor after it, and every variable holds the value of its field of that line,
// computed here independently with the C library's conversions.
#include "tests/input/input_testing.h"

#include "runtime/strings/numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace input_testing;

namespace {

// A variable of a configuration: its type code and, for a fixed-length string, its length.
struct Variable {
  // The bits under INPUT_TYPE_SIZE_MASK give the size in bits. fixed_length 0 means a string of
  // variable length.
  uint32_t type;
  int32_t fixed_length = 0;
};
struct Config {
  const char* name;
  std::vector<Variable> variables;
  // Counters added up over the whole run and printed at its end.
  int64_t sessions = 0;
  int64_t keys = 0;
};

// line_mode_of requires both bits, so a plain INPUT_STRING is not line mode.
constexpr uint32_t LINE_INPUT = INPUT_STRING | INPUT_TYPE_LINE;
constexpr uint32_t U = INPUT_TYPE_UNSIGNED;

// ---- The oracle ---------------------------------------------------------------------------
std::vector<std::string> fields_of(const std::string& line, bool line_mode) {
  // The oracle splits like INPUT does: a comma outside quotes starts a new field. A quote opens
  // only as a field's first character, the next quote closes it, and neither is kept. "\"a,b\",c"
  // gives {"a,b", "c"}. A quote after other characters is ordinary.
  std::vector<std::string> fields(1);
  bool quoted = false, closed = false, started = false;
  for (char c : line) {
    if (!line_mode && c == ',' && !quoted) {
      fields.emplace_back();
      closed = started = false;
      continue;
    }
    if (!line_mode && c == '"' && (!started || quoted)) {
      if (!started) {
        quoted = started = true;
      } else {
        quoted = false;
        closed = true;
      }
      continue;
    }
    // The editor refuses anything but a comma after a closing quote, so an accepted line never has
    // such a character.
    EXPECT_FALSE(closed) << "a character after a closing quote in " << line;
    started = true;
    fields.back() += c;
  }
  return fields;
}

template <class T>
std::vector<uint8_t> bytes(T v) {
  // bytes copies the value's native representation.
  std::vector<uint8_t> b(sizeof(T));
  std::memcpy(b.data(), &v, sizeof(T));
  return b;
}
// An extended value as stored: its 10 bytes and two zero bytes.
std::vector<uint8_t> extended_bytes(long double v) {
  std::vector<uint8_t> b(12, 0);
  std::memcpy(b.data(), &v, 10);
  return b;
}

// A field starting with "&" goes through parse_radix_chars, and the result is read from
// RadixValue. Any other field goes through strtoll or strtoull, and "" or "-" gives 0. The range
// checks require that the editor accepted only values that fit.
std::vector<uint8_t> expected_integer(const std::string& f, uint32_t type) {
  int32_t bits = int32_t(type & INPUT_TYPE_SIZE_MASK);
  bool is_signed = !(type & U);
  uint64_t value = 0;
  if (!f.empty() && f[0] == '&') {
    EXPECT_NE(parse_radix_chars(f.data(), int32_t(f.size())), RADIX_NONE) << f;
    value = RadixValue;
    if (bits < 64) {
      EXPECT_LE(value, (uint64_t(1) << bits) - 1) << f;
    }
  } else if (!f.empty() && f != "-") {
    char* end = nullptr;
    errno = 0;
    if (is_signed) {
      int64_t v = std::strtoll(f.c_str(), &end, 10);
      if (bits < 64) {
        // For 16 bits this allows -32768 to 32767.
        EXPECT_GE(v, -(int64_t(1) << (bits - 1))) << f;
        EXPECT_LE(v, (int64_t(1) << (bits - 1)) - 1) << f;
      }
      value = uint64_t(v);
    } else {
      EXPECT_NE(f[0], '-') << f;
      value = std::strtoull(f.c_str(), &end, 10);
      if (bits < 64) {
        EXPECT_LE(value, (uint64_t(1) << bits) - 1) << f;
      }
    }
    EXPECT_EQ(errno, 0) << f;
    EXPECT_EQ(*end, '\0') << "not all digits: " << f;
  }
  std::vector<uint8_t> b = bytes(value);
  // Keeps the first bits/8 bytes of the 64-bit value, which are its low-order bytes on a
  // little-endian machine; -1 in 8 bits gives 0xFF.
  b.resize(size_t(bits / 8));
  return b;
}

template <class T>
T radix_sum(uint64_t v) {
  const uint64_t max = uint64_t(INT64_MAX);
  T t = 0;
  if (v > max) {
    t = T((long double)t + (long double)max);
    v -= max;
  }
  return T((long double)t + (long double)v);
}

std::vector<uint8_t> expected_float(const std::string& f, uint32_t type) {
  int32_t bits = int32_t(type & INPUT_TYPE_SIZE_MASK);
  long double value = 0;
  bool radix = !f.empty() && f[0] == '&';
  if (radix) {
    EXPECT_NE(parse_radix_chars(f.data(), int32_t(f.size())), RADIX_NONE) << f;
    if (bits == 32) return bytes(radix_sum<float>(RadixValue));
    if (bits == 64) return bytes(radix_sum<double>(RadixValue));
    return extended_bytes(radix_sum<long double>(RadixValue));
  }
  std::string text = f;
  for (char& c : text) {
    if (c == 'D') c = 'E';
    if (c == 'd') c = 'e';
  }
  if (bits == 32) {
    EXPECT_EQ(text, f) << "a D in a SINGLE";
  }
  char* end = nullptr;
  float single = 0;
  double dbl = 0;
  if (bits == 32) {
    single = std::strtof(text.c_str(), &end);
    value = single;
  } else {
    dbl = std::strtod(text.c_str(), &end);
    value = dbl;
  }
  std::string rest = end;
  // strtod consumed nothing, which only "", "-", "." or "-." may cause; the value is 0.
  if (end == text.c_str()) {
    EXPECT_TRUE(f.empty() || f == "-" || f == "." || f == "-.") << "no digits: " << f;
    single = 0, dbl = 0;
  } else {
    // A trailing exponent mark without digits, such as "1e" or "2E-", is a partial entry the
    // editor accepts; the value is then the mantissa alone.
    EXPECT_TRUE(rest.empty() || rest == "E" || rest == "e" || rest == "E-" || rest == "e-" ||
                rest == "E+" || rest == "e+")
        << "not a number: " << f;
  }
  EXPECT_TRUE(std::isfinite(value)) << f;
  if (bits == 32) return bytes(single);
  if (bits == 64) return bytes(dbl);
  // The extended value is computed at double precision, then widened.
  return extended_bytes((long double)dbl);
}

// ---- One session ---------------------------------------------------------------------------
struct Session {
  Config* config;
  std::vector<BasicString*> strings;
  std::vector<std::vector<char>> fixed_buffers;
  // One 32-byte, 16-aligned slot per numeric variable; strings[i] is used in its place for string
  // variables.
  alignas(16) uint8_t storage[INPUT_VARIABLES_MAX][32];
  // Kept for the failure report.
  std::vector<int32_t> typed;
};

bool line_mode_of(const Config& c) {
  return (c.variables[0].type & LINE_INPUT) == LINE_INPUT;
}

// Each variable is checked against its field of the line, a missing field counting as "". Fixed
// strings are padded with spaces to their length. A NO_STORE variable must still hold the 0xAA
// fill from session_run.
void variables_check(Session& s, const std::string& line) {
  const Config& c = *s.config;
  std::vector<std::string> fields = fields_of(line, line_mode_of(c));
  ASSERT_LE(fields.size(), c.variables.size()) << line;
  for (size_t i = 0; i < c.variables.size(); ++i) {
    const Variable& v = c.variables[i];
    std::string f = i < fields.size() ? fields[i] : "";
    if (v.type & INPUT_TYPE_STRING) {
      if (v.fixed_length) {
        ASSERT_LE(int32_t(f.size()), v.fixed_length) << line;
        f.resize(size_t(v.fixed_length), ' ');
      }
      EXPECT_EQ(text_of(s.strings[i]), f) << "variable " << i + 1 << " of line " << line;
      continue;
    }
    std::vector<uint8_t> want;
    if (v.type & INPUT_TYPE_NO_STORE) {
      want.assign((v.type & INPUT_TYPE_SIZE_MASK) / 8, 0xAA);
    } else {
      want = v.type & INPUT_TYPE_FLOAT ? expected_float(f, v.type) : expected_integer(f, v.type);
    }
    std::vector<uint8_t> got(s.storage[i], s.storage[i] + want.size());
    EXPECT_EQ(got, want) << "variable " << i + 1 << " of line " << line;
  }
}

// The line starts at row 1, column 3, after "? ", on the 80-column page.
void screen_check(const std::string& line) {
  // 4 × 80 cells are checked, since "? " plus 255 characters is at most 257 cells.
  ImageRecord* r = page0();
  const int32_t start = 2;
  for (int32_t p = 0; p < 4 * 80; ++p) {
    int32_t k = p - start;
    uint8_t want = k < 0 ? uint8_t("? "[p]) : k < int32_t(line.size()) ? uint8_t(line[size_t(k)]) : ' ';
    ASSERT_EQ(char_at(r, p % 80 + 1, p / 80 + 1), want) << "cell " << p << " of line " << line;
  }
  int32_t next = start + int32_t(line.size());
  // When the line ends exactly at column 80, the cursor stays on that row at column 80 with
  // pending_newline set. A 78-character line gives next 80, so row 1, column 80. An empty line
  // gives row 1, column 3.
  bool parked = !line.empty() && next % 80 == 0;
  int32_t row = parked ? next / 80 : next / 80 + 1;
  int32_t column = parked ? 80 : next % 80 + 1;
  EXPECT_EQ(r->cursor_row, row) << line;
  EXPECT_EQ(r->cursor_column, column) << line;
  EXPECT_EQ(r->pending_newline, parked ? 1 : 0) << line;
}

int32_t key_pick(std::mt19937& rng) {
  static const std::string common = "0123456789-+.eEdD&hHoOfF,\" a";
  static const int32_t extended[] = {KEY_LEFT, KEY_RIGHT, KEY_F1, KEY_DELETE, KEY_HOME, KEY_INSERT};
  // The key mix: 55% characters that matter to numbers and quoting, 10% digits, 8% Backspace, 3%
  // TAB, 4% extended keys, 18% codes 1 to 255, and 2% key code 0.
  uint32_t r = rng() % 100;
  if (r < 55) return uint8_t(common[rng() % common.size()]);
  if (r < 65) return '0' + int32_t(rng() % 10);
  if (r < 73) return BACKSPACE;
  if (r < 76) return TAB;
  if (r < 80) return extended[rng() % std::size(extended)];
  if (r < 98) {
    int32_t c = 1 + int32_t(rng() % 255);
    return c == 7 || c == ENTER ? 'x' : c;  // the bell sleeps; Enter ends the session
  }
  return 0;  // key code 0 types the character 0
}

void session_run(Session& s, std::mt19937& rng) {
  Config& c = *s.config;
  cls(0, 0, 0);
  print("? ", false);
  uint32_t mark = string_temporary_mark();
  // The 0xAA fill makes any byte INPUT should not write show up in variables_check.
  std::memset(s.storage, 0xAA, sizeof s.storage);
  for (size_t i = 0; i < c.variables.size(); ++i) {
    void* variable = s.storage[i];
    if (c.variables[i].type & INPUT_TYPE_STRING) variable = s.strings[i];
    variable_set(int32_t(i + 1), variable, c.variables[i].type);
  }
  // One session in four types 200 to 399 keys, enough to reach the 255-character limit; the others
  // type fewer than 40.
  size_t length = rng() % 4 == 0 ? 200 + rng() % 200 : rng() % 40;
  Typist t;
  for (size_t i = 0; i < length; ++i) t.keys.push_back(key_pick(rng));
  t.between_keys = [&] {
    // After a fatal failure the checks are skipped. Setting t.next to the end stops typing the
    // remaining keys.
    if (::testing::Test::HasFatalFailure()) return;
    std::string line = accepted_line();
    ASSERT_LE(InputEditor.accepted_length, 255);
    screen_check(line);
    variables_check(s, line);
    if (::testing::Test::HasFailure()) t.next = t.keys.size();  // finish the session quickly
  };
  input_run(t, int32_t(c.variables.size()));
  c.sessions += 1;
  // t.next counts the keys actually typed, which is fewer than planned when a failure cut the
  // session short.
  c.keys += int64_t(t.next);
  s.typed = t.keys;
  // Column 1 is where the cursor is after Enter ends the input.
  EXPECT_EQ(page0()->cursor_column, 1);
  // Both images InputEditor used must be released by the end of the session.
  EXPECT_EQ(image_record(-InputEditor.entry_image)->in_use, 0);
  EXPECT_EQ(image_record(-InputEditor.scratch_image)->in_use, 0);
  string_release_temporaries(mark, 0);
}

double budget_seconds() {
  const char* s = std::getenv("INPUT_FUZZ_SECONDS");
  return s ? std::atof(s) : 3.0;
}
uint32_t seed() {
  const char* s = std::getenv("INPUT_FUZZ_SEED");
  // A fixed default seed makes runs repeat; INPUT_FUZZ_SEED varies them.
  return s ? uint32_t(std::strtoul(s, nullptr, 10)) : 20240521u;
}

TEST(InputFuzz, RandomKeysKeepLineScreenAndVariablesInStep) {
  input_fresh();
  // The bare numbers are type codes whose size bits give the width, and U marks unsigned.
  std::vector<Config> configs = {
      {"string", {{INPUT_STRING}}},
      {"fixed-length string", {{INPUT_STRING, 10}}},
      {"LINE INPUT", {{LINE_INPUT}}},
      {"BYTE", {{8}}},
      {"unsigned BYTE", {{U | 8}}},
      {"INTEGER", {{INPUT_INTEGER}}},
      {"unsigned INTEGER", {{U | 16}}},
      {"LONG", {{INPUT_LONG}}},
      {"unsigned LONG", {{U | 32}}},
      {"INTEGER64", {{64}}},
      {"unsigned INTEGER64", {{U | 64}}},
      {"SINGLE", {{INPUT_SINGLE}}},
      {"DOUBLE", {{INPUT_DOUBLE}}},
      {"extended", {{INPUT_EXTENDED}}},
      {"store nothing", {{INPUT_INTEGER | INPUT_TYPE_NO_STORE}}},
      {"INTEGER, string, SINGLE", {{INPUT_INTEGER}, {INPUT_STRING}, {INPUT_SINGLE}}},
      {"DOUBLE, unsigned BYTE, fixed 3, INTEGER64",
       {{INPUT_DOUBLE}, {U | 8}, {INPUT_STRING, 3}, {64}}},
  };
  std::mt19937 rng(seed());
  auto stop = std::chrono::steady_clock::now() +
              std::chrono::milliseconds(int64_t(budget_seconds() * 1000));
  int64_t sessions = 0, keys = 0;
  // The time budget is checked only between rounds over all configurations, so a round that has
  // started always finishes.
  while (std::chrono::steady_clock::now() < stop && !::testing::Test::HasFailure()) {
    for (Config& c : configs) {
      Session s;
      s.config = &c;
      for (const Variable& v : c.variables) {
        // Every variable gets a buffer. Moving the inner vectors when fixed_buffers grows keeps
        // their data pointers, which string_fixed_at has taken, valid.
        s.fixed_buffers.emplace_back(size_t(v.fixed_length) + 1, 'q');
        s.strings.push_back(v.fixed_length
                                ? string_fixed_at(s.fixed_buffers.back().data(), v.fixed_length, 0)
                                : string_new(0, 0));
      }
      session_run(s, rng);
      for (BasicString* str : s.strings) string_release(str);
      // On failure the configuration's name and the key codes typed are reported, and the run
      // stops.
      if (::testing::Test::HasFailure()) {
        std::string keys_text;
        for (int32_t k : s.typed) keys_text += std::to_string(k) + " ";
        ADD_FAILURE() << c.name << ": keys " << keys_text;
        break;
      }
    }
  }
  for (const Config& c : configs) {
    sessions += c.sessions;
    keys += c.keys;
    std::printf("  %-42s %8lld sessions %10lld keys\n", c.name, (long long)c.sessions,
                (long long)c.keys);
  }
  std::printf("  all: %lld sessions, %lld keys in %.1f s (seed %u)\n", (long long)sessions,
              (long long)keys, budget_seconds(), seed());
  ::testing::Test::RecordProperty("keys", std::to_string(keys));
  EXPECT_GT(keys, 0);
}

}  // namespace
