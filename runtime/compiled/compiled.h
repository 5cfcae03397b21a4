// What a program compiled by basc includes: the statement frame, the compiled statement
// forms, and every run-time operation its statements call.
#pragma once

#include "runtime/compiled/arrays.h"
#include "runtime/compiled/chain_common.h"
#include "runtime/compiled/control.h"
#include "runtime/compiled/data.h"
#include "runtime/compiled/error_handling.h"
#include "runtime/compiled/field_statements.h"
#include "runtime/compiled/file_statements.h"
#include "runtime/compiled/memory_statements.h"
#include "runtime/compiled/print_using_statement.h"
#include "runtime/compiled/procedures.h"
#include "runtime/compiled/records.h"
#include "runtime/compiled/statement_protocol.h"
#include "runtime/compiled/statements.h"
#include "runtime/compiled/timer_trap.h"
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/input/input.h"
#include "runtime/input/key_traps.h"
#include "runtime/input/keyboard.h"
#include "runtime/numbers/numbers.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/binary_numbers.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

#include <cstdint>

// The compiled program's two functions the run-time calls (basc defines them).
void run_program(int32_t unused);
void program_enter();
