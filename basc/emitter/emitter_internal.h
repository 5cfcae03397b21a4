// The emitter's state and the functions its files share.
#pragma once

#include "basc/checker/program.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

// Label names to numbers, looked up by views of the emitted text as well.
struct LabelHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using LabelRegions = std::unordered_map<std::string, int32_t, LabelHash, std::equal_to<>>;

struct Emitter {
  explicit Emitter(const CheckedProgram& p) : program(p) {}
  const CheckedProgram& program;
  std::string out;
  int32_t statement_count = 0;  // numbers the retry points
  std::vector<std::string> hidden;  // declarations at the top of the program's function
  std::unordered_set<const Statement*> targets;  // statements that some jump names
  std::unordered_set<std::string> used_labels;  // block labels some goto names (emitted only then)
  std::vector<int32_t> block_parts;      // per block: the parts (ELSEIF, ELSE, CASE) emitted so far
  bool returns_to_dispatch = false;      // a RETURN without a line number exists
  std::vector<const Statement*> for_statements;  // per block: the FOR that opened it, if any
  int32_t depth = 0;  // the nesting of one-line IFs, for the indentation
  // Calls whose order matters (RND, INKEY$, FN functions), taken out of an expression that
  // has more than one, so that they run left to right as in BASIC: the variable each one's
  // value is in, and the declarations of those variables.
  std::map<const Expr*, std::string> sequenced;
  int32_t sequenced_count = 0;
  std::vector<std::string>* sequenced_declarations = &hidden;
  // The program's statements are split into regions, one C++ function each, so that no
  // function grows too large for the C++ compiler to optimise in reasonable time. A jump is
  // written as a placeholder and becomes a goto within its region or, across regions, a
  // return of the target's number to the dispatcher (see emit_program.cpp).
  int32_t region = 0;
  LabelRegions label_regions;  // label -> the region that defines it
  int32_t procedure = -1;      // the procedure being emitted, -1 for the module's code
  // A program with an error handler numbers its retry points as sites (see emit_errors.cpp):
  // per site, ERL's value there (the nearest line number above it, 0 for none).
  std::vector<int32_t> site_lines;
  int32_t erl_line = 0;                     // the nearest line number emitted so far
  std::vector<std::string> handler_labels;  // per ON ERROR GOTO: its target's label
  std::vector<std::string> resume_labels;   // per RESUME line: its target's label
  std::vector<std::string> trap_labels;     // per ON TIMER: its handler's label
};

// The placeholder of a jump to a label (a whole C++ statement once resolved).
std::string jump(Emitter& e, const std::string& label);
// Defines a label here, in the current region.
void emit_label(Emitter& e, const std::string& label);
// The markers around a jump's label in the emitted text.
constexpr char JUMP_OPEN = '\x01';
constexpr char JUMP_CLOSE = '\x02';

// ---- Text helpers (emit_text.cpp) ----------------------------------------------------------
// A C++ string literal holding the bytes.
std::string cpp_string(const std::string& bytes);
// C++ literals of a numeric value of the type.
std::string cpp_number(double value, float single, BasicType type);
// The C++ type of a BASIC type, and the kind of an array of it.
const char* cpp_type(BasicType t);
const char* cpp_array_kind(BasicType t);
// A comment line holding BASIC text (made safe for a // comment).
std::string cpp_comment(const std::string& text);
void emit_line(Emitter& e, const std::string& text, int32_t indent = 1);
// A line from pieces, written straight into the output (the statements' frame is emitted
// for every statement, so it makes no temporary strings).
void emit_pieces(Emitter& e, int32_t indent, std::initializer_list<std::string_view> pieces);
// A number's decimal digits, for pieces.
struct Digits {
  char text[24];
  std::string_view view;
  explicit Digits(int64_t n);
};

// ---- Expressions (emit_expression.cpp) -------------------------------------------------------
std::string emit_expression(Emitter& e, const Expr& x);
// A 32-bit integer argument of a run-time operation: a whole value as it is, a floating one
// rounded to the nearest (ties to even) and cut to its low 32 bits.
std::string emit_argument(Emitter& e, const Expr& x);
// A condition: non-zero is true. The form is an int32 for string_release_temporaries.
std::string emit_condition(Emitter& e, const Expr& x);
// A value converted to `type` for storing (CINT, CLNG, CSNG semantics).
std::string emit_converted(Emitter& e, const Expr& x, BasicType type);
// An lvalue for a variable or array element (numeric: the number; string: the descriptor).
std::string emit_place(Emitter& e, const Expr& x);
// True when evaluating the expression may raise a BASIC error.
bool expression_may_fail(const Expr& x);
// An expression at the top of a statement: as emit_expression, except that when it makes
// more than one call whose order matters, the calls are made first, left to right and
// innermost first, into variables (a comma expression), so that C++'s unspecified order of
// arguments cannot change what the program does.
std::string emit_value(Emitter& e, const Expr& x);
// The calls of such an expression made first, as "name = call, ..., ", or "" when it has at
// most one; the expression's later emission uses the names.
std::string sequencing_prefix(Emitter& e, const Expr& x);
// The PRINT text of a numeric value: its STR$ form and a space.
std::string emit_print_number(Emitter& e, const Expr& x);

