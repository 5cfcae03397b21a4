// Compiled statement forms: the calling sequences of statements that take several run-time
// calls. The statement's epilogue (the sweep and the event test) follows each of them.
#include "runtime/compiled/statements.h"

#include "runtime/compiled/control.h"
#include "runtime/compiled/timer_trap.h"

#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/input/input.h"
#include "runtime/input/key_traps.h"
#include "runtime/numbers/numbers.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <cstring>

namespace {

bool PrecisionSet = false;

// GW-BASIC's warnings (division by zero, overflow) appear where the cursor is, on a line
// that they end.
void number_message_print(const char* text) {
  print_text(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)), true);
}

}  // namespace

void program_prepare() {
  if (!PrecisionSet) {
    platform_fpu_extended_precision();
    PrecisionSet = true;
  }
  fpe_handler_install();
  NumberMessageHook = number_message_print;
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

void program_input(BasicString* prompt, void* variable, uint32_t type_code) {
  if (prompt) print_string(prompt, false);
  print_string(program_literal("? "), false);
  InputVariableTable[1] = variable;
  InputTypeTable[1] = type_code;
  input_statement(1, 1);
  if (load_acquire(StopRequest) != 0) park_program_thread();
}

bool program_print_comma() {
  if (error_pending()) return false;
  print_next_zone();
  return true;
}

bool program_print_tab(int32_t column) {
  if (error_pending()) return false;
  print_tab(column);
  return !error_pending();
}

bool program_print_spc(int32_t count) {
  if (error_pending()) return false;
  print_spaces(count);
  return !error_pending();
}

void program_input_prompt(BasicString* prompt, int32_t question) {
  if (prompt) print_string(prompt, false);
  if (question) print_string(program_literal("? "), false);
}

void program_input_read(int32_t count, uint8_t newline) {
  input_statement(count, newline);
  if (load_acquire(StopRequest) != 0) park_program_thread();
}

void program_sleep(int32_t seconds, bool given) {
  sleep_statement(seconds, given);
  if (load_acquire(StopRequest) != 0) park_program_thread();
}

void program_clear_state() {
  if (error_pending()) return;
  file_close(0, 0);
  gosub_clear();
  key_traps_reset();
  timer_trap_reset();
  trap_delivery_reset();
}

void program_system() {
  file_close(0, 0);
  store_release(ExitTrapEnabled, 0);
  store_release(CloseRequest, 1);
  park_program_thread();
}

void program_randomize_prompt() {
  static int16_t seed = 0;
  print_string(NumberDialect == NUMBER_DIALECT_GW ? program_literal("Random number seed (-32768 to 32767)")
                                                   : program_literal("Random-number seed (-32768 to 32767)"),
               false);
  program_input_prompt(nullptr, 1);
  InputVariableTable[1] = &seed;
  InputTypeTable[1] = INPUT_INTEGER;
  program_input_read(1, 1);
  random_seed_integer(seed);
}
