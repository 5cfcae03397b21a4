// The text terminal: until it is built, a terminal is served as a pipe is.
#include "runtime/terminal/terminal.h"

void terminal_prepare() { pipe_prepare(); }
void terminal_run() { pipe_run(); }
