// The window's own events as the run-time receives them: the hook's answers and the close
// button's request, and the Pause key's autorepeat folded into repeated presses.
#include "runtime/display/display.h"
#include "runtime/platform/window_events.h"
#include "runtime/platform/window_events_internal.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WindowEventHook, HandlesItsThreeKindsAndRefusesTheRest) {
  struct Case {
    const char* name;
    int32_t kind, a, b;
    int32_t result;
  } cases[] = {
      {"close button", 1, 0, 0, 0},
      {"Pause press", 2, 100019, 1, 0},
      {"Break release", 2, 100318, 0, 0},
      {"another key", 2, 100020, 1, -1},
      {"a character", 2, 'a', 1, -1},
      {"raw motion", 3, -5, 7, 0},
      {"kind 0", 0, 0, 0, -1},
      {"kind 4", 4, 1, 1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(window_event_hook(c.kind, c.a, c.b), c.result) << c.name;
}

TEST(WindowEventHook, CloseButtonSetsExitRequestBit0AndKeepsOtherBits) {
  store_release(ExitRequest, 2);
  window_event_hook(1, 0, 0);
  EXPECT_EQ(load_acquire(ExitRequest), 3);
  store_release(ExitRequest, 0);
}

// ---- Pause key autorepeat ---------------------------------------------------------------

KeptEvent press(int32_t as_break, uint64_t time) {
  return {PLATFORM_WINDOW_PAUSE_KEY, as_break, 1, time, 127};
}
KeptEvent release(int32_t as_break, uint64_t time) {
  return {PLATFORM_WINDOW_PAUSE_KEY, as_break, 0, time, 127};
}
KeptEvent motion(int32_t dx) { return {PLATFORM_WINDOW_RAW_MOTION, dx, 0, 0, 0}; }

std::string describe(const KeptEvent* events, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const KeptEvent& e = events[i];
    if (e.kind == PLATFORM_WINDOW_PAUSE_KEY)
      out += std::string(e.a ? "Break" : "Pause") + (e.b ? "+" : "-") + std::to_string(e.time);
    else
      out += "move" + std::to_string(e.a);
    out += " ";
  }
  return out;
}

// One read after another, each settled at its time; what the run-time receives in total.
struct Read {
  std::vector<KeptEvent> events;
  int64_t at_ms;
};

std::string settle_reads(const std::vector<Read>& reads) {
  ReleaseHold hold;
  std::string delivered;
  for (const Read& r : reads) {
    std::vector<KeptEvent> buffer = r.events;
    buffer.push_back({});
    int n = window_events_settle(buffer.data(), int(r.events.size()), &hold, r.at_ms);
    delivered += describe(buffer.data(), n) + "| ";
  }
  return delivered;
}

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
  for (const Case& c : cases) EXPECT_EQ(settle_reads(c.reads), c.delivered) << c.name;
}

}  // namespace
