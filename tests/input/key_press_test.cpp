// Key presses and releases through key_down/key_up: what each sequence leaves in the BIOS
// buffer, the key-event ring, port 0x60 and the flag bytes; codes outside the code space.
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace keyboard_testing;

namespace {

// Each test starts from a fresh keyboard.
class KeyPress : public ::testing::Test {
 protected:
  void SetUp() override { keyboard_fresh(); }
};

// Each pair is rendered as "(char,scan)" in decimal, so a failed comparison shows the whole buffer
// in readable form.
std::string pairs_text(const std::vector<Pair>& pairs) {
  std::string s;
  for (const Pair& p : pairs)
    s.append("(").append(std::to_string(p.first)).append(",").append(std::to_string(p.second)).append(")");
  return s;
}

// A release adds 0x80 to the make code on the port ('i' gives 0x17 then 0x97) and queues no pair,
// and release events are the negated code. Shift, Ctrl or Alt change only the scan code in the
// queued pair (F1 gives 0x3B, 0x54, 0x68), while the port still gets the key's own make code. Some
// combinations queue nothing at all.
TEST_F(KeyPress, SequencesFillBufferEventsAndScanCodes) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<Pair> pairs;
    std::vector<int32_t> scans;
    std::vector<int32_t> events;
  } cases[] = {
      {"i then Enter", {D('i'), U('i'), D(13), U(13)},
       {{105, 0x17}, {13, 0x1C}}, {0x17, 0x97, 0x1C, 0x9C}, {105, -105, 13, -13}},
      {"F1", {D(KEY_F1), U(KEY_F1)}, {{0, 0x3B}}, {0x3B, 0xBB}, {KEY_F1, -KEY_F1}},
      {"Shift+F1", {D(KEY_LEFT_SHIFT), D(KEY_F1), U(KEY_F1), U(KEY_LEFT_SHIFT)},
       {{0, 0x54}}, {0x2A, 0x3B, 0xBB, 0xAA},
       {KEY_LEFT_SHIFT, KEY_F1, -KEY_F1, -KEY_LEFT_SHIFT}},
      {"Alt+F1", {D(KEY_RIGHT_ALT), D(KEY_F1)}, {{0, 0x68}}, {0x38, 0x3B}, {KEY_RIGHT_ALT, KEY_F1}},
      {"Ctrl+F10", {D(KEY_LEFT_CTRL), D(KEY_F10)}, {{0, 0x67}}, {0x1D, 0x44}, {KEY_LEFT_CTRL, KEY_F10}},
      {"Ctrl+C arrives as c", {D(KEY_LEFT_CTRL), D('c')}, {{3, 0x2E}}, {0x1D, 0x2E}, {KEY_LEFT_CTRL, 'c'}},
      {"Alt+Tab queues nothing", {D(KEY_LEFT_ALT), D(9)}, {}, {0x38, 0x0F}, {KEY_LEFT_ALT, 9}},
      {"Ctrl+0 queues nothing", {D(KEY_RIGHT_CTRL), D('0')}, {}, {0x1D, 0x0B}, {KEY_RIGHT_CTRL, '0'}},
      {"Ctrl+2", {D(KEY_LEFT_CTRL), D('2')}, {{0, 0x03}}, {0x1D, 0x03}, {KEY_LEFT_CTRL, '2'}},
      {"Ctrl+Enter", {D(KEY_LEFT_CTRL), D(13)}, {{10, 0x1C}}, {0x1D, 0x1C}, {KEY_LEFT_CTRL, 13}},
      {"Ctrl+Backspace", {D(KEY_LEFT_CTRL), D(8)}, {{127, 0x0E}}, {0x1D, 0x0E}, {KEY_LEFT_CTRL, 8}},
      {"Alt+Backspace", {D(KEY_LEFT_ALT), D(8)}, {{0, 0x0E}}, {0x38, 0x0E}, {KEY_LEFT_ALT, 8}},
      {"Shift+Tab", {D(KEY_RIGHT_SHIFT), D(9)}, {{0, 0x0F}}, {0x36, 0x0F}, {KEY_RIGHT_SHIFT, 9}},
      {"Alt+A", {D(KEY_LEFT_ALT), D('A')}, {{0, 0x1E}}, {0x38, 0x1E}, {KEY_LEFT_ALT, 'A'}},
      {"Shift and Alt: Alt wins", {D(KEY_LEFT_SHIFT), D(KEY_LEFT_ALT), D('/')}, {{0, 0x35}},
       {0x2A, 0x38, 0x35}, {KEY_LEFT_SHIFT, KEY_LEFT_ALT, '/'}},
      {"Escape", {D(27)}, {{27, 0x01}}, {0x01}, {27}},
      {"F11 sends make code 0x57", {D(KEY_F11), U(KEY_F11)}, {{0, 0x85}}, {0x57, 0xD7}, {KEY_F11, -KEY_F11}},
      {"Ctrl+F12", {D(KEY_LEFT_CTRL), D(KEY_F12)}, {{0, 0x8A}}, {0x1D, 0x58}, {KEY_LEFT_CTRL, KEY_F12}},
      {"Delete", {D(KEY_DELETE)}, {{0, 0x53}}, {0x53}, {KEY_DELETE}},
      {"Alt+Down", {D(KEY_LEFT_ALT), D(KEY_DOWN)}, {{0, 0xA0}}, {0x38, 0x50}, {KEY_LEFT_ALT, KEY_DOWN}},
      {"keypad 8 with Num Lock", {D(KEY_PAD_0 + 8), U(KEY_PAD_0 + 8)}, {{'8', 0x48}}, {0x48, 0xC8}, {'8', -'8'}},
      {"Shift+keypad 8 with Num Lock", {D(KEY_LEFT_SHIFT), D(KEY_PAD_0 + 8)}, {{0, 0x48}},
       {0x2A, 0x48}, {KEY_LEFT_SHIFT, '8'}},
      {"keypad 8 without Num Lock", {D(200008), U(200008)}, {{0, 0x48}}, {0x48, 0xC8}, {KEY_UP, -KEY_UP}},
      {"Shift+keypad 8 without Num Lock", {D(KEY_LEFT_SHIFT), D(200008)}, {{'8', 0x48}},
       {0x2A, 0x48}, {KEY_LEFT_SHIFT, KEY_UP}},
      {"Ctrl+keypad 5", {D(KEY_LEFT_CTRL), D(200005)}, {{0, 0x8F}}, {0x1D, 0x4C}, {KEY_LEFT_CTRL, KEY_CENTRE}},
      {"keypad full stop", {D(KEY_PAD_POINT)}, {{'.', 0x53}}, {0x53}, {'.'}},
      {"keypad Enter", {D(KEY_PAD_ENTER)}, {{13, 0x1C}}, {0x1C}, {13}},
      {"keypad slash", {D(KEY_PAD_SLASH)}, {{'/', 0x35}}, {0x35}, {'/'}},
      {"Alt+keypad star", {D(KEY_LEFT_ALT), D(KEY_PAD_STAR)}, {{0, 0x37}}, {0x38, 0x37}, {KEY_LEFT_ALT, '*'}},
      {"keypad centre code without a row", {D(KEY_CENTRE), U(KEY_CENTRE)}, {{0, 0x4C}}, {},
       {KEY_CENTRE, -KEY_CENTRE}},
      {"key code 0", {D(0), U(0)}, {{0, 0}}, {}, {KEY_ZERO, -KEY_ZERO}},
      {"character without a key", {D(130), U(130)}, {{130, 0}}, {}, {130, -130}},
      {"auto-repeat: one make code", {D('a'), D('a'), D('a'), U('a')},
       {{'a', 0x1E}, {'a', 0x1E}, {'a', 0x1E}}, {0x1E, 0x9E}, {'a', 'a', 'a', -'a'}},
      {"modifier alone queues nothing", {D(KEY_LEFT_SHIFT), U(KEY_LEFT_SHIFT)}, {}, {0x2A, 0xAA},
       {KEY_LEFT_SHIFT, -KEY_LEFT_SHIFT}},
      {"Caps Lock turned on and off", {D(KEY_CAPS_LOCK), U(KEY_CAPS_LOCK)}, {}, {0x3A, 0xBA},
       {KEY_CAPS_LOCK, -KEY_CAPS_LOCK}},
      {"SysReq goes to events only", {D(KEY_SYSREQ), U(KEY_SYSREQ)}, {}, {}, {KEY_SYSREQ, -KEY_SYSREQ}},
      {"Ctrl-Break key without Ctrl", {D(KEY_BREAK_WITH_CTRL)}, {}, {}, {KEY_BREAK_WITH_CTRL}},
  };
  // Every row starts from a fresh keyboard, so the rows cannot affect each other.
  for (const Case& c : cases) {
    keyboard_fresh();
    keys_send(c.keys);
    EXPECT_EQ(pairs_text(pairs_take()), pairs_text(c.pairs)) << c.name;
    EXPECT_EQ(scan_codes_take(), c.scans) << c.name;
    EXPECT_EQ(events_take(), c.events) << c.name;
  }
}

