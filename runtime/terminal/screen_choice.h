// Where the run-time shows its screen: the window, a text terminal, or a pipe. The program's
// command line is the BASIC program's own (COMMAND$, the CHAIN marker), so the choice is made
// by the environment: CSILLAG_SCREEN = window, terminal, pipe or auto (the default).
#pragma once

#include <cstdint>

enum class ScreenKind : int32_t { WINDOW, TERMINAL, PIPE };

// What CSILLAG_SCREEN asks for, given what the machine offers. auto (or no setting): the
// window when a display can be opened, else the terminal when standard input and output are
// both terminals, else the pipe. `display` is asked only when the answer depends on it.
// An unknown setting counts as auto; *unknown is set so that the caller can say so.
ScreenKind screen_kind_choose(const char* setting, bool (*display)(), bool input_is_terminal,
                              bool output_is_terminal, bool* unknown);

// The choice for this process, from its environment and its standard input and output.
ScreenKind screen_kind_of_process();
