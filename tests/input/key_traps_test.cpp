// The key-trap statements against the keyboard: ON KEY(n) GOSUB's handler, KEY(n) ON, OFF
// and STOP with what a press then counts (and a press remembered while stopped), KEY n,
// text$ for soft keys and user-defined keys, the reset of RUN and CLEAR, and INPUT$ from the
// keyboard with keys typed ahead.
#include "runtime/input/key_traps.h"
#include "runtime/strings/strings.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <string>

using namespace keyboard_testing;

namespace {

constexpr int32_t KEY_F2 = KEY_F1 + 0x100;

class KeyTraps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { string_startup(0, nullptr); }
  void SetUp() override {
    keyboard_fresh();
    // The codes start-up gives the records these tests use.
    KeyTrapTable[1].key_code = KEY_F1;
    KeyTrapTable[2].key_code = KEY_F2;
    KeyTrapTable[11].key_code = KEY_UP;
    KeyTrapTable[11].alternative_key_code = KEY_PAD_0 + 8;
    mark_ = string_temporary_mark();
  }
  void TearDown() override {
    string_release_temporaries(mark_, 0);
    keyboard_fresh();
  }

  // A temporary string holding `text`, as a BASIC expression would give it.
  static BasicString* text(const std::string& t) {
    BasicString* s = string_new(uint32_t(t.size()), 1);
    for (size_t i = 0; i < t.size(); ++i) s->chars[i] = uint8_t(t[i]);
    return s;
  }

  static std::string value(const BasicString* s) {
    return std::string(reinterpret_cast<const char*>(s->chars), size_t(s->length));
  }

  // Takes the error a statement raised (0 for none) and clears it for the next one.
  static int32_t error_take() {
    const int32_t e = load_acquire(PendingError);
    store_release(PendingError, 0);
    store_release(EventFlag, 0);
    return e;
  }

  uint32_t mark_ = 0;
};

int32_t pending(int32_t key) { return load_acquire(KeyTrapTable[key].pending); }

void press(int32_t code) {
  key_down(code);
  key_up(code);
}

TEST_F(KeyTraps, KeyNumbersOutsideTheTableAreIllegal) {
  struct Case {
    int32_t key;
    int32_t error;
  } const cases[] = {{0, 5}, {-1, 5}, {32, 5}, {1, 0}, {14, 0}, {26, 0}, {31, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    key_trap_handler_set(c.key, 3);
    EXPECT_EQ(error_take(), c.error);
    key_trap_switch(c.key, KEY_TRAP_ON);
    EXPECT_EQ(error_take(), c.error);
    if (c.error == 0) {
      EXPECT_EQ(KeyTrapTable[c.key].handler, 3);
      EXPECT_EQ(load_acquire(KeyTrapTable[c.key].state), KEY_TRAP_ON);
    }
  }
  EXPECT_EQ(KeyTrapTable[0].handler, 0);  // record 0 is never a statement's
}

TEST_F(KeyTraps, StatesDecideWhatAPressDoes) {
  // Each case: the state set after ON KEY(1), the presses of F1, then the trap's count, what
  // reached the BIOS buffer, and whether the statement boundary has something to do.
  struct Case {
    const char* name;
    uint8_t state;
    int32_t presses;
    int32_t pending;
    size_t queued;
  } const cases[] = {
      {"on: every press counts, none is typed", KEY_TRAP_ON, 3, 3, 0},
      {"stopped: presses are remembered once", KEY_TRAP_STOP, 3, 1, 0},
      {"off: the key types as it would", KEY_TRAP_OFF, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keyboard_fresh();
    KeyTrapTable[1].key_code = KEY_F1;
    key_trap_handler_set(1, 1);
    key_trap_switch(1, c.state);
    store_release(EventFlag, 0);
    for (int32_t i = 0; i < c.presses; ++i) press(KEY_F1);
    EXPECT_EQ(pending(1), c.pending);
    EXPECT_EQ(pairs_take().size(), c.queued);
    // No release of a trapped key reaches the key events; an untrapped key's does.
    const size_t events = events_take().size();
    EXPECT_EQ(events, c.queued * 2);
  }
}

TEST_F(KeyTraps, APressRememberedWhileStoppedIsDeliveredAtOn) {
  key_trap_handler_set(1, 1);
  key_trap_switch(1, KEY_TRAP_STOP);
  press(KEY_F1);
  store_release(EventFlag, 0);  // the boundary after the press saw a stopped trap: nothing
  key_trap_switch(1, KEY_TRAP_ON);
  EXPECT_EQ(load_acquire(EventFlag), 1);
  EXPECT_EQ(pending(1), 1);
}

TEST_F(KeyTraps, OffForgetsWhatWasRemembered) {
  key_trap_handler_set(1, 1);
  key_trap_switch(1, KEY_TRAP_STOP);
  press(KEY_F1);
  key_trap_switch(1, KEY_TRAP_OFF);
  store_release(EventFlag, 0);
  key_trap_switch(1, KEY_TRAP_ON);
  EXPECT_EQ(pending(1), 0);
  EXPECT_EQ(load_acquire(EventFlag), 0);
}

TEST_F(KeyTraps, ArrowTrapsTakeTheKeypadKeyToo) {
  key_trap_handler_set(11, 2);
  key_trap_switch(11, KEY_TRAP_ON);
  press(KEY_UP);
  press(KEY_PAD_0 + 8);  // keypad 8 with Num Lock on
  EXPECT_EQ(pending(11), 2);
  EXPECT_TRUE(pairs_take().empty());
}

TEST_F(KeyTraps, SoftKeyTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::string typed;  // what F2 then puts into the BIOS buffer, characters only
  } const cases[] = {
      {"a text is typed", "run", "run"},
      {"a text longer than fifteen is cut", "abcdefghijklmnopqrs", "abcdefghijklmno"},
      {"Enter in a text is a key like any", "ok\r", "ok\r"},
      {"an empty text gives F2 back", "", std::string("\0", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key_define(2, text("zzz"));  // a text before, which each case replaces
    key_define(2, text(c.text));
    EXPECT_EQ(error_take(), 0);
    press(KEY_F2);
    std::string typed;
    for (const Pair& p : pairs_take()) typed += char(p.first);
    EXPECT_EQ(typed, c.typed);
  }
}

TEST_F(KeyTraps, ASoftKeyTextIsKeptAfterItsStringIsGone) {
  BasicString* t = text("hi");
  key_define(2, t);
  t->chars[0] = 'X';  // the program's string changes or goes; the key keeps its copy
  press(KEY_F2);
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'h', 0x23}, {'i', 0x17}}));
}