// Keypad keys report the plain character or key code they stand for, with flags 1. Other keys
// report flags 0. The release event carries the same flags.
TEST_F(KeyPress, KeypadEventsCarryTheKeypadFlag) {
  struct Case {
    int32_t code;
    int32_t event;
    int32_t flags;
  } cases[] = {
      {KEY_PAD_0, '0', 1}, {KEY_PAD_9, '9', 1}, {KEY_PAD_MINUS, '-', 1}, {KEY_PAD_PLUS, '+', 1},
      {KEY_PAD_OFF_INSERT, KEY_INSERT, 1}, {KEY_PAD_OFF_DELETE, KEY_DELETE, 1},
      {'0', '0', 0}, {KEY_INSERT, KEY_INSERT, 0}, {KEY_LEFT_SHIFT, KEY_LEFT_SHIFT, 0},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    key_down(c.code);
    key_up(c.code);
    // After a fresh start the press is in the slot at the read index and its release in the next
    // one.
    int32_t r = load_acquire(KeyEventRing.read);
    EXPECT_EQ(load_acquire(KeyEventRing.slots[r].code), c.event) << c.code;
    EXPECT_EQ(load_acquire(KeyEventRing.slots[r].flags), c.flags) << c.code;
    EXPECT_EQ(load_acquire(KeyEventRing.slots[r + 1].code), -c.event) << c.code;
    EXPECT_EQ(load_acquire(KeyEventRing.slots[r + 1].flags), c.flags) << c.code;
  }
}

