// The dialogue program, translated from BASIC into run-time calls: the entry steps, the
// variables, and the statement frame every compiled statement follows.
#include "program/program.h"

#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

BasicString* NameStr = nullptr;
BasicString* SStr = nullptr;
BasicString* AStr = nullptr;
float* NValue = nullptr;
uint32_t TempMark = 0;

void program_enter() {
  TempMark = string_temporary_mark();
  // Variables live for the rest of the run; re-entry keeps them.
  if (!NameStr) NameStr = string_new(0, 0);
  if (!NValue) {
    NValue = static_cast<float*>(scratch_alloc(sizeof(float)));
    *NValue = 0.0f;
  }
  if (!SStr) SStr = string_new(0, 0);
  if (!AStr) AStr = string_new(0, 0);
  if (HandlerEntry) {
    HandlerEntry = 0;
    platform_exit(99);  // no ON ERROR handler in this program
  }
  chain_receive();  // the screen and directory handed over by a CHAIN, when announced
}

void program_label(double label, int32_t source_line) {
  LastLineLabel = label;
  if (load_acquire(EventFlag) != 0) {
    service_events(source_line);
    RetryStatement = 0;
  }
}

bool program_statement_end(int32_t source_line) {
  string_release_temporaries(TempMark, 0);
  if (load_acquire(EventFlag) == 0) return false;
  service_events(source_line);
  return RetryStatement != 0;
}

void run_program(int32_t) {
  fpe_handler_install();
  program_enter();
  // The statements arrive with the screen and keyboard layers.
  park_program_thread();
}
