// The parser's state and the functions its files share: a cursor over the tokens of the
// current line, and the parse functions of expressions and of each statement form.
#pragma once

#include "basc/lexer/token.h"
#include "basc/parser/tree.h"
#include "basc/source/diagnostics.h"

#include <set>
#include <string>
#include <vector>

struct Parser {
  const SourceText& text;
  Diagnostics& diagnostics;
  std::vector<Token> tokens;  // the current line's
  size_t position = 0;
  bool failed = false;        // the current statement had an error: skip to its end
  // How deep the current expression nests and how many operators the statement has: the
  // later stages walk the tree recursively, so both are bounded.
  int32_t nesting = 0;
  int32_t operators = 0;
  // The SUBs the program defines or declares: such a name beginning a statement calls it.
  std::set<std::string> sub_names;
  bool in_type = false;  // between TYPE and END TYPE: each line is a field

  const Token& peek(size_t ahead = 0) const {
    size_t k = position + ahead;
    return tokens[k < tokens.size() ? k : tokens.size() - 1];
  }
  const Token& next() {
    const Token& t = peek();
    if (position + 1 < tokens.size()) ++position;
    return t;
  }
  bool at_keyword(Keyword k) const { return peek().kind == TokenKind::KEYWORD && peek().keyword == k; }
  bool at_symbol(int32_t s) const { return peek().kind == TokenKind::SYMBOL && peek().symbol == s; }
  bool accept_keyword(Keyword k) {
    if (!at_keyword(k)) return false;
    next();
    return true;
  }
  bool accept_symbol(int32_t s) {
    if (!at_symbol(s)) return false;
    next();
    return true;
  }
  // A statement ends at the line's end, a colon, a remark, or an ELSE (of a one-line IF).
  bool at_statement_end() const {
    const Token& t = peek();
    return t.kind == TokenKind::END || t.kind == TokenKind::REMARK ||
           (t.kind == TokenKind::SYMBOL && t.symbol == ':') ||
           (t.kind == TokenKind::KEYWORD && t.keyword == KW_ELSE);
  }
};

// The bounds on an expression: parentheses, signs and NOTs nested, and operators in one
// statement. Beyond them the statement is reported as too complex.
constexpr int32_t EXPRESSION_NESTING_MAX = 200;
constexpr int32_t STATEMENT_OPERATORS_MAX = 5000;

// Reports an error at `at` and marks the statement failed (only its first error counts).
void parse_error(Parser& p, SourcePosition at, const std::string& message);
// "expected X" at the current token.
void parse_expected(Parser& p, const std::string& what);
bool expect_symbol(Parser& p, int32_t symbol);
bool expect_keyword(Parser& p, Keyword k);

// ---- Expressions (parse_expression.cpp) ------------------------------------------------------
ExprPtr parse_expression(Parser& p);
// A variable or array element that a statement assigns to.
ExprPtr parse_target(Parser& p);
// Parenthesised, comma-separated arguments after a name or function keyword; an empty
// argument is null when `allow_empty`.
std::vector<ExprPtr> parse_arguments(Parser& p, bool allow_empty);
// True for the keywords that are functions in an expression.
bool keyword_is_function(Keyword k);

// ---- Statements ------------------------------------------------------------------------------
// One statement at the cursor, appended to `out` (a one-line IF appends one statement
// holding its parts). Statement forms are in parse_io.cpp, parse_control.cpp and
// parse_declarations.cpp.
void parse_statement(Parser& p, std::vector<Statement>& out);
// Statements separated by colons up to the line's end (or an ELSE, when `in_if`).
void parse_statement_list(Parser& p, std::vector<Statement>& out, bool in_if);

void parse_print(Parser& p, Statement& s);
void parse_input(Parser& p, Statement& s);
void parse_line_input(Parser& p, Statement& s);
void parse_cls(Parser& p, Statement& s);
void parse_color(Parser& p, Statement& s);
void parse_locate(Parser& p, Statement& s);
void parse_screen(Parser& p, Statement& s);
void parse_width(Parser& p, Statement& s);
void parse_view(Parser& p, Statement& s);
void parse_sleep(Parser& p, Statement& s);
void parse_kill(Parser& p, Statement& s);
void parse_pcopy(Parser& p, Statement& s);
void parse_environ(Parser& p, Statement& s);
void parse_key(Parser& p, Statement& s);
void parse_clear(Parser& p, Statement& s);
// parse_arrays.cpp
void parse_redim(Parser& p, Statement& s);
void parse_erase(Parser& p, Statement& s);
void parse_run(Parser& p, Statement& s);
// CHAIN "program" and COMMON (parse_chain.cpp).
void parse_chain(Parser& p, Statement& s);
void parse_common(Parser& p, Statement& s);
// A comment that holds $DYNAMIC or $STATIC becomes a statement of its own in `out`;
// $INCLUDE is reported.
void parse_metacommand(Parser& p, const Token& remark, std::vector<Statement>& out);

