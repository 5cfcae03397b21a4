// The buffers a key reaches: the 16-slot BIOS buffer in DosMemory (layout, capacity, wrap),
// the scan codes of port 0x60, the key-event ring when it overflows, keyboard_clear, and the
// keyboard's start-up seeding from the desktop's key state.
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

using namespace keyboard_testing;

namespace {

// Resetting the keyboard both before and after each test means no queued key, flag byte or port
// code from one test can reach another.
class KeyBuffers : public ::testing::Test {
 protected:
  void SetUp() override { keyboard_fresh(); }
  void TearDown() override { keyboard_fresh(); }
};

// One full press and release: the BIOS buffer gets one pair, and port 0x60 gets a make code and a
// break code.
void type(int32_t code) {
  key_down(code);
  key_up(code);
}

// Head and tail are offsets from 0x400, so 0x1E names byte 0x41E. Each slot is two bytes,
// character then scan code: 'i' fills 0x41E/0x41F with 'i',0x17 and F1 fills 0x420/0x421 with
// 0,0x3B, moving the tail from 0x1E to 0x22.
TEST_F(KeyBuffers, BiosBufferLivesAtItsRealModeAddresses) {
  EXPECT_EQ(dos_byte(KEY_QUEUE_HEAD), 0x1E);
  EXPECT_EQ(dos_byte(KEY_QUEUE_TAIL), 0x1E);
  type('i');
  type(KEY_F1);
  EXPECT_EQ(dos_byte(0x41E), 'i');
  EXPECT_EQ(dos_byte(0x41F), 0x17);
  EXPECT_EQ(dos_byte(0x420), 0);
  EXPECT_EQ(dos_byte(0x421), 0x3B);
  EXPECT_EQ(dos_byte(KEY_QUEUE_HEAD), 0x1E);
  EXPECT_EQ(dos_byte(KEY_QUEUE_TAIL), 0x22);
  // Taking the pairs moves the head up to the tail, which is how an empty buffer looks.
  pairs_take();
  EXPECT_EQ(dos_byte(KEY_QUEUE_HEAD), 0x22);
}

// Head equal to tail means empty, so 16 slots hold only 15 keys. The 16th key, 'p', is dropped
// rather than overwriting the oldest.
TEST_F(KeyBuffers, SixteenthKeyIsDroppedFirstFifteenKeepOrder) {
  const char* keys = "abcdefghijklmnop";  // 16 keys, nothing read in between
  for (const char* k = keys; *k; ++k) type(*k);
  std::vector<Pair> got = pairs_take();
  ASSERT_EQ(got.size(), 15u);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].first, keys[i]) << i;
  type('q');  // room again
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'q', 0x10}}));
}

// Five rounds of 11 keys is 55 slots, far past the 16 in the buffer, so the offsets must wrap past
// 0x3C back to 0x1E. The head must stay even and inside 0x1E..0x3C.
TEST_F(KeyBuffers, BufferWrapsAroundItsEnd) {
  for (int32_t round = 0; round < 5; ++round) {
    for (int32_t i = 0; i < 11; ++i) type('a' + i);
    std::vector<Pair> got = pairs_take();
    ASSERT_EQ(got.size(), 11u) << round;
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(got[i].first, 'a' + i) << round;
    uint8_t head = dos_byte(KEY_QUEUE_HEAD);
    EXPECT_TRUE(head >= 0x1E && head <= 0x3C && head % 2 == 0) << round;
  }
}

TEST_F(KeyBuffers, PokedOffsetsStayInsideTheBiosPage) {
  // A program may poke anything into the offsets; slots stay below 0x501 whatever it is.
  for (int32_t tail : {0xFF, 0xFE, 0x3D, 0x00, 0x1F}) {
    keyboard_fresh();
    DosMemory[KEY_QUEUE_TAIL] = static_cast<uint8_t>(tail);
    DosMemory[KEY_QUEUE_HEAD] = 0x03;
    // Three takes per press move the head on even when it is odd and can never equal an even tail.
    // The poked offsets are then driven through every slot calculation, and byte 0x501, just past
    // the BIOS page, must stay zero.
    for (int32_t i = 0; i < 300; ++i) {
      type('z');
      KeyPair p;
      for (int32_t n = 0; n < 3; ++n) key_queue_take(&p);  // an odd head never meets the tail
    }
    EXPECT_EQ(DosMemory[0x501], 0) << tail;
  }
}

