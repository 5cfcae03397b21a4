// The dialogue, statement by statement, as the translator compiles it. Every statement ends
// with the same epilogue (sweep of temporaries, EventFlag test); a labelled statement starts
// with the label prologue. Source lines 3, 6, 7 and 10 hold no statement.
//
//  1  1   INPUT "Kerem adja meg a neve't: "; name$
//  2  10  PRINT "Udvozlom "; name$
//  4  15  INPUT "Hany csillagot szeretne?"; n
//  5      s$ = ""
//  8      s$ = STRING$(n, "*")
//  9      PRINT s$
// 11  70  PRINT "Ker me'g csillagot? (i\n)"
// 12  80  INPUT a$
// 13  90  IF a$ = "i" THEN GOTO 15
// 14  100 IF a$ = "n" THEN PRINT "Koszonom hogy hasznaltad a szoftvert!": END
// 15  105 GOTO 70
#include "program/program.h"
#include "program/statements.h"

#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/strings/numbers.h"
#include "runtime/util/shared_word.h"

namespace {

constexpr uint32_t TYPE_STRING = 0x40000000;
constexpr uint32_t TYPE_SINGLE = 0x20000020;

bool PrecisionSet = false;

// STRING$(n, "*"): the SINGLE count widened, rounded to nearest (ties to even) and cut to
// its low 32 bits.
BasicString* stars(float count) {
  int64_t rounded = integer_from_float(static_cast<long double>(count));
  return string_repeat(static_cast<int32_t>(static_cast<uint32_t>(rounded)), '*');
}

}  // namespace

void run_program(int32_t) {
  if (!PrecisionSet) {
    platform_fpu_extended_precision();
    PrecisionSet = true;
  }
  fpe_handler_install();
  program_enter();

  program_label(1.0, 1);
retry1:
  program_input(program_literal("Kerem adja meg a neve't: "), NameStr, TYPE_STRING);
  if (program_statement_end(1)) goto retry1;

  program_label(10.0, 2);
retry2:
  if (program_print_item(program_literal("Udvozlom ")) && program_print_item(NameStr))
    program_print_end();
  if (program_statement_end(2)) goto retry2;

line4:
  program_label(15.0, 4);
retry4:
  program_input(program_literal("Hany csillagot szeretne?"), NValue, TYPE_SINGLE);
  if (program_statement_end(4)) goto retry4;

retry5:
  string_assign(SStr, program_literal(""));
  if (program_statement_end(5)) goto retry5;

retry8:
  string_assign(SStr, stars(*NValue));
  if (program_statement_end(8)) goto retry8;

retry9:
  if (program_print_item(SStr)) program_print_end();
  if (program_statement_end(9)) goto retry9;

line11:
  program_label(70.0, 11);
retry11:
  if (program_print_item(program_literal("Ker me'g csillagot? (i\\n)"))) program_print_end();
  if (program_statement_end(11)) goto retry11;

  program_label(80.0, 12);
retry12:
  program_input(nullptr, AStr, TYPE_STRING);
  if (program_statement_end(12)) goto retry12;

  program_label(90.0, 13);
retry13:
  if (string_release_temporaries(TempMark, string_equal(AStr, program_literal("i"))) != 0 ||
      error_pending()) {
    if (program_event_test(13)) goto retry13;
    goto line4;
  }

  program_label(100.0, 14);
retry14:
  if (string_release_temporaries(TempMark, string_equal(AStr, program_literal("n"))) != 0 ||
      error_pending()) {
    if (program_event_test(14)) goto retry14;
  retry14_print:
    if (program_print_item(program_literal("Koszonom hogy hasznaltad a szoftvert!")))
      program_print_end();
    if (program_statement_end(14)) goto retry14_print;
    end_statement();
  }

  program_label(105.0, 15);
  goto line11;
}