// Files (parse_files.cpp). `#n,` before the items of PRINT, INPUT, LINE INPUT and WRITE:
// the number goes to s.file; false (with the error) when it is malformed.
bool parse_file_prefix(Parser& p, Statement& s);
void parse_open(Parser& p, Statement& s);
void parse_close(Parser& p, Statement& s);
void parse_write(Parser& p, Statement& s);
void parse_get_put(Parser& p, Statement& s, StatementKind kind);
void parse_seek(Parser& p, Statement& s);
void parse_name_statement(Parser& p, Statement& s);
// INPUT$(count [, [#]file]) in an expression, from its opening parenthesis.
bool parse_input_chars_arguments(Parser& p, Expr& e);

void parse_if(Parser& p, Statement& s);
void parse_elseif(Parser& p, Statement& s);
void parse_goto(Parser& p, Statement& s);
void parse_gosub(Parser& p, Statement& s);
void parse_return(Parser& p, Statement& s);
void parse_on(Parser& p, Statement& s);
void parse_for(Parser& p, Statement& s);
void parse_next(Parser& p, Statement& s);
void parse_while(Parser& p, Statement& s);
void parse_do(Parser& p, Statement& s);
void parse_loop(Parser& p, Statement& s);
void parse_exit(Parser& p, Statement& s);
void parse_select(Parser& p, Statement& s);
void parse_case(Parser& p, Statement& s);
void parse_end(Parser& p, Statement& s);
// The error-handling statements (parse_errors.cpp); parse_on_error starts after ON ERROR.
void parse_on_error(Parser& p, Statement& s);
void parse_resume(Parser& p, Statement& s);
void parse_error_statement(Parser& p, Statement& s);
// ON TIMER(n) GOSUB after ON TIMER, and TIMER ON/OFF/STOP after TIMER (parse_traps.cpp).
void parse_on_timer(Parser& p, Statement& s);
void parse_timer_switch(Parser& p, Statement& s);
void parse_on_key(Parser& p, Statement& s);
// After KEY, unless ON, OFF or LIST follows: KEY(n) ON/OFF/STOP or KEY n, text$.
void parse_key_trap(Parser& p, Statement& s);
// A line number or label after GOTO, GOSUB, THEN, ELSE, RESTORE, RETURN.
bool parse_label_ref(Parser& p, LabelRef& out);

void parse_let(Parser& p, Statement& s);
void parse_dim(Parser& p, Statement& s);
// The name that starts a DIM, COMMON, ERASE, SHARED or parameter item, or a TYPE's field:
// its position, name and suffix into `item`. False, with `what` reported as expected,
// when no name stands there.
bool parse_item_name(Parser& p, DimItem& item, const char* what);
void parse_option(Parser& p, Statement& s);
void parse_data(Parser& p, Statement& s);
void parse_read(Parser& p, Statement& s);
void parse_restore(Parser& p, Statement& s);
void parse_def(Parser& p, Statement& s);
void parse_swap(Parser& p, Statement& s);
void parse_randomize(Parser& p, Statement& s);
void parse_mid_assign(Parser& p, Statement& s);
void parse_const(Parser& p, Statement& s);
void parse_deftype(Parser& p, Statement& s, BasicType type);
// Procedures (parse_procedures.cpp): after SUB or FUNCTION; after DECLARE; after CALL; a
// call without CALL at the SUB's name; SHARED and STATIC with their names.
void parse_procedure(Parser& p, Statement& s, bool function);
void parse_declare(Parser& p, Statement& s);
void parse_call(Parser& p, Statement& s);
void parse_call_without_call(Parser& p, Statement& s);
void parse_shared_or_static(Parser& p, Statement& s, StatementKind kind);
// Fills sub_names from every `SUB name` of the source, before the lines are parsed.
void procedure_names_find(Parser& p, const SourceText& text);
// AS type in DIM and its kind: INTEGER, LONG, SINGLE, DOUBLE, STRING.
bool parse_as_type(Parser& p, BasicType& type);
// Records (parse_records.cpp): AS type with STRING * n and record types; TYPE name; a line
// inside TYPE (a field, or END TYPE); the field names after a subscripted name.
bool parse_as_type(Parser& p, DimItem& item);
void parse_type(Parser& p, Statement& s);
void parse_type_line(Parser& p, Statement& s);
bool parse_field_names(Parser& p, Expr& e);
void parse_field(Parser& p, Statement& s);
void parse_justified_set(Parser& p, Statement& s, StatementKind kind);
