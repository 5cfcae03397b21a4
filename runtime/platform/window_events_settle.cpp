// Which of the window's own events reach the run-time: autorepeat of the Pause key folded
// into repeated presses, with a short hold for a release whose press is still on its way.
#include "runtime/platform/window_events.h"
#include "runtime/platform/window_events_internal.h"

namespace {

bool is_pause_release(const KeptEvent& e) {
  const PlatformKeyPress& k = e.event.key;
  return e.event.kind == PLATFORM_WINDOW_KEY && !k.down &&
         (k.key == PLATFORM_KEY_PAUSE || k.key == PLATFORM_KEY_BREAK);
}

// The release and press X sends for one repeat of the same key. A repeat whose code
// changed (Break turning into Pause as Control is let go) keeps its release.
bool is_repeat_pair(const KeptEvent& release, const KeptEvent& press) {
  return is_pause_release(release) && press.event.kind == PLATFORM_WINDOW_KEY &&
         press.event.key.down && press.event.key.key == release.event.key.key &&
         press.key == release.key && press.time == release.time;
}

}  // namespace

int window_events_settle(KeptEvent* events, int count, ReleaseHold* hold, int64_t now_ms) {
  bool held_alone = hold->held && count == 0;
  if (hold->held) {
    for (int i = count; i > 0; --i) events[i] = events[i - 1];
    events[0] = hold->release;
    ++count;
    hold->held = false;
  }
  if (count > 0 && is_pause_release(events[count - 1]) && (!held_alone || now_ms < hold->until_ms)) {
    if (!held_alone) hold->until_ms = now_ms + RELEASE_HOLD_MS;
    hold->release = events[--count];
    hold->held = true;
  }
  int out = 0;
  for (int i = 0; i < count; ++i) {
    if (i + 1 < count && is_repeat_pair(events[i], events[i + 1])) continue;
    events[out++] = events[i];
  }
  return out;
}
