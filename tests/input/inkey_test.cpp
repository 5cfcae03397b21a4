// INKEY$: keys typed through key_down/key_up come back as temporary strings of one or two
// characters, in order, and an empty string when nothing waits or an error is pending.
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

TEST_F(Inkey, ReturnsTypedKeysAsOneOrTwoCharacters) {
  using S = std::string;
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<std::string> results;
  } cases[] = {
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
  for (const Case& c : cases) {
    keyboard_fresh();
    keys_send(c.keys);
    EXPECT_EQ(read_all(), c.results) << c.name;
  }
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
