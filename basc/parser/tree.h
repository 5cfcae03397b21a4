// The syntax tree: plain records, each holding its source position. A program is the list
// of its statements in source order; a one-line IF holds its THEN and ELSE statements. Block
// structure (FOR with NEXT, block IF with END IF, DO with LOOP) is not nested here: the
// checker pairs the statements and records the pairing. The checker also fills the fields
// marked "checked".
#pragma once

#include "basc/lexer/token.h"
#include "basc/source/source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class BasicType : uint8_t { NONE, INTEGER, LONG, SINGLE, DOUBLE, STRING, RECORD };

// The type a suffix names, or NONE.
BasicType type_of_suffix(char suffix);
// "INTEGER", "STRING", ...
const char* type_name(BasicType t);
inline bool type_is_numeric(BasicType t) { return t != BasicType::NONE && t != BasicType::STRING && t != BasicType::RECORD; }
inline bool type_is_integral(BasicType t) { return t == BasicType::INTEGER || t == BasicType::LONG; }

enum class Operator : uint8_t {
  ADD, SUBTRACT, MULTIPLY, DIVIDE, INTEGER_DIVIDE, MODULO, POWER,
  EQUAL, NOT_EQUAL, LESS, GREATER, LESS_EQUAL, GREATER_EQUAL,
  AND, OR, XOR, EQV, IMP,
  NEGATE, NOT, PLUS,  // unary
};
const char* operator_text(Operator op);

enum class ExprKind : uint8_t {
  NUMBER,    // a numeric literal (or a folded constant)
  STRING,    // a string literal
  NAME,      // a variable, an array element, a constant or an FN call: the checker decides
  FUNCTION,  // a built-in function, by keyword
  UNARY,
  BINARY,
  CONVERT,   // checked: a conversion the checker inserted, to `type`
  FIELD,     // checked: a field of a record: args[0] the record (a NAME or a FIELD), text its name
};

struct Symbol;
struct Expr;
struct RecordType;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  ExprKind kind;
  SourcePosition at;
  BasicType type = BasicType::NONE;  // checked
  Operator op = Operator::ADD;
  Keyword function = KW_NONE;
  char suffix = 0;           // NAME: its type suffix
  bool has_arguments = false;  // NAME: written with parentheses (an array element or FN call)
  NumberLiteral number;      // NUMBER
  std::string text;          // NAME: the name, upper case, without suffix; STRING: its bytes
  std::vector<ExprPtr> args; // operands, arguments, subscripts; a missing optional one is null
  Symbol* symbol = nullptr;  // checked: what a NAME refers to
  bool parenthesized = false;  // written in parentheses of its own: a procedure gets a copy
  // Records: the field names written after a subscripted name (`a(i).inner.x`: "INNER.X");
  // checked: the record type of a RECORD expression, and the length of a fixed-length
  // string (a STRING * n variable, element or field), 0 for others.
  std::string fields;
  const RecordType* record = nullptr;
  int32_t fixed_length = 0;
};

ExprPtr expr_new(ExprKind kind, SourcePosition at);

// A line number or an alphanumeric label that a statement jumps to.
struct Statement;
struct LabelRef {
  SourcePosition at;
  int64_t number = -1;  // a line number, or -1
  std::string name;     // a label name (upper case), when number is -1
  const Statement* target = nullptr;  // checked: the statement it names
};

enum class PrintItemKind : uint8_t { EXPRESSION, COMMA, SEMICOLON, TAB, SPC };
struct PrintItem {
  PrintItemKind kind;
  SourcePosition at;
  ExprPtr value;  // EXPRESSION; TAB and SPC: their argument
};

// One name of a DIM: `name[(bounds)] [AS type]`.
struct DimItem {
  SourcePosition at;
  std::string name;
  char suffix = 0;
  BasicType as_type = BasicType::NONE;  // from AS
  std::string type_name;       // AS a record type: its name (as_type RECORD)
  int32_t fixed_length = 0;    // AS STRING * n: n
  bool is_array = false;
  std::vector<ExprPtr> lower;  // per dimension; null when only the upper bound is given
  std::vector<ExprPtr> upper;
  Symbol* symbol = nullptr;    // checked
};

enum class CaseTestKind : uint8_t { VALUE, RANGE, IS };
struct CaseTest {
  CaseTestKind kind;
  SourcePosition at;
  Operator op = Operator::EQUAL;  // IS
  ExprPtr first, last;            // VALUE, IS: first; RANGE: first TO last
};

