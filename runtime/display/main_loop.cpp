// MainLoopThread: the run-time's pacemaker. For now it watches for the requests that end
// the program and runs the shutdown sequence; frame production joins it later.
#include "runtime/display/display.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

void main_loop() {
  for (;;) {
    if (load_acquire(ExitRequest) != 0 && load_acquire(ExitTrapEnabled) == 0) break;
    platform_sleep_ms(16);
    if (load_acquire(CloseRequest) != 0) break;
  }
  shutdown_sequence();
}
