// MainLoopThread: the run-time's pacemaker. About every 16 ms it checks for a request to end
// the program, advances the BIOS tick count and marks the emulated vertical retrace; every
// second pass is a frame opportunity. It returns when the program must end; what ending
// means (stopping the other threads, closing the files) is the frame's business.
//
// While the program sleeps in a key wait and a frame has shown the page as the program left
// it, nothing can change on the screen but what blinks: the loop then sleeps until the next
// blink flip (or for good when nothing blinks) and wakes at once for news (idle.h). What the
// user sees stays the same: the flip is shown at the opportunity it would have come at (the
// opportunities slept through are counted into FrameCounter), a page the program changes
// after waking is shown within one frame period, as before, and the tick count, which only
// the program can read, is made current by the program thread when it wakes.
//
// THREADING: the requests it polls (MainLoopPause, ExitRequest, CloseRequest,
// ChildProcessWait) are stored by other threads with release order and read here with
// acquire order; its own answers (MainLoopPause 2, ChildProcessWait -1) go through
// compare-and-swap so that a concurrent change by the requester is never overwritten. The
// sleep's words are described in idle.h: MainLoopNews is read (sequentially consistent)
// before ProgramAsleep (acquire) and before the frame that may let the loop sleep, so news
// after that read ends the sleep at once.
#include "runtime/display/display.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <atomic>

namespace {

// A statement that needs the loop parked sets 1 and waits for 2; it releases the loop by
// storing any other value.
void main_loop_pause_serve() {
  if (!compare_exchange(MainLoopPause, 1, 2)) return;
  while (load_acquire(MainLoopPause) == 2) platform_sleep_ms(1);
}

// On the passes without a frame: the run-time's Scroll, Caps and Num Lock states follow the
// desktop's, so a lock key toggled while another window had the focus is not lost. The
// desktop's state comes from the server's events, read without a round trip.
void lock_keys_sync() {
  const PlatformLockKeys keys = platform_lock_keys();
  lock_keys_follow(keys.scroll_lock_on, keys.caps_lock_on, keys.num_lock_on);
}

// What the loop knew at its last frame opportunity: whether the program slept before it, and
// the news count read before that. Main-loop thread only.
struct Quiet {
  bool program_slept = false;
  int32_t news = 0;
};

enum class IdleEnd { NOT_SLEPT, NEWS, CHANGE_DUE };

// Sleeps while nothing can change the picture but time: the program sleeps since before the
// last frame, no news came since, and no request waits. Counts the frame opportunities slept
// through into FrameCounter. CHANGE_DUE: the picture changes now (a blink flip, a palette
// turn), so this pass must be a frame opportunity at once.
IdleEnd idle_sleep(const Quiet& quiet) {
  if (!quiet.program_slept) return IdleEnd::NOT_SLEPT;
  const int32_t news = load_seq_cst(MainLoopNews);
  if (news != quiet.news || load_acquire(ProgramAsleep) != 1) return IdleEnd::NOT_SLEPT;
  if (load_acquire(CloseRequest) != 0 || load_acquire(ChildProcessWait) != 0 ||
      load_acquire(ForceFullFrame) != 0 || load_acquire(FrameHold) != 0 ||
      load_acquire(AutoDisplay) == -1)
    return IdleEnd::NOT_SLEPT;
  const int32_t counter = load_acquire(FrameCounter);
  const int64_t start = clock_ms();
  const DisplayStill still =
      display_still(load_acquire(DisplayPage.record), FramePresenter == nullptr, counter, start);
  if (still.flip_frames == 0) return IdleEnd::NOT_SLEPT;  // the next opportunity flips anyway
  main_loop_sleep(news, still.ms);
  const int64_t slept = clock_ms() - start;
  const bool due = still.ms != DISPLAY_STILL_FOR_EVER && slept >= still.ms;
  int32_t passed = int32_t(slept / FRAME_PERIOD_MS);
  if (still.flip_frames > 0 && (due || passed > still.flip_frames)) passed = still.flip_frames;
  fetch_add_release(FrameCounter, passed);
  return due ? IdleEnd::CHANGE_DUE : IdleEnd::NEWS;
}

}  // namespace

void main_loop() {
  thread_owner_set_main_loop();
  int32_t toggle = 0;
  Quiet quiet;
  for (;;) {
    main_loop_pause_serve();
    int32_t exit_request = load_acquire(ExitRequest);
    if ((exit_request & EXIT_REQUEST_SIGNAL) != 0) break;
    if (exit_request != 0 && load_acquire(ExitTrapEnabled) == 0) break;
    bios_ticks_refresh();

    // SHELL waits for a child process: show one last frame, then only keep time.
    bool last_frame_before_child = false;
    int32_t child_wait = load_acquire(ChildProcessWait);
    if (child_wait == -1) {
      platform_sleep_ms(64);
      continue;
    }
    if (child_wait != 0) last_frame_before_child = compare_exchange(ChildProcessWait, child_wait, -1);

    if (!last_frame_before_child) {
      // Right after a frame opportunity only: a sleep ends in one, as the pass after it would.
      const IdleEnd idle = toggle == 1 ? idle_sleep(quiet) : IdleEnd::NOT_SLEPT;
      quiet.program_slept = false;
      if (idle != IdleEnd::NOT_SLEPT) {
        lock_keys_sync();  // what the desktop did meanwhile, before the keys that follow
        exit_request = load_acquire(ExitRequest);
        if ((exit_request & EXIT_REQUEST_SIGNAL) != 0) break;
        if (exit_request != 0 && load_acquire(ExitTrapEnabled) == 0) break;
        bios_ticks_refresh();
      }
      // Woken by news: the usual wait before the frame, so that what the program draws on
      // waking is in it. A change due now is shown at once.
      if (idle != IdleEnd::CHANGE_DUE) platform_sleep_ms(15);
      store_release(VerticalRetracePending, 1);
      store_release(InVerticalRetrace, 1);
      if (idle != IdleEnd::CHANGE_DUE) platform_sleep_ms(1);
      if (load_acquire(CloseRequest) != 0) break;
      // After a sleep this pass is a frame opportunity, as the one before it was.
      if (idle == IdleEnd::NOT_SLEPT) toggle ^= 1;
    }

    if (last_frame_before_child || toggle == 1) {
      // The page as the program left it when it went to sleep is in this frame: read before.
      quiet.news = load_seq_cst(MainLoopNews);
      quiet.program_slept = load_acquire(ProgramAsleep) == 1;
      // Called whatever AutoDisplay says, so that a hold is answered with automatic
      // display off too; produce_frame looks at AutoDisplay itself, after the hold.
      produce_frame();
      fetch_add_release(FrameCounter, 1);
    }
    store_release(InVerticalRetrace, 0);
    if (load_acquire(ChildProcessWait) != 0 || toggle == 1) continue;

    lock_keys_sync();
  }
  // Every way out: a statement waiting for the loop to park is answered, and the loop
  // reads as parked to the shutdown that follows.
  store_release(MainLoopPause, 2);
}