// Caps Lock's bit follows its key being down. Scroll Lock and Insert instead toggle once per new
// press, auto-repeat included, and their held bits (0x10 and 0x80 in the left byte) last only
// while the key is down. Insert does not toggle with Shift or Ctrl or from the keypad. The last
// row's main byte is 0x20|0x40|0x02|0x01|0x04|0x08 = 0x6F.
TEST_F(KeyPress, FlagBytesFollowHeldKeysAndModes) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    uint8_t flags, left, right;
  } cases[] = {
      {"nothing", {}, 0x00, 0x00, 0x10},
      {"right Shift", {D(KEY_RIGHT_SHIFT)}, 0x01, 0x00, 0x10},
      {"left Shift", {D(KEY_LEFT_SHIFT)}, 0x02, 0x00, 0x10},
      {"left Ctrl", {D(KEY_LEFT_CTRL)}, 0x04, 0x01, 0x10},
      {"right Ctrl", {D(KEY_RIGHT_CTRL)}, 0x04, 0x00, 0x11},
      {"left Alt", {D(KEY_LEFT_ALT)}, 0x08, 0x02, 0x10},
      {"right Alt", {D(KEY_RIGHT_ALT)}, 0x08, 0x00, 0x12},
      {"Shift released", {D(KEY_LEFT_SHIFT), U(KEY_LEFT_SHIFT)}, 0x00, 0x00, 0x10},
      {"Num Lock on", {D(KEY_NUM_LOCK)}, 0x20, 0x00, 0x10},
      {"Caps Lock on", {D(KEY_CAPS_LOCK)}, 0x40, 0x00, 0x10},
      {"Caps Lock on then off", {D(KEY_CAPS_LOCK), U(KEY_CAPS_LOCK)}, 0x00, 0x00, 0x10},
      {"Scroll Lock held", {D(KEY_SCROLL_LOCK)}, 0x10, 0x10, 0x10},
      {"Scroll Lock pressed", {D(KEY_SCROLL_LOCK), U(KEY_SCROLL_LOCK)}, 0x10, 0x00, 0x10},
      {"Scroll Lock pressed twice",
       {D(KEY_SCROLL_LOCK), U(KEY_SCROLL_LOCK), D(KEY_SCROLL_LOCK), U(KEY_SCROLL_LOCK)}, 0x00, 0x00, 0x10},
      {"Scroll Lock auto-repeat toggles once",
       {D(KEY_SCROLL_LOCK), D(KEY_SCROLL_LOCK), D(KEY_SCROLL_LOCK), U(KEY_SCROLL_LOCK)}, 0x10, 0x00, 0x10},
      {"Insert held", {D(KEY_INSERT)}, 0x80, 0x80, 0x10},
      {"Insert pressed", {D(KEY_INSERT), U(KEY_INSERT)}, 0x80, 0x00, 0x10},
      {"Insert pressed twice", {D(KEY_INSERT), U(KEY_INSERT), D(KEY_INSERT), U(KEY_INSERT)}, 0x00, 0x00, 0x10},
      {"Insert auto-repeat toggles once",
       {D(KEY_INSERT), D(KEY_INSERT), D(KEY_INSERT), U(KEY_INSERT)}, 0x80, 0x00, 0x10},
      {"Shift+Insert does not toggle",
       {D(KEY_LEFT_SHIFT), D(KEY_INSERT), U(KEY_INSERT), U(KEY_LEFT_SHIFT)}, 0x00, 0x00, 0x10},
      {"Ctrl+Insert does not toggle",
       {D(KEY_LEFT_CTRL), D(KEY_INSERT), U(KEY_INSERT), U(KEY_LEFT_CTRL)}, 0x00, 0x00, 0x10},
      {"keypad Insert does not toggle", {D(KEY_PAD_OFF_INSERT), U(KEY_PAD_OFF_INSERT)}, 0x00, 0x00, 0x10},
      {"everything at once",
       {D(KEY_NUM_LOCK), D(KEY_CAPS_LOCK), D(KEY_LEFT_SHIFT), D(KEY_RIGHT_SHIFT), D(KEY_LEFT_CTRL),
        D(KEY_RIGHT_ALT)}, 0x6F, 0x01, 0x12},
  };
  // Every row starts from a fresh keyboard.
  for (const Case& c : cases) {
    keyboard_fresh();
    keys_send(c.keys);
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS), c.flags) << c.name;
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS_LEFT), c.left) << c.name;
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS_RIGHT), c.right) << c.name;
  }
}

