// The window (placeholder until the window layer lands).
#include "runtime/display/display.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

int32_t window_event_hook(int32_t kind, int32_t, int32_t) {
  if (kind == 1) {
    fetch_or_release(ExitRequest, 1);
    return 0;
  }
  return -1;
}

void window_run(int, char**) {
  for (;;) platform_sleep_ms(1000);
}
