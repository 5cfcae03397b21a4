// The dialogue program, translated from BASIC into run-time calls.
#include "program/program.h"

#include "runtime/frame/frame.h"

void run_program(int32_t) {
  fpe_handler_install();
  // The statements arrive with the string, screen and keyboard layers.
  park_program_thread();
}
