// Keys parsed from bytes, pressed as the window presses them: a press and a release (a
// terminal reports no releases), with the modifier held around the key; Control+C as the
// window's close button.
#pragma once

#include "runtime/terminal/key_bytes.h"

void terminal_key_press(TerminalKey key);

// A KeyBytes sink that keeps the keys in a std::deque<TerminalKey> given as the context,
// for the reader to press as fast as the keyboard takes them.
void terminal_key_keep(TerminalKey key, void* deque);