// ---- Statements (emit_statements.cpp, emit_control.cpp) ------------------------------------
void emit_statement(Emitter& e, const Statement& s);
// The label prologue of a statement that carries a line number or label.
void emit_label_prologue(Emitter& e, const Statement& s);
// A fresh retry point: emits the label and returns its name.
std::string emit_retry_point(Emitter& e);
// The epilogue: sweep, event test, retry.
void emit_epilogue(Emitter& e, const Statement& s, const std::string& retry);
// The C++ label of a jump target.
std::string jump_label(const Statement& target);
// The label before the program's first statement, where RUN starts again.
constexpr const char* PROGRAM_START_LABEL = "program_start";
// Whether some jump names the statement (its C++ label is emitted only then).
bool statement_is_jump_target(const Emitter& e, const Statement& s);

void emit_control(Emitter& e, const Statement& s);

// ---- Procedures (emit_procedures.cpp) -------------------------------------------------------
// The declarations of the SUBs and FUNCTIONs, and every procedure's definition.
void emit_procedure_prototypes(Emitter& e);
void emit_procedures(Emitter& e);
// A FUNCTION's call in an expression.
std::string emit_procedure_call(Emitter& e, const Expr& x);
// CALL, EXIT SUB and the other statements of procedures.
void emit_procedure_statement(Emitter& e, const Statement& s);
// ---- Error handling (emit_errors.cpp) ------------------------------------------------------
// With a handler in the program, each retry point is a site the dispatcher can enter
// (retry_N) with a point after it (next_N) where RESUME NEXT goes on.
void error_site_define(Emitter& e, const std::string& retry);
// What a statement's event test does when it must: retry, or (with a handler) hand its site
// to the program, which goes to the handler or back to the site.
std::string error_site_action(const Emitter& e, const std::string& retry);
// RESUME NEXT's point of the site whose retry point is `retry` (nothing without a handler).
void emit_site_next(Emitter& e, const std::string& retry);
// ON ERROR GOTO, RESUME, ERROR.
void emit_error_statement(Emitter& e, const Statement& s);
// The handler's targets, the sites' entries and lines, and error_site, which goes to the
// handler: before the regions, which use them.
// The declarations a procedure's sites use, before the procedures.
void emit_error_prototypes(Emitter& e);
// ON TIMER and TIMER ON/OFF/STOP (emit_traps.cpp).
void emit_trap_statement(Emitter& e, const Statement& s);
// A procedure's site in the tables of RESUME and RESUME NEXT: what the handler's nested run
// answers the procedure (the run-time's RESUME_RETRY and RESUME_NEXT).
constexpr int32_t RESUME_RETRY_ANSWER = -2;
constexpr int32_t RESUME_NEXT_ANSWER = -3;
struct SiteTables {
  std::vector<int32_t> handlers, resumes, retries, nexts, lines;
  int32_t module_sites = 0;  // the sites from 1 to this are the module's, the rest procedures'
};
void emit_error_tables(Emitter& e, const SiteTables& tables);
// Where INPUT, GET and PUT find a variable: its descriptor, or the address of its number.
std::string variable_address(Emitter& e, const Expr& target);
// INPUT's type code of a variable of the type ("INPUT_INTEGER", ...).
const char* input_type_code(BasicType t);

// ---- CHAIN, RUN "program" and COMMON (emit_chain.cpp) -----------------------------------------
// CHAIN (with the COMMON values it sends) and RUN "program".
void emit_chain(Emitter& e, const Statement& s);
// At the program's entry, after the hand-over: the COMMON values taken back.
void emit_common_take(Emitter& e);

// ---- Files (emit_files.cpp) ------------------------------------------------------------------
// OPEN, CLOSE, WRITE, GET, PUT, SEEK, NAME.
void emit_file_statement(Emitter& e, const Statement& s);
// INPUT # and LINE INPUT #.
void emit_file_input(Emitter& e, const Statement& s);

// ---- Records and fixed-length strings (emit_records.cpp) -------------------------------------
// The structs of the TYPEs and their file forms (record_pack, record_unpack).
void emit_record_types(Emitter& e);
// The C++ type a symbol's storage has (a record's struct), and an array's kind.
std::string symbol_storage_type(const Symbol& s);
std::string array_kind_of(const Symbol& a);
// An lvalue of the struct of a record expression (a variable, element, parameter or field).
std::string record_place(Emitter& e, const Expr& x);
// The place of a field, or of an element of an array of records or fixed-length strings;
// false for the other expressions.
bool record_place_special(Emitter& e, const Expr& x, std::string& out);
// A record or fixed-length string variable's creation, CLEAR, and a procedure's local of
// either kind; false for other variables.
bool emit_record_variable_creation(Emitter& e, const Symbol& v);
bool emit_record_clear(Emitter& e, const Symbol& v);
bool emit_record_local(Emitter& e, const Symbol& v);
// LET of a whole record.
void emit_record_assignment(Emitter& e, const Statement& s);
// GET and PUT of a record or fixed-length string (`position` as "p, given"); false for others.
bool emit_record_get_put(Emitter& e, const Statement& s, const std::string& position);
// FIELD, LSET and RSET.
void emit_field_statement(Emitter& e, const Statement& s);