// With nothing waiting, a read repeats the last code delivered, which is 0x81 after a fresh start.
// After 'A' the reads give its make code 0x1E, then its break code 0x9E, which then repeats.
TEST_F(KeyBuffers, PortReadsLastCodeWhenNothingWaits) {
  EXPECT_EQ(scan_code_read(), 0x81);
  EXPECT_EQ(scan_code_read(), 0x81);
  type('A');
  EXPECT_EQ(scan_code_read(), 0x1E);
  EXPECT_EQ(scan_code_read(), 0x9E);
  EXPECT_EQ(scan_code_read(), 0x9E);
}

// Auto-repeat queues no second make code, but a release and a new press do: 0x9E then 0x1E.
TEST_F(KeyBuffers, HeldKeyRepeatsNoMakeCodeAfterItWasRead) {
  key_down('a');
  EXPECT_EQ(scan_code_read(), 0x1E);
  key_down('a');  // auto-repeat: the last code delivered is still its make code
  EXPECT_EQ(ScanCodeQueue.count, 0);
  key_up('a');
  key_down('a');
  EXPECT_EQ(scan_codes_take(), (std::vector<int32_t>{0x9E, 0x1E}));
}

// Each round queues four codes, make and break for 'a' and 'b', so 800 in all. The newest 256 are
// kept and 544 dropped; 544 is a multiple of 4, so the first code kept is 'a''s make 0x1E and the
// last is 'b''s break 0xB0.
TEST_F(KeyBuffers, FullScanQueueDropsTheOldest) {
  for (int32_t i = 0; i < 200; ++i) {
    type('a');
    type('b');
  }  // 800 codes, 256 kept
  std::vector<int32_t> got = scan_codes_take();
  ASSERT_EQ(got.size(), 256u);
  EXPECT_EQ(got.front(), 0x1E);
  EXPECT_EQ(got.back(), 0xB0);
  EXPECT_EQ(scan_code_read(), 0xB0);
}

TEST_F(KeyBuffers, FullEventRingDropsTheOldest) {
  {
    // key_event_push is called here with KeyboardLock held, the lock that guards the ring.
    std::lock_guard<std::mutex> hold(KeyboardLock);
    for (int32_t e = 1; e <= KEY_EVENT_SLOTS + 4; ++e) key_event_push(e, 0);
  }
  std::vector<int32_t> got = events_take();
  // The ring keeps KEY_EVENT_SLOTS-1 events. Pushing KEY_EVENT_SLOTS+4 drops the 5 oldest, so the
  // first event kept is 6.
  ASSERT_EQ(got.size(), static_cast<size_t>(KEY_EVENT_SLOTS - 1));
  EXPECT_EQ(got.front(), 6);
  EXPECT_EQ(got.back(), KEY_EVENT_SLOTS + 4);
}

// Buffer 1, 2 or 3 empties only the BIOS buffer, the event ring or the scan queue. Not giving a
// buffer (given 0) empties all three, but an explicit 0, 4 or -1 raises error 5 and leaves every
// buffer as it was.
TEST_F(KeyBuffers, ClearEmptiesTheChosenBuffer) {
  struct Case {
    const char* name;
    int32_t buffer;
    uint8_t given;
    bool queue, events, scans;  // emptied
    int32_t error;
  } cases[] = {
      {"all", 0, 0, true, true, true, 0},
      {"BIOS buffer", 1, 1, true, false, false, 0},
      {"key events", 2, 1, false, true, false, 0},
      {"scan codes", 3, 1, false, false, true, 0},
      {"0 given", 0, 1, false, false, false, 5},
      {"4 given", 4, 1, false, false, false, 5},
      {"-1 given", -1, 1, false, false, false, 5},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    type('a');
    keyboard_clear(c.buffer, c.given);
    EXPECT_EQ(load_acquire(PendingError), c.error) << c.name;
    EXPECT_EQ(pairs_take().empty(), c.queue) << c.name;
    EXPECT_EQ(events_take().empty(), c.events) << c.name;
    EXPECT_EQ(ScanCodeQueue.count == 0, c.scans) << c.name;
  }
}

