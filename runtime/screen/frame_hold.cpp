// The FrameHold handshake: statements that free, replace or reshape screen pages first make
// the frame producer stand still, so that it never reads page memory that is going away.
//
// THREADING: program thread stores 1 (sequentially consistent, see frame_hold_begin) and
// waits for 2 (acquire) once the threads run; MainLoopThread,
// on finding 1 at the start or end of a frame, stores 2 after its last read of the page
// and then reads nothing until it loads 0, which the program thread stores (release) after
// the pages and DisplayPage are complete. Nested holds (a statement that calls another
// holding operation) are absorbed by a depth count that only the program thread touches.
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen_internal.h"

namespace {
int32_t HoldDepth = 0;       // program thread only
bool HoldStarted = false;    // this hold asked the producer to stand still
}  // namespace

void frame_hold_begin() {
  if (HoldDepth++ > 0) return;
  HoldStarted = false;
  // Held whatever AutoDisplay says: the producer may have read it as 1 just before this
  // statement's program stored 0, and still be drawing from the page.
  // Ask before looking whether the producer's thread exists yet, both sequentially
  // consistent: start-up sets ThreadsStarted (also so) before it starts MainLoopThread,
  // whose first look at FrameHold is sequentially consistent too. So either this statement
  // sees ThreadsStarted 1 and waits for the acknowledgement, or a producer that starts in
  // the middle of the rebuild finds the hold and stands still.
  store_seq_cst(FrameHold, 1);
  HoldStarted = true;
  if (load_seq_cst(ThreadsStarted) != 1) return;  // nobody to answer yet
  while (load_acquire(FrameHold) != 2) {
    // A producer that has stopped for shutdown never answers; the program thread must
    // then park instead of waiting for ever.
    if (load_acquire(StopRequest) != 0) park_program_thread();
    platform_sleep_ms(0);
  }
}

void frame_hold_end() {
  if (HoldDepth == 0 || --HoldDepth > 0) return;
  if (HoldStarted) store_release(FrameHold, 0);
  HoldStarted = false;
}
