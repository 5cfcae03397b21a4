// The program frame: start-up and the threads, the service the compiled program calls at a
// statement boundary, ON TIMER with its thread and the TIMER function, END and the shutdown,
// CHAIN reception. The words the threads hand over through sit one layer down, in
// runtime/protocol/, because every subsystem between the two needs them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// ---- Statement protocol (program thread) ---------------------------------------------
// Called at a statement boundary when EventFlag is set: pauses, parks, reports errors,
// delivers traps. May not return (parking).
void service_events(int32_t source_line);
void dispatch_trapped_events();
// RUN and CLEAR: no trap is being delivered any more. RUN inside a handler never returns
// to the dispatcher, whose busy marks would otherwise keep every later trap of that kind
// from being delivered. Program thread only.
void trap_delivery_reset();
// The floating-point exception handler: critical "Division by zero".
void fpe_handler_install();

// ---- ON TIMER and TIMER --------------------------------------------------------------------
enum : uint8_t { TIMER_IDLE = 0, TIMER_FIRED = 1, TIMER_DELIVERING = 2 };
struct TimerRecord {
  uint8_t in_use;
  int32_t handler;
  int64_t argument;
  std::atomic<uint8_t> state;    // 0 off, 1 on, 2 stopped
  std::atomic<uint8_t> pending;  // TimerThread: IDLE -> FIRED; dispatcher: FIRED -> DELIVERING -> IDLE
  double interval;               // seconds
  double last_firing;            // seconds since process start, 0 = not armed
};
// Grown only by the timer statements, under the TimerTableMoving handshake.
extern TimerRecord* TimerTable;
extern int32_t TimerCount;
// Writer: the statement that enlarges TimerTable (1 = keep off, 0 = free) and TimerThread
// (2 = acknowledged). Readers: both.
extern std::atomic<int32_t> TimerTableMoving;
// Counts the changes TimerThread must not sleep through while no timer is armed: a record
// switched on, the table about to move, StopRequest. Writers: the changer, after its
// change, through timer_wake (add 1, release, then wake). Reader: TimerThread (acquire,
// before each round; it sleeps on the word only while it still holds that value).
extern std::atomic<int32_t> TimerWake;
void timer_wake();
// Switches TimerTable record `index` to `state` (0 off, 1 on, 2 stopped), as the timer
// statements do: the record's other fields are set first, the state last (release).
void timer_switch(int32_t index, uint8_t state);
// The ON TIMER scheduler; returns when StopRequest is seen.
void timer_thread();
// Enlarges TimerTable to `count` records (new ones zeroed), keeping TimerThread off the
// table meanwhile. Program thread only. A smaller or equal count changes nothing.
void timer_table_grow(int32_t count);
// TIMER without and with the accuracy argument.
float timer_single();
double timer_double(double accuracy);

// DATE$ ("MM-DD-YYYY") and TIME$ ("HH:MM:SS"), local time, as new temporaries.
struct BasicString;
BasicString* date_text();
BasicString* time_text();

// ---- Start-up and shutdown ---------------------------------------------------------------
// The process entry: start-up, the threads, the window and its event loop. Never returns.
[[noreturn]] void startup_main(int argc, char** argv, void (*program)(int32_t));
// The same start-up without a window: the tables and the three worker threads, then it
// returns to the caller, which plays the window's part (keys through key_down/key_up, the
// close button through exit_request_close). For tests and debugging.
void startup_headless(int argc, char** argv, void (*program)(int32_t));

// END: "Press any key to continue" on the bottom row, a fresh key, then the close request.
[[noreturn]] void end_statement();
// Fills every global table (start-up steps that run before any worker thread exists).
void startup_tables(int argc, char** argv);
// The folder of an executable path: cut at the last '\' or '/', or just after a final ':'
// so that a drive name keeps its colon; a path with none of them unchanged.
std::string startup_folder_of(const std::string& path);
// Entries of the process environment, counted once by start-up.
extern int32_t EnvironmentCount;
// Starts ProgramThread, TimerThread, sets ThreadsStarted, starts MainLoopThread.
void startup_threads();
// The shutdown sequence on MainLoopThread; ends the process with exit code 0.
[[noreturn]] void shutdown_sequence();
// A request to end from the system (SIGTERM, SIGINT, SIGHUP), in signal context: asks the
// main loop for the shutdown and takes every message box down. Start-up installs it.
void shutdown_signal_request();
// MainLoopThread's body: main_loop until the program must end, then the shutdown sequence.
[[noreturn]] void main_loop_thread();