// The held list keeps keys in the order they were first pressed. The repeated 'a' is not added
// twice and Shift leaves on release, which leaves 'a', 'b', Up.
TEST_F(KeyPress, HeldKeysKeepOrderWithoutDuplicates) {
  keys_send({D('a'), D(KEY_LEFT_SHIFT), D('a'), D('b'), U(KEY_LEFT_SHIFT), D(KEY_UP)});
  std::vector<int32_t> held(HeldKeyList.codes, HeldKeyList.codes + HeldKeyList.count);
  EXPECT_EQ(held, (std::vector<int32_t>{'a', 'b', KEY_UP}));
  EXPECT_EQ(key_is_down('b'), 1);
  EXPECT_EQ(key_is_down(KEY_LEFT_SHIFT), 0);
}

// Holding a keypad code also counts as holding the plain code it stands for, but not the other way
// round. 200008 is keypad 8 without Num Lock, which stands for Up.
TEST_F(KeyPress, KeyIsDownSeesKeypadAliases) {
  struct Case {
    int32_t held;
    int32_t asked;
    int32_t expected;
  } cases[] = {
      {200008, KEY_UP, 1}, {KEY_PAD_OFF_INSERT, KEY_INSERT, 1}, {KEY_PAD_OFF_DELETE, KEY_DELETE, 1},
      {200005, KEY_CENTRE, 1}, {KEY_PAD_ENTER, 13, 1}, {KEY_PAD_0, '0', 1}, {KEY_PAD_9, '9', 1},
      {KEY_PAD_POINT, '.', 1}, {KEY_PAD_SLASH, '/', 1}, {KEY_PAD_STAR, '*', 1},
      {KEY_PAD_MINUS, '-', 1}, {KEY_PAD_PLUS, '+', 1},
      {KEY_UP, 200008, 0},         // the alias goes one way only
      {KEY_PAD_MINUS, 0x4A00, 0},  // keypad minus and plus have no extended alias
      {KEY_PAD_PLUS, 0x4E00, 0},
      {KEY_PAD_0 + 8, KEY_UP, 0},  // keypad 8 with Num Lock types '8', not Up
      {'a', 'A', 0},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    key_down(c.held);
    EXPECT_EQ(key_is_down(c.asked), c.expected) << c.held << " held, asked " << c.asked;
  }
}

// Codes no producer can send are ignored whole: nothing is held, queued, sent or changed.
TEST_F(KeyPress, CodesOutsideTheCodeSpaceAreIgnored) {
  // A mix of negative, extreme and in-between values, plus the two KEY_STATE_ codes, none of which
  // key_down or key_up may act on.
  const int32_t codes[] = {-1, -13, INT32_MIN, 200014, INT32_MAX, 0x1E00, 0x4A00, 0x4E00,
                           0x0100, 0xFF00, 0x1234, 0x10000, 99999, 100000, 100020, 100272,
                           199999, KEY_STATE_SCROLL_LOCK, KEY_STATE_INSERT};
  // Holding Caps Lock gives a known baseline of one held key and flag byte 0x40. Draining its
  // event and scan code first means any output during the loop comes from the code under test.
  key_down(KEY_CAPS_LOCK);
  events_take();
  scan_codes_take();
  for (int32_t code : codes) {
    // Press, repeat, release and press again, so that every path of the key handling sees the
    // code.
    key_down(code);
    key_down(code);
    key_up(code);
    key_down(code);
    EXPECT_EQ(HeldKeyList.count, 1) << code;
    EXPECT_EQ(key_is_down(code), 0) << code;
    EXPECT_TRUE(pairs_take().empty()) << code;
    EXPECT_TRUE(events_take().empty()) << code;
    EXPECT_EQ(ScanCodeQueue.count, 0) << code;
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS), 0x40) << code;
    // Released so that nothing is left to carry over to the next code.
    key_up(code);
  }
  // Once Caps Lock is released, an empty list and a clear flag byte show that no ignored code left
  // anything held.
  key_up(KEY_CAPS_LOCK);
  EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS), 0x00);
  EXPECT_EQ(HeldKeyList.count, 0);
}

}  // namespace
