// The window's own events as the run-time receives them: the close button's request, the
// Pause and Break keys, and the Pause key's autorepeat folded into repeated presses.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/platform/window_events.h"
#include "runtime/platform/window_events_internal.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The platform's Pause and Break keys reach the keyboard as its own codes: Pause pauses the
// program; Break ends it (CloseRequest) or, with the exit trap on, asks through ExitRequest.
TEST(WindowPlatformEvents, PauseAndBreakKeysReachTheKeyboard) {
  // The expected state after one press and one release of key, with ExitTrapEnabled set to
  // exit_trap; pause is compared against bit 0 of PauseFlag only.
  struct Case {
    const char* name;
    PlatformKey key;
    int32_t exit_trap;
    uint8_t pause, close;
    int32_t exit;
  } cases[] = {
      {"Pause", PLATFORM_KEY_PAUSE, 0, 1, 0, 0},
      {"Break", PLATFORM_KEY_BREAK, 0, 0, 1, 0},
      {"Break, exit trapped", PLATFORM_KEY_BREAK, 1, 0, 0, EXIT_REQUEST_BREAK},
  };
  for (const Case& c : cases) {
    // The flags are process-wide, so each case starts from zero; otherwise a flag set by one case
    // would let the next case pass.
    store_release(PauseFlag, uint8_t(0));
    store_release(CloseRequest, uint8_t(0));
    store_release(ExitRequest, 0);
    store_release(ExitTrapEnabled, c.exit_trap);
    window_platform_event({PLATFORM_WINDOW_KEY, 0, 0, {c.key, 0, 0, true}});
    window_platform_event({PLATFORM_WINDOW_KEY, 0, 0, {c.key, 0, 0, false}});
    EXPECT_EQ(load_acquire(PauseFlag) & 1, c.pause) << c.name;
    EXPECT_EQ(load_acquire(CloseRequest), c.close) << c.name;
    EXPECT_EQ(load_acquire(ExitRequest), c.exit) << c.name;
  }
  // Leaves the shared words at zero for the tests that follow.
  store_release(PauseFlag, uint8_t(0));
  store_release(CloseRequest, uint8_t(0));
  store_release(ExitRequest, 0);
  store_release(ExitTrapEnabled, 0);
  store_release(EventFlag, 0);
}

TEST(WindowPlatformEvents, CloseButtonSetsTheCloseBitAndKeepsOtherBits) {
  // A bit set beforehand must survive: the close event ORs EXIT_REQUEST_CLOSE in rather than
  // storing it.
  store_release(ExitRequest, EXIT_REQUEST_BREAK);
  window_platform_event({PLATFORM_WINDOW_CLOSE, 0, 0, {}});
  EXPECT_EQ(load_acquire(ExitRequest), EXIT_REQUEST_BREAK | EXIT_REQUEST_CLOSE);
  store_release(ExitRequest, 0);
}

// ---- Pause key autorepeat ---------------------------------------------------------------

KeptEvent pause_key(int32_t as_break, bool down, uint64_t time) {
  PlatformKeyPress key{as_break ? PLATFORM_KEY_BREAK : PLATFORM_KEY_PAUSE, 0, 0, down};
  return {{PLATFORM_WINDOW_KEY, 0, 0, key}, time, 127};
}
KeptEvent press(int32_t as_break, uint64_t time) { return pause_key(as_break, true, time); }
KeptEvent release(int32_t as_break, uint64_t time) { return pause_key(as_break, false, time); }
KeptEvent motion(int32_t dx) { return {{PLATFORM_WINDOW_RAW_MOTION, dx, 0, {}}, 0, 0}; }

// Renders events as Pause+100, Break-760 or move3, each followed by a space, so a whole delivery
// compares as one string.
std::string describe(const KeptEvent* events, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const KeptEvent& e = events[i];
    if (e.event.kind == PLATFORM_WINDOW_KEY)
      out += std::string(e.event.key.key == PLATFORM_KEY_BREAK ? "Break" : "Pause") +
             (e.event.key.down ? "+" : "-") + std::to_string(e.time);
    else
      out += "move" + std::to_string(e.event.a);
    out += " ";
  }
  return out;
}

// One read after another, each settled at its time; what the run-time receives in total.
struct Read {
  // The events returned by one read, and the time in ms at which that read is settled.
  std::vector<KeptEvent> events;
  int64_t at_ms;
};

// One ReleaseHold spans all the reads, so a release held back in one read can come out in a later
// one. The extra empty slot gives room for it: in the held-release case, a read of no events
// returns one.
std::string settle_reads(const std::vector<Read>& reads) {
  ReleaseHold hold;
  std::string delivered;
  for (const Read& r : reads) {
    std::vector<KeptEvent> buffer = r.events;
    buffer.push_back({});
    int n = window_events_settle(buffer.data(), int(r.events.size()), &hold, r.at_ms);
    // Each read ends with "| ", so an empty delivery shows as "| " alone.
    delivered += describe(buffer.data(), n) + "| ";
  }
  return delivered;
}

// A release followed at the same time by a press is autorepeat, so the release is dropped and only
// the presses pass. A release read at 100 is still held at 110 and delivered by 121. A release at
// 760, held in one read, is cancelled by the press at 760 in the next.
TEST(PauseKeyRepeat, ArrivesAsRepeatedPressesAndOneRelease) {
  struct Case {
    const char* name;
    std::vector<Read> reads;
    const char* delivered;
  } cases[] = {
      {"a tap",
       {{{press(0, 100), release(0, 180)}, 0}, {{}, 30}},
       "Pause+100 | Pause-180 | "},
      {"held: repeats in one read",
       {{{press(0, 100)}, 0}, {{release(0, 760), press(0, 760), release(0, 800), press(0, 800)}, 700},
        {{release(0, 900)}, 800}, {{}, 830}},
       "Pause+100 | Pause+760 Pause+800 | | Pause-900 | "},
      {"repeat pair split across two reads",
       {{{press(0, 100)}, 0}, {{release(0, 760)}, 700}, {{press(0, 760)}, 702}, {{}, 800}},
       "Pause+100 | | Pause+760 | | "},
      {"a held release waits only so long",
       {{{press(0, 100)}, 0}, {{release(0, 200)}, 100}, {{}, 110}, {{}, 121}},
       "Pause+100 | | | Pause-200 | "},
      {"Control let go during a repeat: Break ends, Pause begins",
       {{{press(1, 100)}, 0}, {{release(1, 760), press(0, 760)}, 700}, {{release(0, 790)}, 730},
        {{}, 760}},
       "Break+100 | Break-760 Pause+760 | | Pause-790 | "},
      {"other events keep their order",
       {{{press(0, 100), motion(3)}, 0}, {{release(0, 200), motion(-1)}, 50}},
       "Pause+100 move3 | Pause-200 move-1 | "},
  };
  // settle_reads makes a new hold for each case, so no held release carries over between cases.
  for (const Case& c : cases) EXPECT_EQ(settle_reads(c.reads), c.delivered) << c.name;
}

}  // namespace
