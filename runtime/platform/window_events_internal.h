// The decision part of the window's own events, free of X11 so that tests can drive it:
// which kept events reach the run-time, and how a held Pause key's autorepeat looks.
#pragma once

#include "runtime/platform/window_events.h"

#include <cstdint>

struct KeptEvent {
  PlatformWindowEvent event;
  uint64_t time;  // server time of a key event, to recognise autorepeat pairs
  uint32_t key;   // the window system's code of the key, for a key event
};

// A Pause-key release that ended a read, held back until `until_ms`: the press that makes it
// an autorepeat pair may come with the next read.
struct ReleaseHold {
  bool held = false;
  KeptEvent release{};
  int64_t until_ms = 0;
};
constexpr int64_t RELEASE_HOLD_MS = 20;

// Turns the events read since the last call (events[0..count), with room for count + 1)
// into the events to deliver, in place and oldest first; returns their number. X repeats a
// held key as a release and a press with the same time stamp; the run-time sees a repeat
// as another press without a release in between. A release whose press has not come yet is
// kept in `hold` for up to RELEASE_HOLD_MS.
int window_events_settle(KeptEvent* events, int count, ReleaseHold* hold, int64_t now_ms);