// With an error already pending, keyboard_clear leaves the BIOS buffer untouched.
TEST_F(KeyBuffers, ClearDoesNothingWhileAnErrorIsPending) {
  type('a');
  store_release(PendingError, 7);
  keyboard_clear(0, 0);
  store_release(PendingError, 0);
  EXPECT_EQ(pairs_take().size(), 1u);
}

// Each bit names one PlatformKeyState field, so a test row can give the desktop's key state as a
// single number.
enum : uint32_t { CAPS = 1, NUM = 2, SCROLL = 4, SCROLL_KEY = 8, L_SHIFT = 16, R_SHIFT = 32,
                  L_CTRL = 64, R_CTRL = 128, L_ALT = 256, R_ALT = 512 };

PlatformKeyState desktop(uint32_t on) {
  PlatformKeyState s{};
  s.caps_lock_on = on & CAPS;
  s.num_lock_on = on & NUM;
  s.scroll_lock_on = on & SCROLL;
  s.scroll_lock_down = on & SCROLL_KEY;
  s.left_shift = on & L_SHIFT;
  s.right_shift = on & R_SHIFT;
  s.left_ctrl = on & L_CTRL;
  s.right_ctrl = on & R_CTRL;
  s.left_alt = on & L_ALT;
  s.right_alt = on & R_ALT;
  return s;
}

// In the main flag byte, Caps is 0x40, Num 0x20, Scroll 0x10, Alt 0x08, Ctrl 0x04, left Shift 0x02
// and right Shift 0x01. Left Ctrl, left Alt and the held Scroll key set 0x01, 0x02 and 0x10 in the
// left byte, and right Ctrl and Alt set 0x01 and 0x02 in the right byte. For example, left Shift
// plus right Alt gives 0x08|0x02 = 0x0A and right 0x12. Seeding queues nothing and never pauses.
TEST_F(KeyBuffers, StartUpSeedsLocksAndModifiersWithoutEvents) {
  struct Case {
    const char* name;
    uint32_t desktop;
    uint8_t flags, left, right;
  } cases[] = {
      {"nothing on", 0, 0x00, 0x00, 0x10},
      {"Caps Lock on", CAPS, 0x40, 0x00, 0x10},
      {"Num Lock on", NUM, 0x20, 0x00, 0x10},
      {"Scroll Lock on", SCROLL, 0x10, 0x00, 0x10},
      {"Scroll Lock on, its key held", SCROLL | SCROLL_KEY, 0x10, 0x10, 0x10},
      {"left Shift and right Alt held", L_SHIFT | R_ALT, 0x0A, 0x00, 0x12},
      {"right Shift and right Ctrl held", R_SHIFT | R_CTRL, 0x05, 0x00, 0x11},
      {"left Alt held", L_ALT, 0x08, 0x02, 0x10},
      {"Ctrl held with Num Lock on is no pause", NUM | L_CTRL, 0x24, 0x01, 0x10},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    keyboard_seed(desktop(c.desktop));
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS), c.flags) << c.name;
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS_LEFT), c.left) << c.name;
    EXPECT_EQ(dos_byte(BIOS_KEY_FLAGS_RIGHT), c.right) << c.name;
    EXPECT_EQ(load_acquire(PauseFlag) & 1, 0) << c.name;
    EXPECT_TRUE(events_take().empty()) << c.name;
    EXPECT_TRUE(pairs_take().empty()) << c.name;
    EXPECT_EQ(dos_byte(KEY_QUEUE_HEAD), 0x1E) << c.name;
  }
}

// After scan_code_startup, a read of the empty port gives 0x81.
TEST_F(KeyBuffers, StartUpLeavesPortAt0x81) {
  scan_code_startup();
  EXPECT_EQ(scan_code_read(), 0x81);
}

}  // namespace
