// The bell: BEEP, and PRINT of CHR$(7). The run-time has no speaker, so the bell is the
// quarter second a PC's beep keeps a program waiting; nothing is drawn and the cursor stays
// where it is, even one parked at the end of a line.
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/util/thread_owner.h"

namespace {
constexpr int32_t BELL_MS = 250;
}  // namespace

void bell_sound() { platform_sleep_ms(BELL_MS); }

void beep() {
  assert_on_program_thread();
  if (error_pending()) return;
  bell_sound();
}
