// Keys parsed from bytes, pressed as the window presses them: a press and a release (a
// terminal reports no releases), with the modifier held around the key; Control+C as the
// window's close button.
#pragma once

#include "runtime/terminal/key_bytes.h"

#include <cstddef>
#include <cstdint>

// How a reader of keys from bytes paces itself.
constexpr int32_t KEYS_IN_BUFFER_MAX = 14;  // the BIOS buffer holds 15; one spare
constexpr size_t KEYS_WAITING_MAX = 4096;   // parsed keys held before reading more
constexpr int32_t ESCAPE_WAIT_MS = 50;      // a lone Escape: nothing followed it meanwhile

void terminal_key_press(TerminalKey key);

// A KeyBytes sink that keeps the keys in a std::deque<TerminalKey> given as the context,
// for the reader to press as fast as the keyboard takes them.
void terminal_key_keep(TerminalKey key, void* deque);

// What a reader does once it has asked the program to end: nothing, until the shutdown
// ends the process.
[[noreturn]] void terminal_reader_idle();