struct DataItem {
  SourcePosition at;
  std::string text;  // as written: unquoted items without their outer blanks, quoted ones without quotes
  bool quoted = false;
};

struct ConstItem {
  SourcePosition at;
  std::string name;
  char suffix = 0;
  ExprPtr value;
  Symbol* symbol = nullptr;  // checked
};

struct LetterRange {
  char first, last;
};

enum class StatementKind : uint8_t {
  REM,
  LET,          // targets[0] = args[0]
  PRINT,        // print; PRINT USING: args[0] its format, print its items and separators
  INPUT,        // args[0] prompt (string literal) or null; targets
  LINE_INPUT,   // the same, one string target
  IF,           // one-line: args[0] condition; then_part, else_part
  IF_BLOCK,     // IF args[0] THEN, closed by END IF
  ELSEIF,       // args[0]
  ELSE,
  END_IF,
  GOTO,         // jumps[0]
  GOSUB,        // jumps[0]
  RETURN,       // jumps[0] when a line is given
  ON_GOTO,      // args[0] selector; jumps
  ON_GOSUB,
  FOR,          // targets[0] = args[0] TO args[1] STEP args[2] (null: 1)
  NEXT,         // targets: the variables named, innermost first (none: the innermost loop)
  WHILE,        // args[0]
  WEND,
  DO,           // args[0] condition or null; until: the UNTIL form
  LOOP,         // the same
  EXIT_FOR,
  EXIT_DO,
  SELECT_CASE,  // args[0]
  CASE,         // cases
  CASE_ELSE,
  END_SELECT,
  END,
  STOP,
  SYSTEM,
  DIM,          // dims
  OPTION_BASE,  // args[0], a literal 0 or 1
  DATA,         // data
  READ,         // targets
  RESTORE,      // jumps[0] when a line is given
  DEF_FN,       // name (FN...), suffix, parameters (as dims without bounds), args[0] body
  SWAP,         // targets[0], targets[1]
  RANDOMIZE,    // args[0] or null
  CLS,          // args[0] or null
  COLOR,        // args[0..2], each possibly null
  LOCATE,       // args[0..4], each possibly null
  SCREEN,       // args[0..3], each possibly null
  WIDTH,        // args[0..1], each possibly null
  VIEW_PRINT,   // args[0], args[1], or none
  BEEP,
  SLEEP,        // args[0] or null
  KILL,         // args[0]
  MID_ASSIGN,   // MID$(targets[0], args[0] [, args[1]]) = args[2]
  CONST,        // consts
  DEFTYPE,      // deftype, letters
  DEF_SEG,      // args[0] or null
  KEY_DISPLAY,  // KEY ON, KEY OFF, KEY LIST: the soft keys' display line, which this screen lacks
  CLEAR,        // args: CLEAR's sizes, each possibly null (checked, then of no effect)
  UNSUPPORTED,  // a statement of BASIC that this compiler does not take: keyword, text
  PCOPY,        // args[0] source page, args[1] target page
  ENVIRON,      // args[0]
  REDIM,        // dims, all arrays
  ERASE,        // dims: the arrays named, without bounds
  METACOMMAND,  // name: "$DYNAMIC" or "$STATIC"
  RUN,          // jumps[0] when a line is given, args[0] when a program is (RUN "program")
  // Procedures. SUB, FUNCTION and DECLARE: name, suffix, parameters as dims (arrays with
  // is_array and no bounds), is_static; DECLARE's keyword is SUB or FUNCTION.
  SUB,
  FUNCTION,
  END_SUB,
  END_FUNCTION,
  DECLARE,
  CALL,           // name, args (a whole array is a NAME with parentheses and no subscripts)
  SHARED,         // dims
  STATIC,         // dims
  EXIT_SUB,
  EXIT_FUNCTION,
  DEF_FN_BLOCK,   // DEF FN over several lines: as DEF_FN without a body
  END_DEF,
  EXIT_DEF,
  // Error handling.
  ON_ERROR,     // ON ERROR GOTO jumps[0]; no jump: ON ERROR GOTO 0
  RESUME,       // RESUME jumps[0]; keyword KW_NEXT: RESUME NEXT; neither: RESUME (0)
  ERROR_RAISE,  // ERROR args[0]
  ON_TIMER,     // ON TIMER(args[0]) GOSUB jumps[0]
  TIMER_SWITCH, // TIMER ON, OFF or STOP: keyword KW_ON, KW_OFF or KW_STOP
  // Files. PRINT, INPUT and LINE INPUT with `file` set are their # forms.
  OPEN,         // args[0] name, args[1] file number, args[2] record length or null,
                // args[3] GW's mode string or null (then file_mode); file_access, file_lock
  CLOSE,        // args: the file numbers (none: every file)
  WRITE,        // file (null: the screen); print: the items
  GET,          // file, args[0] position or null; targets[0] the variable
  PUT,          // the same
  SEEK,         // file, args[0] the position
  NAME,         // NAME args[0] AS args[1]
  // Programs that start programs. RUN with args[0] is RUN "program".
  CHAIN,        // args[0] the program
  COMMON,       // dims: the variables and arrays (arrays without bounds); shared: COMMON SHARED;
                // name: a named block's name (which stays in this program)
  // Records. TYPE name, each field a line of its own (dims[0]), END TYPE; FIELD and the
  // statements that set strings in place.
  TYPE,
  TYPE_FIELD,
  END_TYPE,
  FIELD,        // FIELD #file, args[i] AS targets[i]
  LSET,         // LSET targets[0] = args[0]
  RSET,         // RSET targets[0] = args[0]
  // Key traps and key definitions.
  ON_KEY,       // ON KEY(args[0]) GOSUB jumps[0]
  KEY_SWITCH,   // KEY(args[0]) ON, OFF or STOP: keyword KW_ON, KW_OFF or KW_STOP
  KEY_DEFINE,   // KEY args[0], args[1]: a soft key's text or a user key's definition
};

