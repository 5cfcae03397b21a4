// The keys that act instead of typing: Break, Pause and the key that ends it, the Alt+Enter
// full-screen cycle, ON KEY traps (by key code and by user-defined scan code and shift
// flags) with their swallowed releases, and soft keys typing their texts.
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/strings/strings.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace keyboard_testing;

namespace {

constexpr int32_t KEY_F2 = KEY_F1 + 0x100;
constexpr int32_t KEY_F3 = KEY_F1 + 0x200;

class KeyActions : public ::testing::Test {
 protected:
  void SetUp() override { keyboard_fresh(); }
  void TearDown() override { keyboard_fresh(); }  // no soft-key text outlives its test
};

void trap_set(int32_t record, int32_t key_code, int32_t alternative, uint8_t state = 1) {
  KeyTrapRecord& r = KeyTrapTable[record];
  r.handler = 1;
  store_release(r.state, state);
  r.key_code = key_code;
  r.alternative_key_code = alternative;
}

void user_key_set(int32_t record, uint8_t scan_code, uint8_t shift_flags) {
  trap_set(record, 0, 0);
  KeyTrapTable[record].scan_code = scan_code;
  KeyTrapTable[record].shift_flags = shift_flags;
}

int32_t pending(int32_t record) { return load_acquire(KeyTrapTable[record].pending); }

// A borrowed descriptor over a literal, as the key-definition statement would leave one.
struct SoftText {
  BasicString s{};
  explicit SoftText(const char* text) {
    s.chars = reinterpret_cast<uint8_t*>(const_cast<char*>(text));
    s.length = static_cast<int32_t>(std::strlen(text));
    s.is_borrowed = 1;
  }
};

TEST_F(KeyActions, BreakClosesOrRequestsExit) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int32_t exit_trap;
    int32_t close, exit;
  } cases[] = {
      {"Ctrl+Scroll Lock", {D(KEY_LEFT_CTRL), D(KEY_SCROLL_LOCK)}, 0, 1, 0},
      {"Ctrl+Scroll Lock, exit trap on", {D(KEY_RIGHT_CTRL), D(KEY_SCROLL_LOCK)}, 1, 0, 2},
      {"Break key", {D(KEY_BREAK)}, 0, 1, 0},
      {"Break key, exit trap on", {D(KEY_BREAK)}, 1, 0, 2},
      {"Ctrl+Break-with-Ctrl key", {D(KEY_LEFT_CTRL), D(KEY_BREAK_WITH_CTRL)}, 0, 1, 0},
      {"Break-with-Ctrl key alone", {D(KEY_BREAK_WITH_CTRL)}, 0, 0, 0},
      {"Scroll Lock alone", {D(KEY_SCROLL_LOCK)}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    store_release(ExitTrapEnabled, c.exit_trap);
    keys_send(c.keys);
    EXPECT_EQ(load_acquire(CloseRequest), c.close) << c.name;
    EXPECT_EQ(load_acquire(ExitRequest), c.exit) << c.name;
  }
}

TEST_F(KeyActions, BreakLeavesScrollLockModeAndBuffersAlone) {
  keys_send({D(KEY_LEFT_CTRL), D(KEY_SCROLL_LOCK), U(KEY_SCROLL_LOCK), U(KEY_LEFT_CTRL)});
  EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS) & 0x10, 0);
  EXPECT_TRUE(pairs_take().empty());
  EXPECT_EQ(events_take(), (std::vector<int32_t>{KEY_LEFT_CTRL, -KEY_SCROLL_LOCK, -KEY_LEFT_CTRL}));
}

