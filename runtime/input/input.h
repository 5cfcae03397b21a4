// INPUT and LINE INPUT: a line editor on the WritePage that checks every keystroke against
// the types of the target variables and stores each field into its variable as it is typed.
// The compiled program fills the call block (the two tables below) and calls
// input_statement. Program thread only.
#pragma once

#include <cstdint>

// ---- Call block --------------------------------------------------------------------------
constexpr int32_t INPUT_VARIABLES_MAX = 256;

// Entry i (1-based) points at variable i: its BasicString for a string variable, the first
// byte of its storage otherwise. Entry 0 is unused.
extern void* InputVariableTable[INPUT_VARIABLES_MAX + 1];
// Entry i is the type code of variable i.
extern uint32_t InputTypeTable[INPUT_VARIABLES_MAX + 1];

// Type code bits.
constexpr uint32_t INPUT_TYPE_SIZE_MASK = 0x1FF;    // size in bits: 8/16/32/64, or 32/64/256
constexpr uint32_t INPUT_TYPE_LINE = 0x200;         // with INPUT_TYPE_STRING, first variable
constexpr uint32_t INPUT_TYPE_NO_STORE = 0x1000000; // checked, numeric bytes never written
constexpr uint32_t INPUT_TYPE_UNSIGNED = 0x10000000;
constexpr uint32_t INPUT_TYPE_FLOAT = 0x20000000;
constexpr uint32_t INPUT_TYPE_STRING = 0x40000000;

// The codes this program's compiler passes.
constexpr uint32_t INPUT_STRING = INPUT_TYPE_STRING;
constexpr uint32_t INPUT_SINGLE = INPUT_TYPE_FLOAT | 32;
constexpr uint32_t INPUT_DOUBLE = INPUT_TYPE_FLOAT | 64;
constexpr uint32_t INPUT_EXTENDED = INPUT_TYPE_FLOAT | 256;  // storage of at least 32 bytes
constexpr uint32_t INPUT_INTEGER = 16;
constexpr uint32_t INPUT_LONG = 32;

// Reads one line into variables 1..count of the call block (count 1 to 256), starting at the
// WritePage's cursor. Every variable is cleared first; Enter ends the editing and, with
// `newline` 1, moves the cursor to the next line. Does nothing while an error is pending.
// Returns early, leaving everything as it is, when StopRequest is set while it waits for a
// key: the caller must then park the program thread. Critical errors 516 and 517 when the
// two working copies of the page cannot be made.
void input_statement(int32_t count, uint8_t newline);
// The two working copies keep their memory from one INPUT to the next (grown when a page is
// larger than any before, never shrunk), so that an INPUT on a page of the same size as the
// last one obtains none. This gives it back: at shutdown, once the program thread has
// parked, and in tests that want INPUT as a fresh process has it.
void input_copies_release();
// Wakes a key wait that sleeps without a time limit, so that it sees StopRequest. Any thread,
// after StopRequest is stored.
void input_wait_wake();

// SLEEP n: waits n seconds or until a key is pressed, whichever is first; without n (or with
// n of 0 or less), until a key is pressed. It wakes the moment a key arrives, and the key
// stays in the keyboard buffer for the program to read. A key typed ahead counts as one
// pressed now: while the buffer holds a key SLEEP returns at once, as a loop waiting for
// INKEY$ would, so that keys typed or pasted during a long computation are never lost on
// it (a program that wants a fresh key empties the buffer first). A trapped event (ON
// TIMER, ON KEY) or the Pause key ends it too, to be served at the statement's end.
// Does nothing while an error is pending. Returns early, as INPUT does, when StopRequest is
// set: the caller parks.
void sleep_statement(int32_t seconds, bool given);

// ---- Test hooks ----------------------------------------------------------------------------
// Called once per pass of the key wait, before the poll; lets a test type the next key and
// inspect the editor between keys. Null (the default) in the program.
extern void (*InputWaitHook)();
// Milliseconds slept per pass of the key wait (10; tests driving keys through the hook use 0).
extern int32_t InputPollSleepMs;