// The statements of procedures, SUB to EXIT DEF above.
inline bool statement_is_procedural(StatementKind k) { return k >= StatementKind::SUB && k <= StatementKind::EXIT_DEF; }

struct Statement {
  StatementKind kind = StatementKind::REM;
  SourcePosition at;
  int32_t line_number = -1;  // the BASIC line number it carries (the first statement of its line)
  std::string label;         // the alphanumeric label it carries
  std::string text;          // its BASIC text, for the comment above its compiled block
  std::vector<ExprPtr> args;
  std::vector<ExprPtr> targets;
  std::vector<PrintItem> print;
  std::vector<LabelRef> jumps;
  std::vector<Statement> then_part, else_part;
  std::vector<CaseTest> cases;
  std::vector<DimItem> dims;
  std::vector<DataItem> data;
  std::vector<ConstItem> consts;
  std::vector<LetterRange> letters;
  BasicType deftype = BasicType::NONE;
  std::string name;          // DEF FN: the function's name (with FN), UNSUPPORTED: what it is
  char suffix = 0;
  Keyword keyword = KW_NONE; // UNSUPPORTED: the statement's keyword
  bool until = false;        // DO, LOOP: UNTIL rather than WHILE
  bool prompt_question = true;   // INPUT: "? " after the prompt
  bool keep_cursor = false;      // INPUT; and LINE INPUT;: no new line after Enter
  bool then_jump = false;        // IF: THEN was followed by a line number (an implied GOTO)
  int32_t block = -1;        // checked: the construct it belongs to (FOR and its NEXT, ...)
  std::vector<int32_t> blocks;  // checked: NEXT: the loops it closes, innermost first
  int32_t site = -1;         // checked: GOSUB, ON GOSUB: the number of its return point
  int32_t data_index = -1;   // checked: DATA: its first item; RESTORE: the item it goes back to
  Symbol* symbol = nullptr;  // checked: DEF FN's function
  // Procedures.
  bool is_static = false;    // SUB, FUNCTION: STATIC after the parameters
  bool shared = false;       // DIM SHARED
  int32_t procedure = -1;    // checked: the procedure it stands in, -1 for the module's code
  // Files: the file number of PRINT #, WRITE #, INPUT #, LINE INPUT #, GET, PUT, SEEK, and
  // OPEN's clauses (the run-time's FILE_MODE_*, FILE_ACCESS_* and FILE_LOCK_* numbers).
  ExprPtr file;
  int32_t file_mode = 0;
  int32_t file_access = 0;
  int32_t file_lock = 0;
};

struct ProgramTree {
  std::vector<Statement> statements;
};
