// The checked program: the syntax tree with every name resolved to a symbol, every
// expression typed (conversions made explicit), every jump resolved to its statement, and
// the constructs (FOR with its NEXT, block IF with its parts, ...) paired. The emitter reads
// only this.
#pragma once

#include "basc/parser/tree.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

enum class Dialect : uint8_t {
  QBASIC,  // the default
  GW,      // --dialect=gw
};

enum class SymbolKind : uint8_t {
  VARIABLE,   // a scalar of the main program
  ARRAY,
  FUNCTION,   // DEF FN
  PARAMETER,  // of a DEF FN
  PROCEDURE,  // a SUB or FUNCTION, or a DEF FN over several lines: `procedure` says which
};

// A TYPE ... END TYPE record. Its fields lie in a file one after the other without gaps
// (`size` bytes); in memory the record is a C++ struct (`cpp`) with the C++ alignment.
struct RecordField {
  std::string name;     // upper case
  BasicType type;       // a number, STRING (fixed: `fixed_length`) or RECORD (`record`)
  int32_t fixed_length = 0;
  const RecordType* record = nullptr;
  std::string cpp;      // the struct member's name
};

struct RecordType {
  std::string name;
  SourcePosition at;
  std::vector<RecordField> fields;
  int32_t size = 0;     // bytes in a file, and LEN's value
  std::string cpp;      // the C++ struct
  bool complete = false;  // END TYPE seen
};

// The field of the record type named `name`, or null.
const RecordField* record_field_find(const RecordType& r, const std::string& name);

struct Symbol {
  SymbolKind kind;
  std::string name;     // BASIC name, upper case, without suffix
  BasicType type;
  std::string cpp;      // the C++ name
  SourcePosition at;    // first seen
  int32_t dimensions = 0;      // ARRAY: number of subscripts
  bool dimensioned = false;    // ARRAY: a DIM names it
  bool dynamic = false;        // ARRAY: allocated when its DIM or REDIM runs, freed by ERASE
  bool static_dim = false;     // ARRAY: a DIM with constant bounds made it static
  // FUNCTION
  std::vector<Symbol*> parameters;
  const Statement* definition = nullptr;
  int32_t procedure = -1;  // PROCEDURE, and a FUNCTION over several lines: its record
  bool kept = false;       // a procedure's STATIC variable or array: kept between calls
  // A record variable or array (type RECORD), and a fixed-length string's length.
  const RecordType* record = nullptr;
  int32_t fixed_length = 0;
};

// A SUB, a FUNCTION, or a DEF FN over several lines. Its statements stand in the program's
// list from `first` (SUB, FUNCTION, DEF FN) to `last` (END SUB, END FUNCTION, END DEF) and
// carry its number. A SUB or FUNCTION sees the module's variables only through SHARED and
// DIM SHARED; a DEF FN sees them all but its parameters.
enum class ProcedureKind : uint8_t { SUB, FUNCTION, DEF_FN };

struct Procedure {
  ProcedureKind kind;
  Symbol* symbol = nullptr;     // how calls name it (type: a FUNCTION's value)
  const Statement* definition = nullptr;
  size_t first = 0, last = 0;
  bool is_static = false;       // STATIC: every local keeps its value between calls
  std::vector<Symbol*> parameters;  // VARIABLE (by reference) or ARRAY symbols
  std::vector<Symbol*> locals;      // variables and arrays made anew by each call
  Symbol* result = nullptr;     // FUNCTION, DEF FN: the variable its name assigns to
  std::vector<int32_t> gosub_sites;  // its GOSUBs' return points
};

// The constructs that span statements.
enum class BlockKind : uint8_t { FOR, WHILE, DO, IF, SELECT };

struct Block {
  BlockKind kind;
  SourcePosition at;
  Symbol* variable = nullptr;  // FOR: the loop variable
  BasicType type = BasicType::NONE;  // FOR: the variable's type; SELECT: the selector's
  int32_t parts = 0;           // IF: ELSEIF and ELSE parts seen; SELECT: CASE clauses seen
  bool has_else = false;
  bool closed = false;
};

// One DATA item, in program order.
struct DataEntry {
  std::string text;
  bool quoted;
};

struct CheckedProgram {
  ProgramTree tree;
  Dialect dialect = Dialect::QBASIC;
  std::string source_name;      // the source file's name, for comments
  std::deque<Symbol> symbols;   // stable addresses
  std::vector<Symbol*> variables;  // scalars, in order of first appearance
  std::vector<Symbol*> arrays;
  std::vector<Symbol*> functions;
  std::vector<Block> blocks;
  std::vector<DataEntry> data;
  // The statement each line number and label stands on.
  std::map<int64_t, const Statement*> line_numbers;
  std::map<std::string, const Statement*> labels;
  int32_t option_base = 0;
  int32_t gosub_sites = 0;
  bool uses_clear = false;  // CLEAR appears: the program gets a function that resets its variables
  bool runs_again = false;  // RUN without a line: the program's first statement is a jump target
  std::vector<Procedure> procedures;
  bool error_handler = false;  // ON ERROR GOTO a line appears: statements are numbered for RESUME
  bool timer_trap = false;     // ON TIMER or ON KEY GOSUB appears: the program gets a trap handler routine
  // The blank COMMON's variables and arrays in order: what a CHAIN sends and what this
  // program takes when it was chained to.
  std::vector<Symbol*> common;
  bool chains = false;  // CHAIN appears: it sends the COMMON values (by name too, for GW)
  bool has_sites() const { return error_handler; }
  std::deque<RecordType> records;  // in the order the program defines them
};

struct Diagnostics;

// Checks the tree, which the checked program takes over. Errors go to `diagnostics`.
CheckedProgram check_program(ProgramTree tree, Dialect dialect, const std::string& source_name,
                             Diagnostics& diagnostics);