TEST_F(KeyActions, PauseHoldsUntilTheNextKeyWhichIsConsumed) {
  key_down(KEY_PAUSE);
  EXPECT_EQ(load_acquire(PauseFlag) & 1, 1);
  EXPECT_EQ(load_acquire(EventFlag), 1);
  key_up(KEY_PAUSE);
  key_down(KEY_PAUSE);  // the Pause key auto-repeating keeps the pause
  key_up(KEY_PAUSE);
  EXPECT_EQ(load_acquire(PauseFlag) & 1, 1);
  events_take();

  key_down('x');
  EXPECT_EQ(load_acquire(PauseFlag) & 1, 0);
  EXPECT_TRUE(pairs_take().empty());
  EXPECT_TRUE(events_take().empty());
  key_up('x');
  key_down('y');
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'y', 0x15}}));
}

TEST_F(KeyActions, CtrlNumLockPauses) {
  keys_send({D(KEY_LEFT_CTRL), D(KEY_NUM_LOCK)});
  EXPECT_EQ(load_acquire(PauseFlag) & 1, 1);
  key_down(KEY_LEFT_SHIFT);  // any key ends it, a modifier too
  EXPECT_EQ(load_acquire(PauseFlag) & 1, 0);
}

// The renderer serves a request at its next drawing pass: the mode follows, the request is
// withdrawn. `served` says whether it gets a pass between the presses.
TEST_F(KeyActions, AltEnterCyclesFullScreenModes) {
  struct Step {
    int32_t request, mode, smooth;
  };
  struct Case {
    const char* name;
    bool served;
    std::vector<Step> after_each_press;
  } cases[] = {
      {"renderer serves every press", true,
       {{-1, 1, 0}, {-1, 1, 1}, {-1, 2, 0}, {-1, 2, 1}, {-1, 0, 1}, {-1, 1, 0}}},
      {"presses faster than the renderer", false,
       {{1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}, {-1, 0, 1}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    key_down(KEY_LEFT_ALT);
    for (size_t i = 0; i < c.after_each_press.size(); ++i) {
      store_release(ForceFullFrame, 0);
      key_down(13);
      key_up(13);
      if (c.served && load_acquire(FullScreenRequest) != -1) {
        store_release(FullScreenMode, load_acquire(FullScreenRequest));
        store_release(FullScreenRequest, -1);
      }
      const Step& e = c.after_each_press[i];
      EXPECT_EQ(load_acquire(FullScreenRequest), e.request) << c.name << ", press " << i + 1;
      EXPECT_EQ(load_acquire(FullScreenMode), e.mode) << c.name << ", press " << i + 1;
      EXPECT_EQ(load_acquire(FullScreenSmooth), e.smooth) << c.name << ", press " << i + 1;
      EXPECT_EQ(load_acquire(ForceFullFrame), 1) << c.name << ", press " << i + 1;
    }
    EXPECT_TRUE(pairs_take().empty()) << c.name;
    std::vector<int32_t> events{KEY_LEFT_ALT};  // a press that cycles is no key event
    events.insert(events.end(), c.after_each_press.size(), -13);
    EXPECT_EQ(events_take(), events)
        << c.name;
  }
}

// Cell by cell: (request waiting, mode in force, smooth) -> (mode to go to, smooth, request).
TEST(FullScreenCycle, EveryStateGoesToTheNextOne) {
  struct Case {
    int32_t request, mode, smooth;
    FullScreenStep next;
  } cases[] = {
      {-1, 0, 0, {1, 0, 1}},   // windowed -> stretched
      {-1, 1, 0, {1, 1, -1}},  // stretched -> stretched smooth (no mode change)
      {-1, 1, 1, {2, 0, 2}},   // -> aspect-kept
      {-1, 2, 0, {2, 1, -1}},  // -> aspect-kept smooth
      {-1, 2, 1, {0, 1, 0}},   // -> windowed, smooth left as it was
      {-1, 0, 1, {1, 0, 1}},   // windowed again -> stretched, not smooth
      {1, 0, 0, {1, 1, 1}},    // stretched still waiting: the cycle goes on from it
      {1, 0, 1, {2, 0, 2}},
      {0, 2, 1, {1, 0, 1}},    // leaving full screen still waiting
      {0, 1, 0, {1, 0, -1}},   // back at the mode in force: the waiting request is withdrawn
      {2, 2, 1, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    FullScreenStep got = full_screen_cycle(c.request, c.mode, c.smooth);
    EXPECT_EQ(got.mode, c.next.mode) << c.request << " " << c.mode << " " << c.smooth;
    EXPECT_EQ(got.smooth, c.next.smooth) << c.request << " " << c.mode << " " << c.smooth;
    EXPECT_EQ(got.request, c.next.request) << c.request << " " << c.mode << " " << c.smooth;
  }
}

TEST_F(KeyActions, TrapByKeyCodeCountsAndSwallowsTheRelease) {
  trap_set(1, KEY_F1, 0);
  keys_send({D(KEY_F1), D(KEY_F1), U(KEY_F1)});
  EXPECT_EQ(pending(1), 2);
  EXPECT_EQ(load_acquire(EventFlag), 1);
  EXPECT_TRUE(pairs_take().empty());
  EXPECT_TRUE(events_take().empty());
  EXPECT_TRUE(scan_codes_take().empty());

  // Trap off: the key types again, and its release is not swallowed by a stale entry.
  store_release(KeyTrapTable[1].state, 0);
  keys_send({D(KEY_F1), U(KEY_F1)});
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{0, 0x3B}}));
  EXPECT_EQ(events_take(), (std::vector<int32_t>{KEY_F1, -KEY_F1}));
}

