// The program thread's and the main loop's sleeps, and the wake that ends the main loop's.
// See THREADING in idle.h.
#include "runtime/protocol/idle.h"

#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/util/shared_word.h"

std::atomic<int32_t> ProgramAsleep{0};
std::atomic<int32_t> MainLoopNews{0};
std::atomic<int32_t> MainLoopAsleep{0};

void main_loop_wake() {
  fetch_add_seq_cst(MainLoopNews, 1);
  if (load_seq_cst(MainLoopAsleep) != 0) platform_word_wake(MainLoopNews);
}

void program_sleep_begin() { store_release(ProgramAsleep, 1); }

void program_sleep_end() {
  // Before anything else the program does: a PEEK of the count right after the wait must see
  // the time, not the moment the main loop last stored it.
  bios_ticks_refresh();
  store_release(ProgramAsleep, 0);
  main_loop_wake();
}

void main_loop_sleep(int32_t news_seen, int32_t timeout_ms) {
  store_seq_cst(MainLoopAsleep, 1);
  platform_word_wait(MainLoopNews, news_seen, timeout_ms);
  store_seq_cst(MainLoopAsleep, 0);
}
