// Start-up: fills every global table before any worker thread exists, derives the
// environment (working directory, time-of-day base), starts the three worker threads in
// their order and gives the main thread to the window for good.
// Everything allocated here lives until the process ends.
#include "runtime/display/display.h"
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/terminal/screen_choice.h"
#include "runtime/terminal/terminal.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

int32_t EnvironmentCount = 0;

namespace {

// Records 1-10: F1-F10; 11-14: the arrows with their keypad alternatives; 30, 31: F11, F12.
void key_trap_defaults() {
  for (int32_t k = 1; k <= 10; ++k) KeyTrapTable[k].key_code = key_function(k);
  KeyTrapTable[11].key_code = KEY_UP;
  KeyTrapTable[11].alternative_key_code = KEY_PAD_0 + 8;
  KeyTrapTable[12].key_code = KEY_LEFT;
  KeyTrapTable[12].alternative_key_code = KEY_PAD_0 + 4;
  KeyTrapTable[13].key_code = KEY_RIGHT;
  KeyTrapTable[13].alternative_key_code = KEY_PAD_0 + 6;
  KeyTrapTable[14].key_code = KEY_DOWN;
  KeyTrapTable[14].alternative_key_code = KEY_PAD_0 + 2;
  KeyTrapTable[30].key_code = key_function(11);
  KeyTrapTable[31].key_code = key_function(12);
}

void timer_record_zero_init() {
  TimerRecord& r = TimerTable[0];
  r.in_use = 1;
  r.handler = 0;
  store_relaxed(r.state, 0);    // no other thread exists yet
  store_relaxed(r.pending, 0);
}

void program_thread() {
  thread_owner_set_program();
  ProgramEntry(0);
}

}  // namespace

// The folder of an executable path: cut at the last '\' or '/', or just after a final ':'
// so that a drive name keeps its colon. A path with none of them is used unchanged.
// A program in the root folder ("/csillag") has the root as its folder, not "".
std::string startup_folder_of(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return path;
  if (path[cut] == ':') return path.substr(0, cut + 1);
  if (cut == 0) return path.substr(0, 1);
  return path.substr(0, cut);
}

void startup_tables(int argc, char** argv) {
  renderer_state_reset();
  frame_ring_reset();
  connection_lists_create();  // the three network lists first,
  display_lists_create();     // then the two hardware-image lists
  key_trap_defaults();
  timer_record_zero_init();

  // The program starts in its executable's folder, or in the one CSILLAG_START_FOLDER
  // names: `basc --run` keeps the executable in a cache, and the program's files are beside
  // its source.
  const char* start = std::getenv("CSILLAG_START_FOLDER");
  std::string folder = start && *start ? std::string(start) : startup_folder_of(platform_executable_path());
  if (!folder.empty()) platform_change_directory(folder.c_str());

  EnvironmentCount = 0;
  for (char** e = environ; e && *e; ++e) ++EnvironmentCount;

  // Font metrics; the image table without slots 0 and 1. (This run-time has no
  // machine-code emulator whose registers would be cleared next.)
  screen_tables_startup();
  scan_code_startup();
  dos_memory_zero();
  // The scratch stack, string memory and the segment string area inside DosMemory (so
  // after the zeroing), the permanent strings and CommandLine.
  string_startup(argc, argv);

  timer_base_take();
  keyboard_startup();
  mouse_queue_reset();
  // The glyphs (the palettes are constant tables), SCREEN 0 and the two icon images.
  screen_default_startup();
}

void startup_threads() {
  if (!platform_thread_start(program_thread)) error_critical(256);
  if (!platform_thread_start(timer_thread)) error_critical(256);
  // Sequentially consistent, before the producer's thread exists: a page rebuild that
  // began before this store has its FrameHold seen by the producer (frame_hold_begin).
  store_seq_cst(ThreadsStarted, 1);
  if (!platform_thread_start(main_loop_thread)) error_critical(256);
}

void startup_headless(int argc, char** argv, void (*program)(int32_t)) {
  ProgramEntry = program;
  // Before the threads: a signal to end is an orderly end from the first statement on.
  platform_end_signals_catch(shutdown_signal_request);
  startup_tables(argc, argv);
  startup_threads();
}

void startup_main(int argc, char** argv, void (*program)(int32_t)) {
  const ScreenKind screen = screen_kind_of_process();
  if (screen == ScreenKind::TERMINAL) terminal_prepare();
  if (screen == ScreenKind::PIPE) pipe_prepare();
  if (screen == ScreenKind::PIPE && chain_announced_in(argc, argv)) pipe_keys_await();
  startup_headless(argc, argv, program);
  if (screen == ScreenKind::TERMINAL) terminal_run();
  if (screen == ScreenKind::PIPE) pipe_run();
  window_run(argc, argv);
}