// ---- CHAIN reception -----------------------------------------------------------------------
// Run once before the first statement (program thread): when the command line ends in the
// hand-over marker and a file name "chainNNN.tmp", restores the screen and the working
// directory from that file, deletes it and takes marker and name off COMMAND$. Otherwise
// it does nothing. An error it raises is reported at the first statement boundary.
void chain_receive();

// The sender appends a space, CHAIN_MARKER and the 12-character file name to the new
// program's command line, so a command line that announces a hand-over ends in these 32.
constexpr char CHAIN_MARKER[] = "(unique-tag:=/@*$+-)";
constexpr int32_t CHAIN_TAIL_LENGTH = 32;
// The hand-over file: 32-bit little-endian words. Format number, directory length and
// bytes, the tagged screen sections in this order (optional ones may be absent), the end
// tag and a terminating 0.
constexpr int32_t CHAIN_FORMAT = 512;
enum : int32_t {
  CHAIN_TAG_DOS_SCREEN = 256,    // mode; a text screen adds CHAIN_TAG_TEXT_SIZE, columns, rows
  CHAIN_TAG_IMAGE_SCREEN = 257,  // a program image as the screen: mode, width, height (pixels)
  CHAIN_TAG_TEXT_SIZE = 258,
  CHAIN_TAG_FONT = 259,          // page 0's built-in font
  CHAIN_TAG_PAGE = 260,          // page number, its cells or pixels, its 176-byte record
  CHAIN_TAG_PAGES_SHOWN = 261,   // the page number written to, the page number shown
  CHAIN_TAG_PALETTE = 262,       // page 0's 256 colours (absent for a 32-bit page 0)
  CHAIN_TAG_END = 511,
};
// The reader's directory buffer, its terminating zero included.
constexpr int32_t CHAIN_DIRECTORY_BUFFER = 4144;
// No sender has a page above this.
constexpr int32_t CHAIN_LAST_PAGE = 255;
// After the terminator a sender of this run-time writes what else goes across, which a
// reader that stops at the terminator never sees: this tag; the BIOS buffer's keys (a count,
// then character and scan byte each); the keys the pipe's reader had read ahead (a count,
// then key code and modifier words each); the COMMON values (a byte count, then the bytes
// ChainCommonBytes held).
constexpr int32_t CHAIN_TAG_CARRIED = 1024;
// The COMMON values in the form the compiled program's COMMON statements write and read
// (runtime/compiled/): the sender's, filled just before chain_statement; the receiver's,
// filled by chain_receive and taken by the program's COMMON list. Program thread only.
extern std::string ChainCommonBytes;
// True when this command line (argc/argv as main got them) announces a hand-over.
bool chain_announced_in(int argc, char** argv);

// ---- CHAIN and RUN "program": the sending side ------------------------------------------
// The hand-over file name a sender picks from its TIMER(0.001) reading (seconds since
// midnight): "chain" and d = fraction of the seconds times 999, rounded to nearest (ties to
// even), taken as 100 when it is 99 or less, and ".tmp".
std::string chain_file_name(double timer_seconds);
// COMMAND$ as the new program sees it: the arguments, a space, the marker and the file name
// (no space when there are no arguments).
std::string chain_command_line(const std::string& arguments, const std::string& file_name);
// The directory handed over for a CHAIN target path: the target's folder, or the current
// directory when the path names none; without the trailing separator (the root stays "/").
std::string chain_directory(const std::string& target_path, const std::string& current_directory);
// A 32-bit little-endian word appended to the bytes.
void chain_word_append(std::string& bytes, int32_t word);
// The screen sections of this process's screen, from the first tag to the end tag.
std::string chain_screen_bytes();
// The hand-over file up to its terminator: format number, directory, screen, terminator.
std::string chain_file_bytes(const std::string& directory);
// CHAIN target$ (carry_common 1: ChainCommonBytes goes across) and RUN target$ (0). The
// target is a compiled program, named as given or without ".BAS" (error 53 when there is
// none). Writes the hand-over file into the program's folder, closes the files and asks for
// the shutdown, which starts the program in place of this process; the program thread then
// parks for good. A failed write is its error number, and the program goes on.
void chain_statement(const BasicString* target, int32_t carry_common);
// The shutdown's last step when a CHAIN or RUN asked for a new program: replaces the process
// with it (a failure is reported on the error output, exit code 1). Returns when none did.
void chain_exec_if_asked();

// Test hook: the largest page, in bytes, that a hand-over file may ask for; a larger one
// ends the restore. -1 (the default) sets no limit. Lets fuzz tests stay in small memory.
extern int64_t ChainPageBytesLimit;