TEST_F(KeyTraps, ATrapOnTheKeyComesBeforeItsText) {
  key_define(2, text("abc"));
  key_trap_handler_set(2, 1);
  key_trap_switch(2, KEY_TRAP_ON);
  press(KEY_F2);
  EXPECT_EQ(pending(2), 1);
  EXPECT_TRUE(pairs_take().empty());
}

TEST_F(KeyTraps, UserDefinedKeys) {
  struct Case {
    const char* name;
    std::string definition;  // shift flags, scan code
    std::vector<Key> keys;
    int32_t pending;
  } const cases[] = {
      {"A without modifiers", std::string("\0\x1E", 2), {D('a'), U('a')}, 1},
      {"A without modifiers, pressed with Shift", std::string("\0\x1E", 2),
       {D(KEY_LEFT_SHIFT), D('A'), U('A'), U(KEY_LEFT_SHIFT)}, 0},
      {"Ctrl+A", std::string("\x04\x1E", 2), {D(KEY_LEFT_CTRL), D('a'), U('a'), U(KEY_LEFT_CTRL)}, 1},
      {"Ctrl+A, pressed alone", std::string("\x04\x1E", 2), {D('a'), U('a')}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keyboard_fresh();
    key_define(15, text(c.definition));
    EXPECT_EQ(error_take(), 0);
    key_trap_handler_set(15, 4);
    key_trap_switch(15, KEY_TRAP_ON);
    keys_send(c.keys);
    EXPECT_EQ(pending(15), c.pending);
  }
}

TEST_F(KeyTraps, KeyDefinitionsTheStatementRefuses) {
  struct Case {
    int32_t key;
    std::string text;
  } const cases[] = {{0, "x"}, {11, "x"}, {14, "x"}, {26, "x"}, {29, "x"}, {32, "x"},
                     {15, "x"}, {25, "abc"}, {20, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    key_define(c.key, text(c.text));
    EXPECT_EQ(error_take(), 5);
  }
  for (const KeyTrapRecord& r : KeyTrapTable) {
    EXPECT_EQ(r.soft_key_text, nullptr);
    EXPECT_EQ(r.scan_code, 0);
  }
}

TEST_F(KeyTraps, ResetTurnsTrapsOffAndKeepsDefinitions) {
  key_define(1, text("dir"));
  key_define(16, text(std::string("\0\x1F", 2)));
  key_trap_handler_set(2, 1);
  key_trap_switch(2, KEY_TRAP_STOP);
  press(KEY_F2);
  key_traps_reset();
  for (const KeyTrapRecord& r : KeyTrapTable) {
    EXPECT_EQ(r.handler, 0);
    EXPECT_EQ(load_acquire(r.state), KEY_TRAP_OFF);
    EXPECT_EQ(load_acquire(r.pending), 0);
  }
  ASSERT_NE(KeyTrapTable[1].soft_key_text, nullptr);
  EXPECT_EQ(value(KeyTrapTable[1].soft_key_text), "dir");
  EXPECT_EQ(KeyTrapTable[16].scan_code, 0x1F);
  press(KEY_F2);  // no trap any more: the key types
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{0, 0x3C}}));
}

TEST_F(KeyTraps, InputCharsTakesKeysTypedAhead) {
  // Each case: the keys waiting, the counts asked for one after the other, the results.
  struct Case {
    const char* name;
    std::vector<int32_t> keys;
    std::vector<int32_t> counts;
    std::vector<std::string> results;
  } const cases[] = {
      {"characters, no more than asked", {'a', 'b', 'c', 'd'}, {3, 1}, {"abc", "d"}},
      {"an extended key gives two", {KEY_UP, 'x'}, {3}, {std::string("\0Hx", 3)}},
      {"an extended key split over two", {'q', KEY_F1, 'z'}, {2, 2}, {std::string("q\0", 2), ";z"}},
      {"Enter and Esc are characters", {13, 27}, {2}, {"\r\x1b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keyboard_fresh();
    for (int32_t k : c.keys) press(k);
    for (size_t i = 0; i < c.counts.size(); ++i) {
      BasicString* s = key_input_chars(c.counts[i]);
      EXPECT_EQ(s->is_temporary, 1);
      EXPECT_EQ(value(s), c.results[i]);
    }
  }
}

TEST_F(KeyTraps, InputCharsCountsOutsideTheRangeAreIllegal) {
  for (int32_t count : {0, -1, 32768}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(key_input_chars(count)->length, 0);
    EXPECT_EQ(error_take(), 5);
  }
}

}  // namespace
