// INKEY$: keys typed through key_down/key_up come back as temporary strings of one or two
// characters, in order, and an empty string when nothing waits or an error is pending; and
// key_take, which gives the same keys as byte pairs.
#include "runtime/strings/strings.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <string>

using namespace keyboard_testing;

namespace {

class Inkey : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { string_startup(0, nullptr); }
  void SetUp() override {
    keyboard_fresh();
    mark_ = string_temporary_mark();
  }
  void TearDown() override { string_release_temporaries(mark_, 0); }

  // INKEY$ until it comes back empty.
  std::vector<std::string> read_all() {
    std::vector<std::string> out;
    for (;;) {
      BasicString* s = inkey();
      EXPECT_EQ(s->is_temporary, 1);
      std::string value(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->length));
      string_release_temporaries(mark_, 0);
      if (value.empty()) return out;
      out.push_back(value);
    }
  }

  uint32_t mark_ = 0;
};

struct InkeyCase {
  const char* name;
  std::vector<Key> keys;
  std::vector<std::string> results;
};

std::vector<InkeyCase> inkey_cases() {
  using S = std::string;
  return {
      {"i then Enter", {D('i'), U('i'), D(13), U(13)}, {"i", "\r"}},
      {"F1", {D(KEY_F1)}, {S("\0;", 2)}},
      {"Shift+F1", {D(KEY_LEFT_SHIFT), D(KEY_F1)}, {S("\0T", 2)}},
      {"Alt+F1", {D(KEY_LEFT_ALT), D(KEY_F1)}, {S("\0h", 2)}},
      {"Ctrl+C", {D(KEY_LEFT_CTRL), D('c')}, {"\x03"}},
      {"Alt+Tab", {D(KEY_LEFT_ALT), D(9)}, {}},
      {"key code 0", {D(0), U(0)}, {S("\0", 1)}},
      {"a character without a key", {D(0xE9)}, {"\xE9"}},
      {"keypad 5 without Num Lock", {D(200005)}, {S("\0L", 2)}},
      {"Up, then Shift+keypad 8", {D(KEY_UP), D(KEY_LEFT_SHIFT), D(200008)}, {S("\0H", 2), "8"}},
  };
}

TEST_F(Inkey, ReturnsTypedKeysAsOneOrTwoCharacters) {
  for (const InkeyCase& c : inkey_cases()) {
    keyboard_fresh();
    keys_send(c.keys);
    EXPECT_EQ(read_all(), c.results) << c.name;
  }
}

// What INPUT and END wait with: the same keys, as the pairs INKEY$ makes its strings of.
TEST_F(Inkey, KeyTakeGivesThePairsOfTheSameKeys) {
  for (const InkeyCase& c : inkey_cases()) {
    keyboard_fresh();
    keys_send(c.keys);
    std::vector<std::string> taken;
    KeyPair key;
    while (key_take(&key)) {
      taken.push_back(key_pair_extended(key) ? std::string{'\0', char(key.scan)}
                                             : std::string(1, char(key.character)));
    }
    EXPECT_EQ(taken, c.results) << c.name;
  }
}

TEST_F(Inkey, KeyTakeWithAnErrorPendingTakesNothing) {
  key_down('x');
  store_release(PendingError, 5);
  KeyPair key{1, 1};
  EXPECT_FALSE(key_take(&key));
  store_release(PendingError, 0);
  ASSERT_TRUE(key_take(&key));
  EXPECT_EQ(key.character, 'x');
  EXPECT_EQ(key.scan, 0x2D);
  EXPECT_FALSE(key_take(&key));
}

TEST_F(Inkey, FifteenKeysComeBackInOrderTheSixteenthIsLost) {
  const std::string typed = "abcdefghijklmnop";
  for (char k : typed) {
    key_down(k);
    key_up(k);
  }
  std::string got;
  for (const std::string& s : read_all()) got += s;
  EXPECT_EQ(got, typed.substr(0, 15));
}

TEST_F(Inkey, PendingErrorGivesEmptyAndKeepsTheKey) {
  key_down('x');
  store_release(PendingError, 5);
  BasicString* s = inkey();
  EXPECT_EQ(s->length, 0);
  store_release(PendingError, 0);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"x"}));
}

}  // namespace
