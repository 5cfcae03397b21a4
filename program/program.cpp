// The dialogue program, translated from BASIC into run-time calls: the entry steps, the
// variables, and PRINT's items (the statement frame is in statement_protocol.h).
#include "program/program.h"

#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/platform/platform.h"

BasicString* NameStr = nullptr;
BasicString* SStr = nullptr;
BasicString* AStr = nullptr;
float* NValue = nullptr;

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

bool program_print_item(BasicString* item) {
  // The item is printed from the characters it already has, with no copy of its own: the
  // fit check and PRINT neither change nor move a string (they make none), so a copy would
  // only double the memory that a long item such as a line of a billion stars takes.
  bool printable = !error_pending();
  if (printable) {
    print_fit_check(item);
    print_string(item, false);
  }
  // A temporary item is consumed here, as assigning it would have, not at the sweep.
  if (item->is_temporary) string_release(item);
  return printable;
}

void program_print_end() { print_string(PermanentEmptyString, true); }