TEST_F(KeyActions, TrapMatchRules) {
  struct Case {
    const char* name;
    void (*arm)();
    std::vector<Key> keys;
    int32_t record;   // the record that must fire, or -1 for none
    int32_t pending;  // its count afterwards
  } cases[] = {
      {"alternative code: keypad 8 with Num Lock", [] { trap_set(11, KEY_UP, KEY_PAD_0 + 8); },
       {D(KEY_PAD_0 + 8)}, 11, 1},
      {"event code: keypad 8 without Num Lock is Up", [] { trap_set(11, KEY_UP, KEY_PAD_0 + 8); },
       {D(200008)}, 11, 1},
      {"state stopped: count set to 1, not added",
       [] { trap_set(2, KEY_F2, 0, 2); store_release(KeyTrapTable[2].pending, 5); },
       {D(KEY_F2)}, 2, 1},
      {"state off: no trap", [] { trap_set(2, KEY_F2, 0, 0); }, {D(KEY_F2)}, -1, 0},
      {"no handler: no trap", [] { trap_set(2, KEY_F2, 0); KeyTrapTable[2].handler = 0; },
       {D(KEY_F2)}, -1, 0},
      {"first matching record wins", [] { trap_set(3, KEY_F3, 0); trap_set(4, KEY_F3, 0); },
       {D(KEY_F3)}, 3, 1},
      {"user key Ctrl+A", [] { user_key_set(15, 0x1E, 0x04); },
       {D(KEY_LEFT_CTRL), D('a')}, 15, 1},
      {"user key Ctrl+A without Ctrl", [] { user_key_set(15, 0x1E, 0x04); }, {D('a')}, -1, 0},
      {"user key A, Shift held but not asked", [] { user_key_set(15, 0x1E, 0x00); },
       {D(KEY_LEFT_SHIFT), D('A')}, -1, 0},
      {"user key Shift+A", [] { user_key_set(15, 0x1E, 0x01); },
       {D(KEY_RIGHT_SHIFT), D('A')}, 15, 1},
      {"user key Alt+A", [] { user_key_set(15, 0x1E, 0x08); }, {D(KEY_LEFT_ALT), D('a')}, 15, 1},
      {"user key A with Num Lock asked and on", [] { user_key_set(15, 0x1E, 0x20); },
       {D(KEY_NUM_LOCK), D('a')}, 15, 1},
      {"user key A with Num Lock asked and off", [] { user_key_set(15, 0x1E, 0x20); },
       {D('a')}, -1, 0},
      {"user key A: Caps Lock on but not asked", [] { user_key_set(15, 0x1E, 0x00); },
       {D(KEY_CAPS_LOCK), D('a')}, 15, 1},
      {"extended user key matches the Up arrow", [] { user_key_set(16, 0x48, 0x80); },
       {D(KEY_UP)}, 16, 1},
      {"extended user key does not match keypad 8", [] { user_key_set(16, 0x48, 0x80); },
       {D(200008)}, -1, 0},
      {"plain user key matches keypad 8", [] { user_key_set(16, 0x48, 0x00); },
       {D(200008)}, 16, 1},
      {"the key's own modifier is not asked", [] { user_key_set(17, 0x2A, 0x00); },
       {D(KEY_LEFT_SHIFT)}, 17, 1},
      {"scan-code match before key-code match",
       [] { trap_set(1, 'a', 0); user_key_set(18, 0x1E, 0x00); }, {D('a')}, 18, 1},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    c.arm();
    keys_send(c.keys);
    bool fired = false;
    for (int32_t r = 0; r < KEY_TRAP_COUNT; ++r) {
      if (r == c.record) {
        EXPECT_EQ(pending(r), c.pending) << c.name;
        fired = true;
      } else if (pending(r) != 0 && load_acquire(KeyTrapTable[r].state) != 2) {
        ADD_FAILURE() << c.name << ": record " << r << " fired";
      }
    }
    EXPECT_EQ(fired, c.record >= 0) << c.name;
    EXPECT_EQ(pairs_take().empty(), c.record >= 0) << c.name;
  }
}

TEST_F(KeyActions, TrapPendingCountStopsAt255) {
  trap_set(1, KEY_F1, 0);
  for (int32_t i = 0; i < 300; ++i) key_down(KEY_F1);
  EXPECT_EQ(pending(1), 255);
}

TEST_F(KeyActions, SuppressListFullDoesNotRecordTheKey) {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  for (int32_t code = 1; code <= KEY_UP_SUPPRESS_SLOTS; ++code) key_up_suppress_add(code);
  key_up_suppress_add(1000);
  EXPECT_FALSE(key_up_suppress_take(1000));
  EXPECT_TRUE(key_up_suppress_take(7));
  key_up_suppress_add(1000);  // into the slot just freed
  EXPECT_TRUE(key_up_suppress_take(1000));
}

TEST_F(KeyActions, SoftKeyTypesItsTextAndSwallowsItsRelease) {
  SoftText text("Ab 1");
  KeyTrapTable[1].key_code = KEY_F1;
  KeyTrapTable[1].soft_key_text = &text.s;
  keys_send({D(KEY_F1), U(KEY_F1)});
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'A', 0x1E}, {'b', 0x30}, {' ', 0x39}, {'1', 0x02}}));
  EXPECT_EQ(events_take(), (std::vector<int32_t>{'A', -'A', 'b', -'b', ' ', -' ', '1', -'1'}));
}

TEST_F(KeyActions, SoftKeyTextDoesNotFireTrapsOrExpandAgain) {
  SoftText text("xa");
  KeyTrapTable[5].key_code = 'x';  // a text that holds its own key
  KeyTrapTable[5].soft_key_text = &text.s;
  trap_set(6, 'a', 0);
  key_down('x');
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'x', 0x2D}, {'a', 0x1E}}));
  EXPECT_EQ(pending(6), 0);
}

TEST_F(KeyActions, EmptySoftKeyTextTypesTheKeyItself) {
  SoftText text("");
  KeyTrapTable[1].key_code = KEY_F1;
  KeyTrapTable[1].soft_key_text = &text.s;
  key_down(KEY_F1);
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{0, 0x3B}}));
}

}  // namespace
